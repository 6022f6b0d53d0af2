// Time of one WBMODEL call: a whole season on a 10-layer soil, planting on day
// 120, 40 observed days with rain and irrigation, normals for the rest. The
// layer report goes to wbmodel.out in a normal folder, in a folder on tmpfs,
// or to /dev/null, so the model's own cost shows apart from the file's; and
// seasons of varied shapes (1-20 layers, wet and dry, early and late
// planting) one after another, the report discarded.
//
// --baseline=PATH loads a second libWBMODEL.so (an older build, say) and times
// it beside this one; with --benchmark_repetitions and
// --benchmark_enable_random_interleaving the two take turns, so their ratio
// holds while the machine's speed drifts. Before timing, both run 2,000
// varied seasons and must give the same bits (SWFRAC, root depth); how many
// reports differ is told.
#include <benchmark/benchmark.h>

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "model/wbmodel.h"

namespace {

constexpr int SLOTS = 367;

using Entry = decltype(&WBMODEL);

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

    void run(Entry entry) {
        RTDEP = PLDEP; // the model leaves the final root depth there
        entry(&ELEV, &B, &BSTMP, &COK, SLB.data(), SDUL.data(), SWFRAC.data(), InitSW.data(),
              SSKS.data(), SWCX.data(), SLLL.data(), &IRDEP, &NAO, &NLAYR, &PHYL, &PLD, &PLDAY,
              &PNDMX, WINP.data(), &RDF1, &RDF2, &RLC, &RPF1, &RPF2, &RTDEP, &RUE, RWUCN.data(),
              SSAT.data(), SRAD.data(), TMAX.data(), TMIN.data());
    }
};

// Season k of the varied set: 1 to 20 layers to 40..300 cm, planting from day 1
// to 360, warmer or cooler, wetter or drier, from dry to saturated at the start.
Season variant(int k) {
    Season s;
    s.NLAYR = 1 + k % 20;
    const float bottom = float(40 + (k * 53) % 261);
    s.SLB.assign(1, 0.0f);
    for (int L = 1; L <= s.NLAYR; ++L) s.SLB.push_back(bottom * float(L) / float(s.NLAYR));
    auto layers = [&s](std::vector<float>& v) { // the 10-layer values, repeated downwards
        const std::vector<float> ten = v;
        v.assign(1, 0.0f);
        for (int L = 1; L <= s.NLAYR; ++L) v.push_back(ten[1 + (L - 1) % 10]);
    };
    for (auto* v : {&s.SLLL, &s.SDUL, &s.SSAT, &s.RWUCN, &s.SSKS, &s.SWCX, &s.InitSW}) layers(*v);
    s.PLDAY = 1 + (k * 37) % 360;
    s.ELEV = float(50 * (k % 40));
    s.IRDEP = float(15 + k % 60);
    const float warmth = float(k % 13) - 6.0f;
    const uint32_t wet = 3 + uint32_t(k % 4) * 4; // a wet day in 3, 7, 11 or 15
    uint32_t seed = 2463534242u + uint32_t(k);
    for (int d = 1; d < SLOTS; ++d) {
        seed ^= seed << 13, seed ^= seed >> 17, seed ^= seed << 5;
        s.TMAX[d] += warmth;
        s.TMIN[d] += warmth;
        s.WINP[d] = seed % wet == 0 ? float(seed % 900) / 100.0f : 0.0f;
    }
    for (size_t L = 0; L < s.InitSW.size(); ++L) {
        s.InitSW[L] = s.SLLL[L] + (s.SSAT[L] - s.SLLL[L]) * float(k % 11) / 10.0f;
    }
    return s;
}

std::string read_whole(const char* path) {
    std::string text;
    if (std::FILE* f = std::fopen(path, "rb")) {
        char block[4096];
        for (size_t n; (n = std::fread(block, 1, sizeof block, f)) > 0;) text.append(block, n);
        std::fclose(f);
    }
    return text;
}

// Runs both libraries on 2,000 varied seasons, in the current folder, and
// compares their results (SWFRAC, the final root depth, the surface in SLB's
// slot 0) and their reports byte for byte. Gives false when a result differs;
// the count of differing reports is told, since a baseline from before a
// change of the report's text has other reports but must have the same
// results.
bool same_results(Entry current, Entry baseline, const char* path) {
    int other_reports = 0;
    for (int k = 0; k < 2000; ++k) {
        Season a = variant(k), b = variant(k);
        std::remove("wbmodel.out");
        a.run(current);
        const std::string report_a = read_whole("wbmodel.out");
        std::remove("wbmodel.out");
        b.run(baseline);
        const std::string report_b = read_whole("wbmodel.out");
        std::remove("wbmodel.out");
        if (std::memcmp(a.SWFRAC.data(), b.SWFRAC.data(), SLOTS * sizeof(float)) != 0 ||
            std::memcmp(&a.RTDEP, &b.RTDEP, sizeof(float)) != 0 ||
            std::memcmp(a.SLB.data(), b.SLB.data(), a.SLB.size() * sizeof(float)) != 0) {
            std::fprintf(stderr, "bench_model: season %d has other results than %s\n", k, path);
            return false;
        }
        if (report_a != report_b || report_a.empty()) ++other_reports;
    }
    std::fprintf(stderr,
                 "bench_model: 2000 seasons give the same results as %s; %d reports differ\n", path,
                 other_reports);
    return true;
}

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

void season_bench(benchmark::State& state, Entry entry) {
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
        season.run(entry);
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

// The varied set, one season after another, the report discarded: the model's
// cost over shapes of every size rather than one.
void varied_bench(benchmark::State& state, Entry entry) {
    char home[4096];
    std::string folder;
    if (!getcwd(home, sizeof home) || !enter_report_folder(Report::Discarded, folder)) {
        state.SkipWithError("cannot make the report folder");
        return;
    }
    std::vector<Season> seasons;
    for (int k = 0; k < 200; ++k) seasons.push_back(variant(k));
    std::size_t next = 0;
    for (auto _ : state) {
        Season& season = seasons[next];
        next = (next + 1) % seasons.size();
        season.run(entry);
        benchmark::DoNotOptimize(season.SWFRAC.data());
    }
    leave_report_folder(folder, home);
}

void add_season_bench(const char* name, Entry entry) {
    benchmark::RegisterBenchmark((std::string(name) + "Varied").c_str(), varied_bench, entry)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(name, season_bench, entry)
        ->ArgName("report")
        ->Arg(int(Report::Folder))
        ->Arg(int(Report::Tmpfs))
        ->Arg(int(Report::Discarded))
        ->Unit(benchmark::kMicrosecond);
}

} // namespace

int main(int argc, char** argv) {
    add_season_bench("BM_Season", WBMODEL);
    constexpr char BASELINE[] = "--baseline=";
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], BASELINE, sizeof BASELINE - 1) != 0) {
            argv[kept++] = argv[i];
            continue;
        }
        const char* path = argv[i] + sizeof BASELINE - 1;
        void* library = dlopen(path, RTLD_NOW | RTLD_LOCAL);
        void* entry = library ? dlsym(library, "WBMODEL") : nullptr;
        if (!entry) {
            std::fprintf(stderr, "bench_model: cannot load WBMODEL from %s: %s\n", path, dlerror());
            return 2;
        }
        if (!same_results(WBMODEL, reinterpret_cast<Entry>(entry), path)) return 1;
        add_season_bench("BM_SeasonBaseline", reinterpret_cast<Entry>(entry));
    }
    argc = kept;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
