// The irrigation outlook of a season: when irrigation is due, how much water
// refills the management depth, how much the prediction settings move the
// date, and the season so far. No windowing: the runner and the desktop
// program both use it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/profile.h"
#include "run/days_ahead.h"
#include "run/engine_run.h"
#include "season/calendar.h"
#include "season/field.h"
#include "season/record.h"
#include "season/units.h"

constexpr int SETTING_COUNT = 9;
// The nine settings, sunny/hot first and cloudy/cold last.
extern const PredictionSetting PREDICTION_SETTINGS[SETTING_COUNT];
// "sunny, hot", "mostly cloudy, mild", ...
std::string setting_name(PredictionSetting setting);

// Whether the model can run on a season, and why not in a user's words.
struct SeasonCheck {
    bool ok;
    std::string reason; // empty when ok
};
// The model's own rules (model/profile.h) on the season's soil and values,
// and a planting date that is a day of the season's year.
SeasonCheck check_season(const SeasonRecord* season);

enum class OutlookStatus {
    NOT_PLANTED, // today is before the planting date; the due day is searched from planting
    OVERDUE,     // today's soil water is below the trigger
    DUE,         // a later day of the season falls below the trigger
    NOT_DUE,     // no day from today to 31 December falls below it
    SEASON_OVER, // today is after 31 December of the season's year
    CANNOT_RUN,  // the model is not defined for the season, or its output files
                 // are not regular files (reason)
};

// The water of the management depth: the whole model layers the day's
// fraction is taken over, the one that reaches or passes the depth included.
struct ManagementDepth {
    float depth_cm;        // IRDEP as set
    int layers;            // model layers taken
    float layers_cm;       // bottom of the last layer taken, cm
    double available_cm;   // drained upper limit minus lower limit over them, cm
};

// An irrigation of the season's plan: the refill of the management depth on
// a due day.
struct PlanIrrigation {
    int32_t date; // YYDDD
    double cm;
};

// The season's irrigation plan: from today (or planting) to the end of
// irrigation, on each due day the refill goes on and the model goes on from
// there, to the next due day.
struct SeasonPlan {
    bool run;                                // asked for, and the season not over
    int32_t until;                           // the last day that may be irrigated, YYDDD
    std::vector<PlanIrrigation> irrigations; // under the chosen setting
    double total_cm;
    // Under the nine settings: the plans of the setting due earliest (the
    // first, sunny and hot side, of those tied) and of the one due latest
    // (the last, cloudy and cold side, of those tied), their fewer and more
    // irrigations and totals.
    bool scenarios;
    int earliest, latest; // setting indices
    int fewest, most;
    double least_cm, most_cm;
};

// A day of the forecast with rain, as the sentence names it.
struct ForecastRain {
    int32_t date; // YYDDD
    float inches;
};

// What the outlook takes beyond the season's own days.
struct OutlookAhead {
    DaysAhead days;           // the forecast and the planned irrigations
    bool season_plan = false; // plan the season's irrigations
    int32_t until = 0;        // end of irrigation, YYDDD; 0 = the field's last day of
                              // irrigation (season/field.h), else 31 December
};

struct Outlook {
    OutlookStatus status;
    std::string reason;      // CANNOT_RUN: why, in plain words
    int32_t today;           // YYDDD
    int32_t planting;        // YYDDD
    float trigger;           // TRGGR, fraction
    PredictionSetting chosen;
    int32_t refill_day;      // YYDDD: the due day, or today when OVERDUE; 0 = none
    int32_t since;           // OVERDUE: first day of the stretch below the trigger reaching today
    int days_until;          // from today to `refill_day` (0 when overdue)
    bool has_today_water;    // today is a simulated day of the season with a finite fraction
    float today_fraction;    // the model's fraction today, unclamped
    ManagementDepth management;
    float refill_fraction;   // the model's fraction on the refill day
    double refill_cm;        // (1 - refill_fraction) x available water; 0 when no refill day

    bool scenarios;                    // the nine settings were run
    int32_t scenario_due[SETTING_COUNT]; // due day under each setting, YYDDD; 0 = none by 31 December
    int earliest;                      // setting index of the earliest due day (first such)
    int latest;                        // of the latest; "none" counts as latest
    bool all_agree;                    // all nine give the same due day

    // The season so far: planting to today (at most 31 December).
    int observed_days;       // days with data
    double rain_in;          // rain entered, inches
    double irrigation_in;    // irrigation entered, inches
    int days_below;          // simulated days below the trigger
    int below_observed;      // of them, days with data
    int below_predicted;     // and days without

    // What the answer rests on (outlook/basis.h), from the committed days.
    int32_t last_observed;   // the last day with data from planting to today (to 31 December
                             // once the season is over), YYDDD; 0 = none
    int days_without_data;   // days after it (after the day before planting when none) to
                             // today; 0 before planting, -1 not known (a planting
                             // date that is no day of its year)
    int32_t first_predicted; // the first day from planting to day 365 without data; 0 = none
    bool starts_dry;         // a soil layer above the management depth starts below its
                             // lower limit

