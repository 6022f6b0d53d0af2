// The runner's per-file path in-process: 1,000 season files made from the
// bundled examples with planting dates spread over the year, each read as
// Open reads it (with its weather site), run through run_model (OUT and
// wbmodel.out written in a temporary folder) and turned into day rows.
// Reported as seasons per second; the parts alone show where the time goes.
// The nine prediction settings' due days from one engine run (the outlook's
// way) are first checked against nine whole run_model runs on every season of
// the batch at four dates, and both ways are timed side by side. The days
// ahead (a forecast read from its file, a planned irrigation, the season's
// plan) are timed against the plain outlook of the same seasons.
// The farm: the same 1,000 seasons with the nine settings, as --summary and
// --report run them, and the report's page alone (charts included).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "cli/output.h"
#include "cli/report.h"
#include "cli/season_run.h"
#include "io/common.h"
#include "outlook/outlook.h"
#include "run/model_inputs.h"
#include "run/run_model.h"
#include "run/soil_water.h"
#include "season/calendar.h"
#include "season/field.h"
#include "season/forecast.h"
#include "season/mgtfile.h"
#include "season/soilfile.h"
#include "season/weatherfile.h"

namespace fs = std::filesystem;

namespace {

constexpr int BATCH = 1000;
const char* const EXAMPLES[] = {"SUMMER.MGT", "SPRING.MGT", "LEAP.MGT"};

fs::path work_folder;
std::vector<std::string> batch;

struct Season {
    SeasonRecord record{};
    Season() { record.daily = static_cast<DailyBlock*>(alloc_or_exit(sizeof(DailyBlock))); }
    ~Season() {
        set_default_soil(&record.soil);
        release_field(&record);
        release(record.daily);
    }
};

// The batch: example k % 3 planted on a day from 60 to 299 of its year.
bool make_batch() {
    for (int k = 0; k < BATCH; ++k) {
        Season season;
        const std::string example = std::string(DEWLET_DATA_DIR "/") + EXAMPLES[k % 3];
        if (!read_management_file(&season.record, example.c_str())) return false;
        SeasonRecord& s = season.record;
        s.PDATE = s.PYEAR * 1000 + 60 + (k * 7) % 240;
        yyddd_to_date(s.PDATE, &s.PYEAR, &s.PMONTH, &s.PDAY);
        char name[32];
        std::snprintf(name, sizeof name, "season-%04d.MGT", k);
        const fs::path path = work_folder / name;
        if (!write_management_file(&s, path.c_str())) return false;
        batch.push_back(path.string());
    }
    return true;
}

// wbmodel.out grows by one report per run; start each batch from nothing.
void truncate_report() {
    std::fclose(std::fopen("wbmodel.out", "wb"));
}

// One model run per season, in the current folder (--no-scenarios --trace .).
const RunSettings ONE_SETTING{{'L', 0.0f}, false, ".", "", true, {}, false, 0};

void BM_RunnerBatch(benchmark::State& state) {
    const bool print = state.range(0) != 0;
    std::FILE* sink = print ? std::fopen("/dev/null", "w") : nullptr;
    for (auto _ : state) {
        state.PauseTiming();
        truncate_report();
        state.ResumeTiming();
        if (sink) begin_output(sink, OutputFormat::JSON, false, false, false);
        for (int k = 0; k < BATCH; ++k) {
            SeasonRun run;
            if (!run_season_file(batch[static_cast<std::size_t>(k)].c_str(), ONE_SETTING, &run)) {
                state.SkipWithError("a season file could not be read");
                break;
            }
            if (sink) write_season(sink, OutputFormat::JSON, run, k, false);
            benchmark::DoNotOptimize(run.due_row);
        }
        if (sink) end_output(sink, OutputFormat::JSON);
    }
    if (sink) std::fclose(sink);
    state.counters["seasons/s"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * BATCH, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RunnerBatch)->ArgName("json")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The nine settings of every season (what --summary and --report run), then
// the farm's page alone from those runs: the table, the small charts, and a
// full chart per field drawn as SVG by libdewlet_chart.
const RunSettings NINE_SETTINGS{{'L', 0.0f}, true, ".", "", true, {}, false, 0};
std::vector<SeasonRun> farm;

void BM_FarmRuns(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        truncate_report();
        farm.clear();
        state.ResumeTiming();
        for (const std::string& path : batch) {
            SeasonRun run;
            if (!run_season_file(path.c_str(), NINE_SETTINGS, &run)) {
                state.SkipWithError("a season file could not be read");
                return;
            }
            farm.push_back(std::move(run));
        }
    }
}
BENCHMARK(BM_FarmRuns)->Unit(benchmark::kMillisecond);

void BM_FarmReportPage(benchmark::State& state) {
    if (farm.size() != batch.size()) {
        state.SkipWithError("BM_FarmRuns did not run first");
        return;
    }
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::string reason;
        const std::string page = report_html(farm, today.date, &reason);
        if (page.empty()) {
            state.SkipWithError(reason.c_str());
            return;
        }
        bytes = page.size();
    }
    state.counters["MB"] = static_cast<double>(bytes) / 1e6;
}
BENCHMARK(BM_FarmReportPage)->Unit(benchmark::kMillisecond);

