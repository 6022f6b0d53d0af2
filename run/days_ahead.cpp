/*
 * Runs the soil-water engine over a season whose later days may come from a forecast, a prediction
 * setting and planned irrigations. ahead_day_inputs settles one day's inputs, and the run
 * functions feed them to the engine and store each day's fraction under its day of the year.
 * planned_inches comes first, then start_shared, which starts the engine and covers the days that
 * all settings have in common; run_until and run_until_below continue from wherever the engine
 * stands.
 */
#include "run/days_ahead.h"

#include <cstring>

#include "io/common.h"
#include "run/readings.h"
#include "run/run_model.h"
#include "season/calendar.h"
#include "season/messages.h"
#include "season/units.h"

namespace {

bool same_inputs(const DayInputs& a, const DayInputs& b) {
    // Compares bits, not values, so two identical NaNs count as equal. An input that the engine
    // comes to use must be added here, or settings that differ in it would share a run.
    return std::memcmp(&a.TMIN, &b.TMIN, sizeof(float)) == 0 &&
           std::memcmp(&a.TMAX, &b.TMAX, sizeof(float)) == 0 &&
           std::memcmp(&a.WINP, &b.WINP, sizeof(float)) == 0 &&
           std::memcmp(&a.SRAD, &b.SRAD, sizeof(float)) == 0;
}

// Steps the engine over its next day on the day's inputs, then puts in the
// day's soil-water reading if it has one; the day's fraction.
float step_with_reading(const SeasonRecord* season, const DayInputs& in, wbm::Engine* engine) {
    // Read before the step, which moves the engine on to the following day.
    const int day = engine->next_day();
    const float fraction = engine->step(day_weather(in));
    const SoilReading* reading = reading_of_day(season, day, today.date);
    return reading ? apply_reading(engine, *reading) : fraction;
}

// Steps the engine over its next day under a setting; the day's fraction.
float step_day(const SeasonRecord* season, const DaysAhead& ahead, const PlannedInches& planned,
               PredictionSetting setting, wbm::Engine* engine) {
    const int day = engine->next_day();
    return step_with_reading(
        season,
        ahead_day_inputs(season->daily, day, setting.cover, setting.temp_offset, ahead.forecast,
                         planned.inches[day]),
        engine);
}

} // namespace

bool is_forecast_day(const DailyBlock* daily, int day, const Forecast* forecast) {
    // The negated comparison also treats a NaN minimum as no data. The day indexes both arrays
    // unchecked, so callers must keep it in range.
    return forecast && forecast->days[day].given && !(daily->WTMIN[day] > MISSING);
}

bool uses_days_ahead(const SeasonRecord* season, const DaysAhead& ahead) {
    if (!ahead.plan.empty()) return true;
    if (!ahead.forecast || !ahead.forecast->last) return false;
    // A planting day below 1 skips the loop and gives false.
    for (int day = day_of_year(season->PDATE); day >= 1 && day <= LAST_SIMULATED_DAY; ++day)
        if (is_forecast_day(season->daily, day, ahead.forecast)) return true;
    return false;
}

PlannedInches planned_inches(const DaysAhead& ahead) {
    PlannedInches planned{};
    for (const PlannedIrrigation& p : ahead.plan) {
        const int day = day_of_year(p.date);
        // Amounts on the same date add up: 0.5 and 0.75 inches give 1.25. Dates outside the array
        // are dropped.
        if (day >= 1 && day < DAY_SLOTS) planned.inches[day] += p.inches;
    }
    return planned;
}