    // The field (season/field.h).
    std::string field;             // its name; empty when it has none
    std::string crop;              // its crop, a label; empty when none
    int32_t last_irrigation;       // its last day of irrigation, YYDDD; 0 = none
    bool system_given;             // an efficiency below 100 %, a rate or a most per pass
    Application application;       // the system's application of the refill (when `due`)
    std::vector<int32_t> reading_days; // the days a reading was applied on, YYDDD, in order
    int32_t last_reading;          // the last reading the run applied, YYDDD; 0 = none
    float last_reading_fraction;   // the model's fraction of that day, after the reading
    std::vector<std::string> unused_readings; // why each other reading was not applied

    // The days ahead (all empty without them).
    int32_t forecast_last;                   // the last forecast day the runs took, YYDDD; 0 none
    std::vector<ForecastRain> forecast_rain; // the forecast days with rain they took
    std::vector<PlannedIrrigation> plan;     // the planned irrigations in place
    OutlookStatus unplanned_status;          // with a plan: the status and refill day without it
    int32_t unplanned_due;
    SeasonPlan season_plan;
};

// The outlook of the season on date `today` (YYDDD), working on its committed
// days (copied over the working ones first). Runs the model engine for the
// chosen setting and, when `scenarios`, the other eight from the same run
// (run_settings); only the chosen setting writes the trace files, as one
// run_model call of it would. When `fractions` is not null it
// receives the chosen run's daily fractions (DAY_SLOTS floats from
// alloc_or_exit, for the caller to release), or null when the season cannot run.
//
// With `ahead` (null: none) the days ahead take its forecast and planned
// irrigations, which check_plan must have accepted, and the season's plan is
// made when asked; these runs write no trace files. A season whose days
// ahead take nothing of them runs as without.
Outlook season_outlook(SeasonRecord* season, int32_t today, PredictionSetting chosen,
                       bool scenarios, float** fractions, const OutlookAhead* ahead = nullptr);

// Why a planned irrigation cannot be applied to the season on date `today`
// (a day on or before today or outside planting..365 of the season's year,
// a day with irrigation entered, an amount outside 0..99.99 in, a day planned
// twice), in a user's words; "" when the plan is accepted.
std::string check_plan(const SeasonRecord* season, int32_t today,
                       const std::vector<PlannedIrrigation>& plan, Units units = display_units());
// Why an end of irrigation cannot be used: a date outside the season's year; "" when it can.
std::string check_until(const SeasonRecord* season, int32_t until);
// "2026-07-12=1.0" (or a date and an amount apart, with `amount` not null),
// the amount typed in `units` (inches or mm), into a planned irrigation;
// false when it is not a YYYY-MM-DD date from 1995 to 2094 and a number.
bool parse_plan(const std::string& text, const char* amount, Units units, PlannedIrrigation* out);
// A YYYY-MM-DD date from 1995 to 2094 as YYDDD; false when it is not one.
bool parse_yyddd(const std::string& text, int32_t* yyddd);

// The deficit of a day in cm: (1 - fraction) x the available water.
double deficit_cm(const Outlook& outlook, float fraction);

// The outlook in one sentence, as the runner's summary and the Outlook dialog
// show it, its amounts in `units` (the refill in mm first in metric): the
// field's name first when it has one.
std::string outlook_sentence(const Outlook& outlook, Units units = display_units());
// "trigger: 50%", as the runner's table and the chart show the trigger.
std::string trigger_text(float trigger);
// The status alone: "due", "overdue", "not due", "not planted", "season over", "cannot run".
const char* status_name(OutlookStatus status);
// The status and what it rests on, without the refill and the settings: the
// chart's title.
std::string outlook_headline(const Outlook& outlook);
// What the nine settings vary (cloud cover and temperature, never rain) and
// the range of their due days, each end naming the settings that share it;
// that they all give one day, or cannot change it when the days up to it are
// observed; "" when the nine were not run.
std::string scenario_text(const Outlook& outlook);
// The irrigation system's part of the sentence ("; apply 1.18 in gross at 85 %
// efficiency, 2.4 h at 0.50 in/h, 2 passes of 0.59 in; 47.2 acre-in (4,800
// m3)"), amounts in `units`; "" with the defaults and no area, or when
// nothing is due.
std::string application_text(const Outlook& outlook, Units units = display_units());
// "; soil water read on DATE: N %", or "" without a reading.
std::string last_reading_text(const Outlook& outlook);
// "season so far: N observed days, X in rain, Y in irrigation; below the
// trigger on A observed and B predicted days", in mm in metric.
std::string season_so_far_text(const Outlook& outlook, Units units = display_units());
// The season plan: "4 more irrigations to 2026-12-31, 12.30 in (310 mm) in
// total: 07-14 4.00 in, ...", then under the nine settings "between 3 and 5
// irrigations, 10.10 to 14.00 in"; "" when it was not run.
std::string season_plan_text(const SeasonPlan& plan, Units units = display_units());
// The plan's range under the nine settings alone; "" when not run under them.
std::string season_plan_range_text(const SeasonPlan& plan, Units units = display_units());