// Reading alone: the season file and, inside it, WEATHER.WTH with 365 days of
// normals and clear-sky radiation.
void BM_ReadSeasonFile(benchmark::State& state) {
    Season season;
    for (auto _ : state) {
        if (!read_management_file(&season.record, batch[0].c_str())) {
            state.SkipWithError("the season file could not be read");
            break;
        }
    }
}
BENCHMARK(BM_ReadSeasonFile)->Unit(benchmark::kMicrosecond);

void BM_ReadWeatherSite(benchmark::State& state) {
    Season season;
    for (auto _ : state) {
        if (!read_weather_data(season.record.daily, DEFAULT_SITE)) {
            state.SkipWithError("the weather site could not be read");
            break;
        }
    }
}
BENCHMARK(BM_ReadWeatherSite)->Unit(benchmark::kMicrosecond);

// One run_model call: conversions, OUT, the model with its report.
void BM_RunModel(benchmark::State& state) {
    Season season;
    if (!read_management_file(&season.record, batch[0].c_str())) {
        state.SkipWithError("the season file could not be read");
        return;
    }
    copy_committed_to_working(season.record.daily);
    int runs = 0;
    for (auto _ : state) {
        if (++runs % 10000 == 0) {
            state.PauseTiming();
            truncate_report();
            state.ResumeTiming();
        }
        float* result = run_model(&season.record, 'L', 0.0f, nullptr, nullptr);
        benchmark::DoNotOptimize(result[200]);
        release(result);
    }
}
BENCHMARK(BM_RunModel)->Unit(benchmark::kMicrosecond);

// --- the nine settings: one shared run against nine whole runs ---

const int32_t TODAYS[] = {26100, 26166, 26200, 26300}; // before, in and late in the seasons

struct Loaded {
    std::vector<Season> seasons = std::vector<Season>(BATCH);
    bool ok = true;
    Loaded() {
        for (int k = 0; k < BATCH && ok; ++k)
            ok = read_management_file(&seasons[std::size_t(k)].record,
                                      batch[std::size_t(k)].c_str());
    }
};

// A setting's due day from its whole run, as the outlook defines it.
int32_t due_of_whole_run(const SeasonRecord& s, const float* f, int32_t today) {
    const int planting = day_of_year(s.PDATE), today_doy = day_of_year(today);
    const auto below = [&](int doy) {
        float shown = 0.0f;
        return clamp_soil_water(f[doy], &shown) &&
               soil_water_band(shown, s.TRGGR) != WaterBand::ABOVE;
    };
    const auto first_below = [&](int from) {
        for (int doy = from; doy <= LAST_SIMULATED_DAY; ++doy)
            if (below(doy)) return doy;
        return 0;
    };
    if (year_of(today) > s.PYEAR) return 0;
    int doy = 0;
    if (year_of(today) < s.PYEAR || today_doy < planting)
        doy = first_below(planting);
    else if (std::min(today_doy, LAST_SIMULATED_DAY) >= planting &&
             below(std::min(today_doy, LAST_SIMULATED_DAY)))
        doy = today_doy;
    else
        doy = first_below(today_doy);
    return doy ? make_yyddd(s.PYEAR, doy) : 0;
}

void nine_whole_runs(SeasonRecord* s, int32_t today, int32_t* due) {
    copy_committed_to_working(s->daily);
    for (int k = 0; k < SETTING_COUNT; ++k) {
        float* f = run_model(s, PREDICTION_SETTINGS[k].cover, PREDICTION_SETTINGS[k].temp_offset,
                             nullptr, nullptr);
        due[k] = due_of_whole_run(*s, f, today);
        release(f);
    }
}

// False when a due day of the outlook differs from the nine whole runs'.
bool nine_settings_agree() {
    Loaded loaded;
    if (!loaded.ok) return false;
    int compared = 0;
    for (Season& season : loaded.seasons) {
        for (const int32_t today : TODAYS) {
            int32_t whole[SETTING_COUNT];
            nine_whole_runs(&season.record, today, whole);
            const Outlook o = season_outlook(&season.record, today, {'L', 0.0f}, true, nullptr);
            for (int k = 0; k < SETTING_COUNT; ++k) {
                if (o.scenario_due[k] != whole[k]) {
                    std::fprintf(stderr,
                                 "bench_runner: season %d on %d: setting %d due %d, "
                                 "its whole run %d\n",
                                 int(&season - loaded.seasons.data()), today, k, o.scenario_due[k],
                                 whole[k]);
                    return false;
                }
            }
            ++compared;
        }
    }
    truncate_report();
    std::fprintf(stderr,
                 "bench_runner: the nine settings' due days of %d outlooks are the nine "
                 "whole runs'\n",
                 compared);
    return true;
}