DayInputs ahead_day_inputs(const DailyBlock* daily, int day, char predicted_cover,
                           float predicted_temp_offset, const Forecast* forecast, double extra_in) {
    DayInputs in = compute_day_inputs(daily, day, predicted_cover, predicted_temp_offset);
    double water_in = 0.0;
    if (in.observed) {
        water_in = static_cast<double>(daily->WRAIN[day]) + daily->WIRR[day];
    } else if (is_forecast_day(daily, day, forecast)) {
        const ForecastDay& f = forecast->days[day];
        in.TMIN = static_cast<float>(fahrenheit_to_celsius(f.tmin));
        in.TMAX = static_cast<float>(fahrenheit_to_celsius(f.tmax));
        water_in = f.rain;
        // The forecast's own solar value wins, then its cover applied to the day's CLRAD. A
        // forecast with solar 20 uses 20 whatever its cover.
        in.SRAD = f.solar > MISSING ? f.solar
                  : f.cover ? static_cast<float>(daily->CLRAD[day] * cover_factor(f.cover, true))
                            : in.SRAD; // the setting's cover on a predicted day
    }
    // Planned water is added on every kind of day, observed ones included: 0.5 inches of rain and
    // 1.0 planned give 1.5 inches, or 3.81 cm.
    in.WINP = static_cast<float>((water_in + extra_in) * CM_PER_INCH);
    return in;
}

// Needs at least one setting, since settings[0] is read for each day. On a profile fault nothing
// is written to fractions.
wbm::ProfileCheck start_shared(const SeasonRecord* season, const DaysAhead& ahead,
                               const PlannedInches& planned, const PredictionSetting* settings,
                               int count, int last_day, wbm::Engine* engine, float* fractions) {
    const wbm::ProfileCheck verdict = engine->start(engine_inputs(season), wbm::Recording::QUIET);
    if (verdict.fault != wbm::ProfileFault::NONE) return verdict;
    while (!engine->done() && engine->next_day() <= last_day) {
        const int day = engine->next_day();
        const DayInputs first =
            ahead_day_inputs(season->daily, day, settings[0].cover, settings[0].temp_offset,
                             ahead.forecast, planned.inches[day]);
        // Returns before stepping, so the engine still stands at the first day on which the
        // settings differ. If they agree through day 200, next_day() is 201 and fractions[201] is
        // not yet written. With a count of 1 nothing is compared and the run goes on to last_day.
        for (int k = 1; k < count; ++k)
            if (!same_inputs(first, ahead_day_inputs(season->daily, day, settings[k].cover,
                                                     settings[k].temp_offset, ahead.forecast,
                                                     planned.inches[day])))
                return verdict;
        fractions[day] = step_with_reading(season, first, engine);
    }
    return verdict;
}

void run_until(const SeasonRecord* season, const DaysAhead& ahead, const PlannedInches& planned,
               PredictionSetting setting, int last_day, wbm::Engine* engine, float* fractions) {
    // Expects a started engine and includes last_day; an engine already past it is left as it is.
    while (!engine->done() && engine->next_day() <= last_day) {
        const int day = engine->next_day();
        fractions[day] = step_day(season, ahead, planned, setting, engine);
    }
}

int run_until_below(const SeasonRecord* season, const DaysAhead& ahead,
                    const PlannedInches& planned, PredictionSetting setting, int from,
                    wbm::Engine* engine, float* fractions) {
    while (!engine->done()) {
        const int day = engine->next_day();
        fractions[day] = step_day(season, ahead, planned, setting, engine);
        // Earlier days are stepped and stored but cannot be the answer: with from at 180, a day
        // 170 below the trigger is passed over. The engine has already stepped the day returned.
        // Zero means no such day, as days count from 1.
        if (day >= from && below_trigger(fractions[day], season->TRGGR)) return day;
    }
    return 0;
}

// The caller owns the returned array and must release it; null means that the run failed.
float* run_days_ahead(const SeasonRecord* season, const DaysAhead& ahead,
                      PredictionSetting setting, std::string* why) {
    wbm::Engine engine;
    const PlannedInches planned = planned_inches(ahead);
    auto* fractions = static_cast<float*>(alloc_or_exit(DAY_SLOTS * sizeof(float)));
    if (start_shared(season, ahead, planned, &setting, 1, LAST_SIMULATED_DAY, &engine, fractions)
            .fault != wbm::ProfileFault::NONE) {
        release(fractions);
        return nullptr;
    }
    // As run_model: a result that is not a number is no soil water, said once.
    const std::string reason = unfinite_result(fractions, day_of_year(season->PDATE));
    // With why given, the reason goes to the caller and no message is shown.
    if (!reason.empty()) {
        release(fractions);
        if (why)
            *why = reason;
        else
            show_errorf(msg::MODEL_CANNOT_RUN, reason.c_str());
        return nullptr;
    }
    return fractions;
}
