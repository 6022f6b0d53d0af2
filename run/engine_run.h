// Engine runs of a season, for every run besides the Water Balance's Run Model
// (which calls WBMODEL through run_model): the season's values as the engine's
// inputs, a day in model units as its weather, and one run of the season
// under several prediction settings that share the days they have in common.
#pragma once

#include <string>

#include "model/engine.h"
#include "run/model_inputs.h"
#include "season/record.h"

// One prediction setting for days without data.
struct PredictionSetting {
    char cover;        // 'S' sunny, 'L' mostly cloudy, 'C' cloudy
    float temp_offset; // deg F on the normals: +10 hot, 0 mild, -10 cold
};

// The season's values as the engine takes them, exactly as run_model hands
// them to WBMODEL. The soil arrays are the season's own, referred to and not
// copied; a season without them has no layers (NLAYR 0), which the engine
// refuses.
wbm::EngineInputs engine_inputs(const SeasonRecord* season);

// A day in model units as the engine's weather.
inline wbm::DayWeather day_weather(const DayInputs& in) {
    return wbm::DayWeather{in.SRAD, in.TMAX, in.TMIN, in.WINP};
}

// A fraction of available water below the trigger TRGGR as the Water Balance
// screen bands it (clamped to 0..1; a value that is not a number is not below).
bool below_trigger(float fraction, float trigger);

// The first day from `from` to day 365 whose fraction (by day of year in
// fractions[]) is below the trigger, or 0.
int first_day_below(const float* fractions, int from, float trigger);

struct SettingRuns {
    wbm::ProfileCheck verdict; // the engine's; nothing else is set when it refused
    wbm::ManagedWater water;   // the management depth's model layers and the water they hold
    float* fractions;          // the first setting's fractions by day of year (DAY_SLOTS, 0.0
                               // outside planting..365) from alloc_or_exit: the caller releases
    std::string failure;       // why the model cannot run on the season, as run_model says it
                               // (a fraction that is not a number), or ""
};

// Runs the season's working days under `count` prediction settings (count >= 1)
// as run_model would run each, and finds each one's first day below the
// trigger from day `from` on (no day before planting is searched):
// first_below[k] for settings[k], 0 when none by day 365. Only settings[0]
// is recorded: its trace OUT and its layer report are written in the current
// folder, and the model's messages, as run_model writes them, and it runs to
// day 365 (`fractions`); the
// others run no further than their first day below the trigger. The days
// from planting up to the first day without data are the same under every
// setting and are run once. The runs fail (`failure`) as run_model fails:
// the first setting of settings[1..] in order, else settings[0], whose
// fractions are not all finite numbers gives the day; a setting's fractions
// after the day its run stops are not looked at.
SettingRuns run_settings(const SeasonRecord* season, const PredictionSetting* settings, int count,
                         int from, float trigger, int* first_below);