void BM_NineSettings(benchmark::State& state) {
    const bool whole_runs = state.range(0) != 0;
    Loaded loaded;
    if (!loaded.ok) {
        state.SkipWithError("a season file could not be read");
        return;
    }
    int32_t due[SETTING_COUNT];
    for (auto _ : state) {
        state.PauseTiming();
        truncate_report();
        state.ResumeTiming();
        for (Season& season : loaded.seasons) {
            if (whole_runs) {
                nine_whole_runs(&season.record, TODAYS[1], due);
            } else {
                const Outlook o =
                    season_outlook(&season.record, TODAYS[1], {'L', 0.0f}, true, nullptr);
                due[0] = o.scenario_due[0];
            }
            benchmark::DoNotOptimize(due[0]);
        }
    }
    state.counters["seasons/s"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * BATCH, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_NineSettings)->ArgName("whole_runs")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// --- the days ahead against the plain outlook ---

// Ten days of forecast after TODAYS[1], two of them with rain.
constexpr char FORECAST_FILE[] = "forecast.csv";
bool write_forecast() {
    std::FILE* f = std::fopen(FORECAST_FILE, "wb");
    if (!f) return false;
    std::fputs("date,tmin_f,tmax_f,rain_in,cover\n", f);
    for (int day = 16; day <= 25; ++day)
        std::fprintf(f, "2026-06-%02d,%d,%d,%s,%c\n", day, 55 + day % 5, 80 + day % 7,
                     day == 18   ? "0.8"
                     : day == 22 ? "0.3"
                                 : "0",
                     day % 3 ? 'S' : 'L');
    return std::fclose(f) == 0;
}

enum AheadRun { PLAIN, FORECAST, PLAN, FORECAST_AND_PLAN, SEASON_PLAN, ALL };

void BM_DaysAhead(benchmark::State& state) {
    const int kind = static_cast<int>(state.range(0));
    Loaded loaded;
    if (!loaded.ok || !write_forecast()) {
        state.SkipWithError("a season file or the forecast could not be written or read");
        return;
    }
    const int32_t today = TODAYS[1];
    const bool forecast = kind == FORECAST || kind == FORECAST_AND_PLAN || kind == ALL;
    const bool plan = kind == PLAN || kind == FORECAST_AND_PLAN || kind == ALL;
    Forecast read;
    for (auto _ : state) {
        state.PauseTiming();
        truncate_report();
        state.ResumeTiming();
        for (Season& season : loaded.seasons) {
            OutlookAhead ahead;
            // The forecast is read for every season, as the runner reads it.
            if (forecast && read_forecast(FORECAST_FILE, season.record, today, true, &read).state ==
                                ForecastState::USED)
                ahead.days.forecast = &read;
            if (plan) {
                ahead.days.plan = {{today + 5, 1.0f}};
                if (!check_plan(&season.record, today, ahead.days.plan).empty())
                    ahead.days.plan.clear();
            }
            ahead.season_plan = kind == SEASON_PLAN || kind == ALL;
            const Outlook o = season_outlook(&season.record, today, {'L', 0.0f}, true, nullptr,
                                             kind == PLAIN ? nullptr : &ahead);
            benchmark::DoNotOptimize(o.refill_day);
        }
    }
    state.counters["seasons/s"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * BATCH, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DaysAhead)
    ->ArgName("plain0_forecast1_plan2_both3_seasonplan4_all5")
    ->DenseRange(PLAIN, ALL)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    char pattern[] = "/tmp/bench_runner.XXXXXX";
    if (!mkdtemp(pattern)) {
        std::perror("bench_runner: temporary folder");
        return 1;
    }
    work_folder = pattern;
    fs::current_path(work_folder);
    set_startup_dir(DEWLET_DATA_DIR);
    std::tm fixed{};
    fixed.tm_year = 126; // 2026-06-15: today inside the examples' seasons
    fixed.tm_mon = 5;
    fixed.tm_mday = 15;
    fix_clock(&fixed);

    int status = 0;
    if (!make_batch()) {
        std::fputs("bench_runner: could not make the batch of season files\n", stderr);
        status = 1;
    } else if (!nine_settings_agree()) {
        status = 1;
    } else {
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
    }
    fs::current_path("/");
    fs::remove_all(work_folder);
    return status;
}
