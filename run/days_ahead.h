// The days ahead as a run takes them: a weather forecast for days without
// data, irrigations planned as a what-if, and the model engine that runs a
// season with them (Run Model itself stays run_model's WBMODEL call).
#pragma once

#include <string>

#include <cstdint>
#include <vector>

#include "model/engine.h"
#include "run/engine_run.h"
#include "run/model_inputs.h"
#include "season/forecast.h"
#include "season/record.h"

// An irrigation planned on a day after today; never stored in the season.
struct PlannedIrrigation {
    int32_t date; // YYDDD
    float inches;
};

struct DaysAhead {
    const Forecast* forecast = nullptr; // null: none
    std::vector<PlannedIrrigation> plan;
};

// A forecast day is a day without data (its working minimum temperature
// missing) that the forecast gives; observed weather, or its absence, stands
// on every other day.
bool is_forecast_day(const DailyBlock* daily, int day, const Forecast* forecast);

// Whether any day of the season's run (planting to day 365) takes the
// forecast, or any irrigation is planned: else the run is the plain one.
bool uses_days_ahead(const SeasonRecord* season, const DaysAhead& ahead);

// The irrigation planned on each day of year, inches (0.0 none).
struct PlannedInches {
    float inches[DAY_SLOTS];
};
PlannedInches planned_inches(const DaysAhead& ahead);

// Day `day` in model units with the days ahead: an observed or predicted day
// as compute_day_inputs gives it; a forecast day takes the forecast's
// temperatures and rain, its solar value, else its cover's factor for a day
// with data, else predicted_cover's for a predicted day. `extra_in` inches
// of irrigation are added to the day's water, in the same one rounding:
// (rain + irrigation + extra_in) x CM_PER_INCH.
DayInputs ahead_day_inputs(const DailyBlock* daily, int day, char predicted_cover,
                           float predicted_temp_offset, const Forecast* forecast, double extra_in);
// Runs with the days ahead are quiet: no trace, no report, no message.
//
// Starts the engine on the season and steps it, to day `last_day` at most,
// over the days that are the same under every one of `settings` (observed
// days, forecast days with their own cover or solar value), so that each
// setting goes on from a copy of it; fractions[day] receives each stepped
// day's fraction. Returns the engine's verdict (a refused engine is done and
// is not stepped).
wbm::ProfileCheck start_shared(const SeasonRecord* season, const DaysAhead& ahead,
                               const PlannedInches& planned, const PredictionSetting* settings,
                               int count, int last_day, wbm::Engine* engine, float* fractions);

// Steps the engine under one setting to day `last_day` (at most 365),
// fractions[day] receiving each day's fraction.
void run_until(const SeasonRecord* season, const DaysAhead& ahead, const PlannedInches& planned,
               PredictionSetting setting, int last_day, wbm::Engine* engine, float* fractions);

// Steps the engine under one setting until the first day from `from` on
// below the trigger, which it returns, or to day 365 (0); fractions[day]
// receives each day's fraction.
int run_until_below(const SeasonRecord* season, const DaysAhead& ahead,
                    const PlannedInches& planned, PredictionSetting setting, int from,
                    wbm::Engine* engine, float* fractions);

// A whole run with the days ahead on the engine: DAY_SLOTS fractions by day
// of year (0.0 outside planting..365) from alloc_or_exit, or null when the
// engine refuses the season or a day's result is not a number (the reason in
// *why, or shown when why is null, as run_model does).
float* run_days_ahead(const SeasonRecord* season, const DaysAhead& ahead,
                      PredictionSetting setting, std::string* why = nullptr);
