// Time of one WBMODEL call: a whole season on a 10-layer soil, planting on day
// 120, 40 observed days with rain and irrigation, normals for the rest. The
// layer report goes to wbmodel.out in a normal folder, in a folder on tmpfs,
// or to /dev/null, so the model's own cost shows apart from the file's.
#include <benchmark/benchmark.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "model/wbmodel.h"

namespace {

constexpr int SLOTS = 367;

struct Season {
    float ELEV = 250, B = 4.0f, BSTMP = 8.0f, COK = 0.22f, IRDEP = 45.0f, NAO = 0.6f;
    int32_t NLAYR = 10;
    float PHYL = 40.0f, PLD = 6.0f;
    int32_t PLDAY = 120;
    float PNDMX = 0.5f, RDF1 = 0.1f, RDF2 = 0.05f, RLC = 1.0f, RPF1 = 0.3f, RPF2 = 0.2f;
    float PLDEP = 5.0f, RTDEP = 5.0f, RUE = 1.5f;
    std::vector<float> SLB{0, 5, 15, 30, 45, 60, 75, 90, 105, 120, 150};
    std::vector<float> SLLL{0, .12f, .12f, .13f, .13f, .14f, .14f, .15f, .18f, .15f, .15f};
    std::vector<float> SDUL{0, .28f, .28f, .29f, .30f, .30f, .31f, .31f, .36f, .32f, .32f};
    std::vector<float> SSAT{0, .42f, .42f, .41f, .41f, .41f, .40f, .40f, .44f, .40f, .40f};
    std::vector<float> RWUCN{0, .25f, .25f, .25f, .2f, .2f, .15f, .15f, .1f, .1f, .05f};
    std::vector<float> SSKS{0, 20, 18, 15, 12, 10, 8, 6, 5, 4, 3};
    std::vector<float> SWCX, InitSW;
    std::vector<float> SWFRAC = std::vector<float>(SLOTS, 0.0f);
    std::vector<float> WINP = std::vector<float>(SLOTS, 0.0f);
    std::vector<float> SRAD = std::vector<float>(SLOTS, 0.0f);
    std::vector<float> TMAX = std::vector<float>(SLOTS, 0.0f);
    std::vector<float> TMIN = std::vector<float>(SLOTS, 0.0f);

    Season() {
        for (size_t L = 0; L < SLB.size(); ++L) {
            SWCX.push_back(SSKS[L] / 3.0f);
            InitSW.push_back(SLLL[L] + (SDUL[L] - SLLL[L]) * 0.8f);
        }
        for (int d = 1; d < SLOTS; ++d) {
            double season = std::sin((d - 105) * 2 * M_PI / 365);
            TMAX[d] = float(18 + 12 * season); // normals
            TMIN[d] = TMAX[d] - 13.0f;
            SRAD[d] = float(0.7 * (16 + 9 * season));
            if (d >= PLDAY && d < PLDAY + 40) { // observed days
                TMAX[d] += float(3 * std::sin(d * 1.7));
                TMIN[d] += float(4 * std::cos(d * 2.3));
                SRAD[d] = float((16 + 9 * season) * (0.4 + 0.5 * std::fabs(std::sin(d * 0.9))));
            }
        }
        const int wet_days[] = {125, 131, 138, 142, 150, 155, 158};
        const float water[] = {1.2f, 3.5f, 0.6f, 2.52f, 8.0f, 0.3f, 5.0f}; // cm
        for (int k = 0; k < 7; ++k) WINP[wet_days[k]] = water[k];
    }

    void run() {
        RTDEP = PLDEP; // the model leaves the final root depth there
        WBMODEL(&ELEV, &B, &BSTMP, &COK, SLB.data(), SDUL.data(), SWFRAC.data(), InitSW.data(),
                SSKS.data(), SWCX.data(), SLLL.data(), &IRDEP, &NAO, &NLAYR, &PHYL, &PLD, &PLDAY,
                &PNDMX, WINP.data(), &RDF1, &RDF2, &RLC, &RPF1, &RPF2, &RTDEP, &RUE, RWUCN.data(),
                SSAT.data(), SRAD.data(), TMAX.data(), TMIN.data());
    }
};

enum class Report { Folder, Tmpfs, Discarded };

// Makes and enters the folder the report goes to; returns false when it cannot.
bool enter_report_folder(Report where, std::string& folder) {
    const std::string tag = std::to_string(getpid());
    folder = where == Report::Tmpfs ? "/dev/shm/bench_model_" + tag : "bench_model_" + tag;
    mkdir(folder.c_str(), 0755);
    if (chdir(folder.c_str()) != 0) return false;
    std::remove("wbmodel.out");
    return where != Report::Discarded || symlink("/dev/null", "wbmodel.out") == 0;
}

void leave_report_folder(const std::string& folder, const std::string& home) {
    std::remove("wbmodel.out");
    if (chdir(home.c_str()) == 0) rmdir(folder.c_str());
}

void BM_Season(benchmark::State& state) {
    const auto where = static_cast<Report>(state.range(0));
    char home[4096];
    std::string folder;
    if (!getcwd(home, sizeof home) || !enter_report_folder(where, folder)) {
        state.SkipWithError("cannot make the report folder");
        return;
    }
    Season season;
    int64_t runs = 0;
    for (auto _ : state) {
        season.run();
        benchmark::DoNotOptimize(season.SWFRAC.data());
        // Keep a written report from growing without bound (outside the timing).
        if (where != Report::Discarded && ++runs % 4096 == 0) {
            state.PauseTiming();
            std::remove("wbmodel.out");
            state.ResumeTiming();
        }
    }
    leave_report_folder(folder, home);
}

BENCHMARK(BM_Season)
    ->ArgName("report")
    ->Arg(int(Report::Folder))
    ->Arg(int(Report::Tmpfs))
    ->Arg(int(Report::Discarded))
    ->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
