#include "run/engine_run.h"

#include <cmath>
#include <cstdint>

#include "io/common.h"
#include "run/readings.h"
#include "run/run_model.h"
#include "run/soil_water.h"
#include "season/calendar.h"
#include "season/messages.h"

wbm::EngineInputs engine_inputs(const SeasonRecord* season) {
    const SoilProfile& soil = season->soil;
    const bool arrays = has_soil_arrays(soil);
    return wbm::EngineInputs{
        .profile = {.soil = {arrays ? soil.NLAYR : 0, soil.SLB, soil.SDUL, soil.SLLL, soil.SSAT,
                             soil.RWUCN, soil.SSKS, soil.SWCX, soil.InitSW},
                    .IRDEP = season->IRDEP,
                    .PHYL = season->PHYL,
                    .PLDAY = day_of_year(season->PDATE)},
        .ELEV = season->daily->ELEV,
        .B = season->B,
        .BSTMP = season->BSTMP,
        .COK = season->COK,
        .NAO = season->NAO,
        .PLD = season->PLD,
        .PNDMX = season->PNDMX,
        .RDF1 = season->RDF1,
        .RDF2 = season->RDF2,
        .RLC = season->RLC,
        .RPF1 = season->RPF1,
        .RPF2 = season->RPF2,
        .RTDEP = season->PLDEP,
        .RUE = season->RUE};
}

bool below_trigger(float fraction, float trigger) {
    float shown = 0.0f;
    return clamp_soil_water(fraction, &shown) &&
           soil_water_band(shown, trigger) != WaterBand::ABOVE;
}

int first_day_below(const float* fractions, int from, float trigger) {
    for (int doy = from; doy <= LAST_SIMULATED_DAY; ++doy)
        if (below_trigger(fractions[doy], trigger)) return doy;
    return 0;
}

namespace {

// The first day from planting on without data (DAY_SLOTS when there is none):
// the days before it are the same under every prediction setting.
int first_predicted_day(const DayInputs* days, int planting) {
    int doy = planting;
    while (doy < DAY_SLOTS && days[doy].observed) ++doy;
    return doy;
}

// The first day from planting to `end` (exclusive) whose fraction is not a
// finite number, or 0.
int first_unfinite(const float* fractions, int planting, int end) {
    for (int doy = planting; doy < end && doy <= LAST_SIMULATED_DAY; ++doy)
        if (!std::isfinite(fractions[doy])) return doy;
    return 0;
}

struct Branch {
    int first_below; // 0: none by day 365
    int unfinite;    // the day the fraction stopped being a number, 0 none
};

// Steps the engine a day on the day's weather, then puts in the day's
// reading if it has one; the day's fraction.
float step_day(wbm::Engine& engine, const DayInputs& in, const ReadingDays& readings) {
    const int doy = engine.next_day();
    const float fraction = engine.step(day_weather(in));
    return readings.on[doy] ? apply_reading(&engine, *readings.on[doy]) : fraction;
}

// Steps the engine from where it stands under a setting until the first day
// from `from` on below the trigger, or a fraction that is not a number
// (never below, so the run would go on to the end), or the end.
Branch run_to_first_below(wbm::Engine& engine, const DailyBlock* daily, PredictionSetting setting,
                          const ReadingDays& readings, int from, float trigger) {
    while (!engine.done()) {
        const int doy = engine.next_day();
        const DayInputs in = compute_day_inputs(daily, doy, setting.cover, setting.temp_offset);
        const float fraction = step_day(engine, in, readings);
        if (!std::isfinite(fraction)) return {0, doy};
        if (doy >= from && below_trigger(fraction, trigger)) return {doy, 0};
    }
    return {0, 0};
}

} // namespace

SettingRuns run_settings(const SeasonRecord* season, const PredictionSetting* settings, int count,
                         int from, float trigger, int* first_below) {
    SettingRuns runs{};
    runs.fractions = static_cast<float*>(alloc_or_exit(DAY_SLOTS * sizeof(float)));
    for (int k = 0; k < count; ++k) first_below[k] = 0;

    auto* days = static_cast<DayInputs*>(alloc_or_exit(DAY_SLOTS * sizeof(DayInputs)));
    season_inputs(season, settings[0].cover, settings[0].temp_offset, days);
    write_trace(season, days);
    wbm::Engine engine;
    const wbm::EngineInputs inputs = engine_inputs(season);
    const long long report_before = report_size();
    runs.verdict = engine.start(inputs, wbm::Recording::RECORDED);
    check_report_grew(report_before);
    if (runs.verdict.fault != wbm::ProfileFault::NONE) {
        release(days);
        return runs;
    }
    runs.water = engine.managed_water();
    const int planting = inputs.profile.PLDAY;
    if (from < planting) from = planting;

    const ReadingDays readings = readings_to_apply(season, today.date);
    const int shared_end = first_predicted_day(days, planting);
    while (!engine.done() && engine.next_day() < shared_end) {
        const int doy = engine.next_day();
        runs.fractions[doy] = step_day(engine, days[doy], readings);
    }
    const wbm::Engine shared = engine;
    while (!engine.done()) {
        const int doy = engine.next_day();
        runs.fractions[doy] = step_day(engine, days[doy], readings);
    }
    release(days);
    first_below[0] = first_day_below(runs.fractions, from, trigger);

    // Invariant: `shared` holds the state at the start of day shared_end,
    // reached on days that have data and so are the same under every setting,
    // and no day from `from` to shared_end - 1 is below the trigger unless
    // the first setting's first such day lies there, which is then every
    // setting's. So a setting's run from a copy of `shared`, searched from
    // shared_end on, gives what its whole run would give.
    // A fraction that is not a number on a shared day is every setting's.
    const int shared_unfinite = first_unfinite(runs.fractions, planting, shared_end);
    const bool found_in_shared = first_below[0] != 0 && first_below[0] < shared_end;
    int unfinite = shared_unfinite;
    for (int k = 1; k < count; ++k) {
        if (found_in_shared || shared_unfinite) {
            first_below[k] = first_below[0];
            continue;
        }
        wbm::Engine branch = shared;
        branch.stop_recording();
        const Branch b =
            run_to_first_below(branch, season->daily, settings[k], readings, from, trigger);
        first_below[k] = b.first_below;
        if (!unfinite) unfinite = b.unfinite;
    }
    runs.failure = unfinite ? format_text(msg::MODEL_RESULT_NOT_FINITE, unfinite)
                            : unfinite_result(runs.fractions, planting);
    return runs;
}
