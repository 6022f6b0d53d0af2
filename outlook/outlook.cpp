#include "outlook/outlook.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "io/common.h"
#include "io/numtext.h"
#include "outlook/basis.h"
#include "outlook/messages.h"
#include "outlook/physical.h"
#include "run/days_ahead.h"
#include "run/engine_run.h"
#include "run/model_inputs.h"
#include "run/readings.h"
#include "run/run_model.h"
#include "run/soil_water.h"
#include "season/calendar.h"
#include "season/messages.h"

const PredictionSetting PREDICTION_SETTINGS[SETTING_COUNT] = {
    {COVER_SUNNY, 10.0f},         {COVER_SUNNY, 0.0f},         {COVER_SUNNY, -10.0f},
    {COVER_MOSTLY_CLOUDY, 10.0f}, {COVER_MOSTLY_CLOUDY, 0.0f}, {COVER_MOSTLY_CLOUDY, -10.0f},
    {COVER_CLOUDY, 10.0f},        {COVER_CLOUDY, 0.0f},        {COVER_CLOUDY, -10.0f},
};

namespace {

bool same_setting(PredictionSetting a, PredictionSetting b) {
    return a.cover == b.cover && a.temp_offset == b.temp_offset;
}

// "MM-DD" of a YYDDD date, for the short lists.
std::string month_day(int32_t yyddd) {
    return iso_date(yyddd).substr(5);
}

// What the days ahead add to the sentence: the forecast's last day and rain,
// the plan, and the outlook without it.
std::string days_ahead_text(const Outlook& o, Units units) {
    const auto water = [units](double inches) {
        return shown_text(Quantity::WATER, inches, units);
    };
    std::string text;
    if (o.forecast_last) {
        text += format_text(outlook_msg::WITH_FORECAST, iso_date(o.forecast_last).c_str());
        if (o.forecast_rain.empty()) text += outlook_msg::FORECAST_NO_RAIN;
        for (std::size_t i = 0; i < o.forecast_rain.size(); ++i)
            text +=
                format_text(i ? outlook_msg::FORECAST_MORE_RAIN : outlook_msg::FORECAST_FIRST_RAIN,
                            water(o.forecast_rain[i].inches).c_str(),
                            month_day(o.forecast_rain[i].date).c_str());
    }
    if (o.plan.empty()) return text;
    for (std::size_t i = 0; i < o.plan.size(); ++i)
        text += format_text(i ? outlook_msg::WITH_PLAN_MORE : outlook_msg::WITH_PLAN,
                            water(o.plan[i].inches).c_str(), month_day(o.plan[i].date).c_str());
    switch (o.unplanned_status) {
    case OutlookStatus::OVERDUE:
        text += outlook_msg::WITHOUT_PLAN_OVERDUE;
        break;
    case OutlookStatus::DUE:
    case OutlookStatus::NOT_PLANTED:
        text += o.unplanned_due
                    ? format_text(outlook_msg::WITHOUT_PLAN_DUE, iso_date(o.unplanned_due).c_str())
                    : std::string(outlook_msg::WITHOUT_PLAN_NOT_DUE);
        break;
    default:
        text += outlook_msg::WITHOUT_PLAN_NOT_DUE;
        break;
    }
    return text;
}

// The soil water of day `doy` is below the trigger, as the screen bands it.
bool below_on(const float* fractions, int doy, float trigger) {
    return doy <= LAST_SIMULATED_DAY && below_trigger(fractions[doy], trigger);
}

// The day whose soil water stands for `doy`: day 366, which the model does
// not simulate, has day 365's.
int simulated_day(int doy) {
    return doy < LAST_SIMULATED_DAY ? doy : LAST_SIMULATED_DAY;
}

// Where today stands against the season.
struct Timing {
    long today_number;
    int today_doy;
    int planting_doy;
    bool over;    // today is after 31 December of the season's year
    bool planted; // today is the planting date or later
    int now;      // the simulated day that stands for today
    int from;     // the search for the due day begins here: today, or planting
};

Timing timing_of(const SeasonRecord* season, int32_t today) {
    Timing t{};
    t.today_number = day_number(today);
    t.today_doy = day_of_year(today);
    t.planting_doy = day_of_year(season->PDATE);
    t.over = full_year(year_of(today)) > full_year(season->PYEAR);
    t.planted = t.today_number >= day_number(season->PDATE);
    t.now = simulated_day(t.today_doy);
    t.from = t.planted ? t.now : t.planting_doy;
    return t;
}

// Below the trigger today; on day 366 as on day 365, unless planted on day
// 366 and without any soil water yet.
bool below_today(const float* fractions, const Timing& t, float trigger) {
    return t.planted && t.now >= t.planting_doy && below_on(fractions, t.now, trigger);
}

// A setting's refill day, as a day of year, from its first day below the
// trigger (searched from t.from): today when that is today's soil water (day
// 366 has day 365's); 0 when none, or when the season is over.
int refill_doy(int first_below, const Timing& t) {
    if (t.over || first_below == 0) return 0;
    return t.planted && first_below < t.today_doy ? t.today_doy : first_below;
}

// The order of due days for the range: none by 31 December is the latest.
long due_order(int32_t due) {
    return due == 0 ? 1L << 30 : day_number(due);
}

// The settings an outlook runs: the chosen one first and, when `all`, the
// other eight; index[] gives each one's place in PREDICTION_SETTINGS (-1 the
// chosen). Returns how many.
int outlook_settings(PredictionSetting chosen, bool all, PredictionSetting* settings, int* index) {
    settings[0] = chosen;
    index[0] = -1;
    int count = 1;
    for (int k = 0; all && k < SETTING_COUNT; ++k) {
        if (same_setting(PREDICTION_SETTINGS[k], chosen)) continue;
        settings[count] = PREDICTION_SETTINGS[k];
        index[count++] = k;
    }
    return count;
}

// Each setting's due date from its first day below the trigger (first_below[i]
// for settings[i] of outlook_settings), and the management depth's water.
void fill_due_dates(const SeasonRecord* season, const Timing& t, bool all,
                    const wbm::ManagedWater& water, const int* index, const int* first_below,
                    int count, Outlook* out) {
    out->management = ManagementDepth{season->IRDEP, water.layers, water.layers_bottom_cm,
                                      double(water.dul_cm - water.ll_cm)};
    const auto due_date = [&](int first) {
        const int doy = refill_doy(first, t);
        return doy ? make_yyddd(season->PYEAR, doy) : 0;
    };
    for (int i = 1; i < count; ++i) out->scenario_due[index[i]] = due_date(first_below[i]);
    out->refill_day = due_date(first_below[0]);
    if (all) {
        for (int k = 0; k < SETTING_COUNT; ++k)
            if (same_setting(PREDICTION_SETTINGS[k], out->chosen))
                out->scenario_due[k] = out->refill_day;
    }
}

// The chosen setting and, when `all`, the nine settings from one engine run
// (run/engine_run.h): the management depth's water, each setting's due date,
// the chosen setting's daily fractions (alloc_or_exit) returned; null, the
// outlook CANNOT_RUN, when the model gives no soil water.
float* run_the_settings(const SeasonRecord* season, const Timing& t, bool all, Outlook* out) {
    PredictionSetting settings[SETTING_COUNT + 1];
    int index[SETTING_COUNT + 1];
    const int count = outlook_settings(out->chosen, all, settings, index);
    int first_below[SETTING_COUNT + 1];
    const SettingRuns runs =
        run_settings(season, settings, count, t.from, out->trigger, first_below);
    if (!runs.failure.empty()) {
        release(runs.fractions);
        out->status = OutlookStatus::CANNOT_RUN;
        out->reason = runs.failure;
        return nullptr;
    }
    fill_due_dates(season, t, all, runs.water, index, first_below, count, out);
    return runs.fractions;
}

// The runs of the days ahead start from one engine, stepped over the days
// every setting shares up to the day before the due day's search begins: the
// outlook's runs and the season plan's go on from copies of it.
struct AheadStart {
    const DaysAhead* days;
    PlannedInches planned;
    wbm::Engine shared;
    float fractions[DAY_SLOTS]; // of the shared days
};

// The setting the season plan's range ends with: of those due latest the
// last, the cloudy and cold side, so that settings that all agree on the due
// day still span the driest to the wettest.
int plan_latest(const Outlook& o) {
    int k = SETTING_COUNT - 1;
    while (k > o.latest && o.scenario_due[k] != o.scenario_due[o.latest]) --k;
    return k;
}

// The shared start of the season plan after plain runs: the chosen setting's
// and those due earliest and latest.
void start_plans(const SeasonRecord* season, const Timing& t, const DaysAhead& days,
                 const Outlook* out, AheadStart* start) {
    PredictionSetting settings[3] = {out->chosen, out->chosen, out->chosen};
    if (out->scenarios) {
        settings[1] = PREDICTION_SETTINGS[out->earliest];
        settings[2] = PREDICTION_SETTINGS[plan_latest(*out)];
    }
    start->days = &days;
    start->planned = planned_inches(days);
    std::memset(start->fractions, 0, sizeof start->fractions);
    start_shared(season, days, start->planned, settings, 3, t.from - 1, &start->shared,
                 start->fractions);
}

// The same with the days ahead (quiet: no trace files): the chosen setting
// to day 365, each other one to its first day below the trigger.
float* run_ahead_settings(const SeasonRecord* season, const Timing& t, bool all,
                          const DaysAhead& days, AheadStart* start, Outlook* out) {
    PredictionSetting settings[SETTING_COUNT + 1];
    int index[SETTING_COUNT + 1];
    const int count = outlook_settings(out->chosen, all, settings, index);
    start->days = &days;
    start->planned = planned_inches(days);
    std::memset(start->fractions, 0, sizeof start->fractions);
    // The season was checked: the engine takes it.
    start_shared(season, days, start->planned, settings, count, t.from - 1, &start->shared,
                 start->fractions);
    int first_below[SETTING_COUNT + 1];
    auto* result = static_cast<float*>(alloc_or_exit(sizeof start->fractions));
    for (int i = 0; i < count; ++i) {
        float scratch[DAY_SLOTS];
        float* f = i == 0 ? result : scratch;
        std::memcpy(f, start->fractions, sizeof start->fractions);
        wbm::Engine engine = start->shared;
        first_below[i] =
            run_until_below(season, days, start->planned, settings[i], t.from, &engine, f);
        if (i == 0)
            run_until(season, days, start->planned, settings[0], LAST_SIMULATED_DAY, &engine, f);
    }
    fill_due_dates(season, t, all, start->shared.managed_water(), index, first_below, count, out);
    return result;
}

// The season's irrigations under a setting from the shared start: from the
// search's first day to day `until`, a day that falls below the trigger is
// stepped again from the state before it with the refill added, and the run
// goes on from there.
std::vector<PlanIrrigation> plan_irrigations(const SeasonRecord* season, const AheadStart& start,
                                             PredictionSetting setting, const Timing& t, int until,
                                             double available_cm) {
    wbm::Engine engine = start.shared;
    float scratch[DAY_SLOTS];
    run_until(season, *start.days, start.planned, setting, t.from - 1, &engine, scratch);
    std::vector<PlanIrrigation> irrigations;
    const auto weather = [&](int day, double refill_in) {
        return day_weather(ahead_day_inputs(season->daily, day, setting.cover, setting.temp_offset,
                                            start.days->forecast,
                                            start.planned.inches[day] + refill_in));
    };
    while (!engine.done() && engine.next_day() <= until) {
        const int day = engine.next_day();
        const wbm::Engine before = engine;
        const float fraction = engine.step(weather(day, 0.0));
        if (!below_trigger(fraction, season->TRGGR)) continue;
        const double refill_cm = (1.0 - double(fraction)) * available_cm;
        engine = before;
        engine.step(weather(day, refill_cm / CM_PER_INCH));
        irrigations.push_back({make_yyddd(season->PYEAR, day), refill_cm});
    }
    return irrigations;
}

double total_cm(const std::vector<PlanIrrigation>& irrigations) {
    double total = 0.0;
    for (const PlanIrrigation& i : irrigations) total += i.cm;
    return total;
}

// The plan under the chosen setting and, when the nine were run, its range
// from the setting due earliest to the one due latest.
void fill_season_plan(const SeasonRecord* season, const AheadStart& start, const Timing& t,
                      int until, Outlook* out) {
    SeasonPlan& plan = out->season_plan;
    const double available = out->management.available_cm;
    plan.run = true;
    plan.until = make_yyddd(season->PYEAR, until);
    plan.irrigations = plan_irrigations(season, start, out->chosen, t, until, available);
    plan.total_cm = total_cm(plan.irrigations);
    if (!out->scenarios) return;
    plan.scenarios = true;
    plan.earliest = out->earliest;
    plan.latest = plan_latest(*out);
    const auto plan_of = [&](int k) {
        return same_setting(PREDICTION_SETTINGS[k], out->chosen)
                   ? plan.irrigations
                   : plan_irrigations(season, start, PREDICTION_SETTINGS[k], t, until, available);
    };
    const std::vector<PlanIrrigation> early = plan_of(plan.earliest);
    const std::vector<PlanIrrigation> late = plan_of(plan.latest);
    const int n_early = static_cast<int>(early.size()), n_late = static_cast<int>(late.size());
    plan.fewest = std::min(n_early, n_late);
    plan.most = std::max(n_early, n_late);
    plan.least_cm = std::min(total_cm(early), total_cm(late));
    plan.most_cm = std::max(total_cm(early), total_cm(late));
}

// The forecast days the runs took, and those with rain.
void note_forecast(const SeasonRecord* season, const Forecast* forecast, Outlook* out) {
    for (int day = day_of_year(season->PDATE); forecast && day >= 1 && day <= LAST_SIMULATED_DAY;
         ++day) {
        if (!is_forecast_day(season->daily, day, forecast)) continue;
        out->forecast_last = make_yyddd(season->PYEAR, day);
        if (forecast->days[day].rain > 0.0f)
            out->forecast_rain.push_back({out->forecast_last, forecast->days[day].rain});
    }
}

// The earliest and the latest of the nine settings' due days (the first of
// those that tie; none by 31 December counts as latest), and whether all agree.
void rank_settings(Outlook* out) {
    out->scenarios = true;
    out->earliest = out->latest = 0;
    out->all_agree = true;
    for (int k = 1; k < SETTING_COUNT; ++k) {
        const long order = due_order(out->scenario_due[k]);
        if (order < due_order(out->scenario_due[out->earliest])) out->earliest = k;
        if (order > due_order(out->scenario_due[out->latest])) out->latest = k;
        if (out->scenario_due[k] != out->scenario_due[0]) out->all_agree = false;
    }
}

void fill_season_so_far(const SeasonRecord* season, const float* fractions, int last,
                        Outlook* out) {
    const DailyBlock* d = season->daily;
    for (int doy = day_of_year(season->PDATE); doy <= last; ++doy) {
        const bool observed = has_data(d->WTMIN, doy);
        if (observed) {
            ++out->observed_days;
            if (d->WRAIN[doy] > MISSING) out->rain_in += d->WRAIN[doy];
            if (d->WIRR[doy] > MISSING) out->irrigation_in += d->WIRR[doy];
        }
        if (below_on(fractions, doy, season->TRGGR)) {
            ++out->days_below;
            ++(observed ? out->below_observed : out->below_predicted);
        }
    }
}

// The status, the stretch below the trigger that reaches today, and the
// refill at the chosen setting's refill day.
void fill_status_and_refill(const SeasonRecord* season, const float* fractions, const Timing& t,
                            Outlook* out) {
    if (t.over) {
        out->status = OutlookStatus::SEASON_OVER;
    } else if (below_today(fractions, t, season->TRGGR)) {
        out->status = OutlookStatus::OVERDUE;
        int first = t.now;
        while (first > t.planting_doy && below_on(fractions, first - 1, season->TRGGR)) --first;
        out->since = make_yyddd(season->PYEAR, first);
    } else {
        out->status = !t.planted        ? OutlookStatus::NOT_PLANTED
                      : out->refill_day ? OutlookStatus::DUE
                                        : OutlookStatus::NOT_DUE;
    }
    if (out->refill_day) {
        out->days_until = static_cast<int>(day_number(out->refill_day) - t.today_number);
        out->refill_fraction = fractions[simulated_day(day_of_year(out->refill_day))];
        out->refill_cm = deficit_cm(*out, out->refill_fraction);
    }
}

// The field's name, what its system makes of the refill, and the readings:
// the last one applied (the same under every setting: no reading is after
// today) and why others were not.
void fill_field(const SeasonRecord* season, const float* fractions, Outlook* out) {
    const SeasonField& field = season_field(season);
    out->crop = field.crop;
    out->last_irrigation = field.last_irrigation;
    out->system_given = field.efficiency != EFFICIENCY_DEFAULT || field.rate_in_h > MISSING ||
                        field.pass_most_in > MISSING;
    if (out->refill_day) out->application = application_of(field, cm_to_in(out->refill_cm));
    ReadingDays readings = readings_to_apply(season, out->today);
    for (int d = 1; d < DAY_SLOTS; ++d)
        if (readings.on[d]) {
            out->reading_days.push_back(readings.on[d]->date);
            out->last_reading = readings.on[d]->date;
            out->last_reading_fraction = fractions[d];
        }
    out->unused_readings = std::move(readings.refused);
}

// The status and due day without the planned irrigations, beside the outlook with them.
void fill_unplanned(const SeasonRecord* season, const Timing& t, const DaysAhead& days,
                    Outlook* out) {
    DaysAhead without;
    without.forecast = days.forecast;
    const PlannedInches none = planned_inches(without);
    float f[DAY_SLOTS] = {};
    wbm::Engine engine;
    start_shared(season, without, none, &out->chosen, 1, t.from - 1, &engine, f);
    const int doy =
        refill_doy(run_until_below(season, without, none, out->chosen, t.from, &engine, f), t);
    Outlook plain = *out;
    plain.refill_day = doy ? make_yyddd(season->PYEAR, doy) : 0;
    fill_status_and_refill(season, f, t, &plain);
    out->unplanned_status = plain.status;
    out->unplanned_due = plain.refill_day;
}

} // namespace

std::string setting_name(PredictionSetting setting) {
    const char* cover = setting.cover == COVER_SUNNY    ? "sunny"
                        : setting.cover == COVER_CLOUDY ? "cloudy"
                                                        : "mostly cloudy";
    const char* temp = setting.temp_offset > 0.0f   ? "hot"
                       : setting.temp_offset < 0.0f ? "cold"
                                                    : "mild";
    return std::string(cover) + ", " + temp;
}

SeasonCheck check_season(const SeasonRecord* season) {
    const wbm::RunProfile profile = engine_inputs(season).profile;
    const wbm::ProfileCheck check = wbm::check_profile(profile);
    switch (check.fault) {
    case wbm::ProfileFault::NONE:
        break;
    case wbm::ProfileFault::LAYER_COUNT:
        return {false, profile.soil.NLAYR < 1
                           ? std::string(outlook_msg::NO_LAYERS)
                           : format_text(outlook_msg::TOO_MANY_LAYERS, wbm::MAXL)};
    case wbm::ProfileFault::BOTTOM:
        return {false, format_text(outlook_msg::BOTTOMS, check.layer)};
    case wbm::ProfileFault::SOIL_VALUE:
        return {false, format_text(outlook_msg::SOIL_VALUE, check.layer)};
    case wbm::ProfileFault::MANAGEMENT_DEPTH:
        return {false, outlook_msg::DEPTH};
    case wbm::ProfileFault::PHYLLOCHRON:
        return {false, outlook_msg::PHYLLOCHRON};
    case wbm::ProfileFault::NO_AVAILABLE_WATER:
        return {false, outlook_msg::NO_AVAILABLE_WATER};
    case wbm::ProfileFault::PLANTING_DAY:
        return {false, outlook_msg::PLANTING};
    }
    const int planting = day_of_year(season->PDATE);
    if (planting < 1 || planting > days_in_year(season->PYEAR) ||
        year_of(season->PDATE) != season->PYEAR)
        return {false, outlook_msg::PLANTING};
    return {true, ""};
}

Outlook season_outlook(SeasonRecord* season, int32_t today, PredictionSetting chosen,
                       bool scenarios, float** fractions, const OutlookAhead* ahead) {
    Outlook out{};
    out.today = today;
    out.planting = season->PDATE;
    out.trigger = season->TRGGR;
    out.chosen = chosen;
    out.earliest = out.latest = -1;
    out.field = field_name(season);
    if (fractions) *fractions = nullptr;
    copy_committed_to_working(season->daily);
    // Without days ahead that the season takes, the runs are the plain ones.
    const bool days_ahead = ahead && uses_days_ahead(season, ahead->days);
    fill_data_basis(season, today, &out);

    SeasonCheck check = check_season(season);
    if (check.ok) check = check_physical(season);
    if (check.ok && !days_ahead) check.reason = refused_model_output();
    if (!check.reason.empty()) {
        out.status = OutlookStatus::CANNOT_RUN;
        out.reason = check.reason;
        return out;
    }
    const Timing t = timing_of(season, today);
    const bool all = scenarios && !t.over;
    AheadStart start;
    float* result = days_ahead ? run_ahead_settings(season, t, all, ahead->days, &start, &out)
                               : run_the_settings(season, t, all, &out);
    if (!result) return out;
    if (all) rank_settings(&out);
    if (!t.over && t.planted && t.today_doy <= LAST_SIMULATED_DAY) {
        float shown = 0.0f;
        out.has_today_water = clamp_soil_water(result[t.today_doy], &shown);
        out.today_fraction = result[t.today_doy];
    }
    const int so_far_end = t.over ? days_in_year(season->PYEAR) : t.planted ? t.today_doy : 0;
    fill_season_so_far(season, result, so_far_end, &out);
    fill_status_and_refill(season, result, t, &out);
    if (days_ahead) {
        note_forecast(season, ahead->days.forecast, &out);
        out.plan = ahead->days.plan;
        if (!out.plan.empty()) fill_unplanned(season, t, ahead->days, &out);
    }
    if (ahead && ahead->season_plan && !t.over) {
        // After plain runs the plan's own start, shared by the settings it plans under.
        if (!days_ahead) start_plans(season, t, ahead->days, &out, &start);
        // The plan irrigates from the due day's search to the end of irrigation:
        // the one asked for, else the field's last day of irrigation.
        const int32_t field_end = last_irrigation_day(season);
        const int32_t end = ahead->until                                             ? ahead->until
                            : field_end && year_of(field_end) == season->PYEAR ? field_end
                                                                                  : 0;
        const int until = end ? day_of_year(end) : days_in_year(season->PYEAR);
        fill_season_plan(season, start, t, until, &out);
    }

    fill_field(season, result, &out);

    if (fractions)
        *fractions = result;
    else
        release(result);
    return out;
}

double deficit_cm(const Outlook& outlook, float fraction) {
    return (1.0 - double(fraction)) * outlook.management.available_cm;
}

std::string trigger_text(float trigger) {
    return format_text(outlook_msg::TRIGGER, static_cast<double>(trigger) * 100.0);
}

const char* status_name(OutlookStatus status) {
    switch (status) {
    case OutlookStatus::NOT_PLANTED:
        return "not planted";
    case OutlookStatus::OVERDUE:
        return "overdue";
    case OutlookStatus::DUE:
        return "due";
    case OutlookStatus::NOT_DUE:
        return "not due";
    case OutlookStatus::SEASON_OVER:
        return "season over";
    case OutlookStatus::CANNOT_RUN:
        break;
    }
    return "cannot run";
}

std::string scenario_text(const Outlook& o) {
    if (!o.scenarios) return "";
    std::string text = outlook_msg::SETTINGS_VARY;
    if (o.all_agree) {
        const int32_t due = o.scenario_due[0];
        if (!rests_on_predicted(o, due ? due : make_yyddd(year_of(o.planting), LAST_SIMULATED_DAY)))
            return text + outlook_msg::AGREE_OBSERVED;
        if (o.status == OutlookStatus::OVERDUE) return text + outlook_msg::AGREE_OVERDUE;
        return text + format_text(outlook_msg::AGREE, due ? iso_date(due).c_str()
                                                          : outlook_msg::NO_DUE_DAY);
    }
    auto when = [&o](int k) {
        return o.scenario_due[k] ? iso_date(o.scenario_due[k])
                                 : std::string(outlook_msg::NONE_BY_YEAR_END);
    };
    const std::string early = when(o.earliest), late = when(o.latest);
    const std::string early_names = tied_names(o, o.earliest);
    const std::string late_names = tied_names(o, o.latest);
    return text + format_text(outlook_msg::RANGE, early.c_str(), early_names.c_str(), late.c_str(),
                              late_names.c_str());
}

std::string season_so_far_text(const Outlook& o, Units units) {
    const int decimals = shown_decimals(Quantity::WATER, units);
    const char* unit = unit_symbol(Quantity::WATER, units);
    return format_text(outlook_msg::SO_FAR, o.observed_days, o.observed_days == 1 ? "" : "s",
                       decimals, shown_value(Quantity::WATER, o.rain_in, units), unit, decimals,
                       shown_value(Quantity::WATER, o.irrigation_in, units), unit, o.below_observed,
                       o.below_predicted, o.below_predicted == 1 ? "" : "s");
}

std::string application_text(const Outlook& o, Units units) {
    if (!o.refill_day) return "";
    const Application& a = o.application;
    std::string text;
    if (o.system_given) {
        const auto water = [units](double in) { return shown_text(Quantity::WATER, in, units); };
        text = format_text(outlook_msg::GROSS, water(a.gross_in).c_str(), a.efficiency);
        if (a.has_run_time)
            text += format_text(outlook_msg::RUN_TIME, a.hours, water(a.rate_in_h).c_str());
        if (a.has_passes)
            text += format_text(outlook_msg::PASSES, a.passes, a.passes == 1 ? "" : "es",
                                water(a.pass_in).c_str());
    }
    if (a.has_volume) text += format_text(outlook_msg::VOLUME, a.acre_inches, a.cubic_metres);
    return text;
}

std::string last_reading_text(const Outlook& o) {
    float shown = 0.0f;
    if (!o.last_reading || !clamp_soil_water(o.last_reading_fraction, &shown)) return "";
    return format_text(outlook_msg::LAST_READING, iso_date(o.last_reading).c_str(),
                       soil_water_percent(shown));
}

namespace {

// The status in words, each date marked when it rests on predicted days.
std::string status_text(const Outlook& o) {
    const std::string due = o.refill_day ? iso_date(o.refill_day) : "";
    const char* plural = o.days_until == 1 ? "" : "s";
    switch (o.status) {
    case OutlookStatus::CANNOT_RUN:
        return format_text(outlook_msg::CANNOT_RUN, o.reason.c_str());
    case OutlookStatus::SEASON_OVER:
        return format_text(outlook_msg::SEASON_OVER, full_year(year_of(o.planting)));
    case OutlookStatus::NOT_PLANTED:
        return format_text(outlook_msg::NOT_PLANTED, iso_date(o.planting).c_str()) +
               (o.refill_day ? format_text(outlook_msg::FIRST_DUE, due.c_str(), predicted_mark(o, o.refill_day),
                                    o.days_until, plural)
                      : std::string(outlook_msg::FIRST_NOT_DUE));
    case OutlookStatus::OVERDUE:
        return format_text(outlook_msg::OVERDUE, iso_date(o.since).c_str(),
                           predicted_mark(o, o.since));
    case OutlookStatus::DUE:
        return format_text(outlook_msg::DUE, due.c_str(), predicted_mark(o, o.refill_day), o.days_until,
                           plural);
    case OutlookStatus::NOT_DUE:
        break;
    }
    return outlook_msg::NOT_DUE;
}

// "; " and the text, or nothing for an empty one.
void append_clause(std::string& sentence, const std::string& clause) {
    if (!clause.empty()) sentence += "; " + clause;
}

} // namespace

std::string outlook_headline(const Outlook& o) {
    std::string headline = status_text(o);
    append_clause(headline, data_basis_text(o));
    return headline;
}

std::string outlook_sentence(const Outlook& o, Units units) {
    std::string sentence = o.field.empty() ? "" : format_text(outlook_msg::FIELD, o.field.c_str());
    sentence += status_text(o);
    if (o.status == OutlookStatus::CANNOT_RUN) return sentence;
    if (o.refill_day) {
        sentence += format_text(outlook_msg::REFILL, water_in_both(o.refill_cm, 1, units).c_str(),
                                depth_text(o.management.depth_cm, units).c_str(),
                                unit_symbol(Quantity::DEPTH, units));
        sentence += depth_counted_text(o, units);
        sentence += refill_reason_text(o, units);
        sentence += application_text(o, units);
    }
    sentence += last_reading_text(o);
    sentence += days_ahead_text(o, units);
    append_clause(sentence, data_basis_text(o));
    append_clause(sentence, scenario_text(o));
    return sentence;
}

std::string check_plan(const SeasonRecord* season, int32_t today,
                       const std::vector<PlannedIrrigation>& plan, Units units) {
    constexpr float MOST_INCHES = 99.99f; // the most a season's day holds
    const int last = LAST_SIMULATED_DAY;
    for (std::size_t i = 0; i < plan.size(); ++i) {
        const PlannedIrrigation& p = plan[i];
        const std::string date = iso_date(p.date);
        const int doy = day_of_year(p.date);
        if (day_number(p.date) <= day_number(today))
            return format_text(outlook_msg::PLAN_NOT_AHEAD, date.c_str(), iso_date(today).c_str());
        if (year_of(p.date) != season->PYEAR || doy < day_of_year(season->PDATE) || doy > last)
            return format_text(outlook_msg::PLAN_OUTSIDE, date.c_str(),
                               iso_date(season->PDATE).c_str(),
                               iso_date(make_yyddd(season->PYEAR, last)).c_str());
        const DailyBlock* d = season->daily;
        if (d->TMIN[doy] > MISSING && d->IRR[doy] > 0.0f)
            return format_text(outlook_msg::PLAN_IRRIGATED, date.c_str(),
                               shown_text(Quantity::WATER, d->IRR[doy], units).c_str());
        if (!(p.inches > 0.0f && p.inches <= MOST_INCHES))
            return format_text(outlook_msg::PLAN_AMOUNT, date.c_str(),
                               shown_text(Quantity::WATER, MOST_INCHES, units).c_str());
        for (std::size_t k = 0; k < i; ++k)
            if (plan[k].date == p.date) return format_text(outlook_msg::PLAN_TWICE, date.c_str());
    }
    return "";
}

std::string check_until(const SeasonRecord* season, int32_t until) {
    if (until == 0 || year_of(until) == season->PYEAR) return "";
    return format_text(outlook_msg::UNTIL_OUTSIDE, iso_date(until).c_str(),
                       full_year(season->PYEAR));
}

bool parse_yyddd(const std::string& text, int32_t* yyddd) {
    int year = 0, month = 0, day = 0;
    if (!parse_iso_date(text.c_str(), &year, &month, &day)) return false;
    // Two-digit years stand for 1995 to 2094.
    if (full_year(year % 100) != year) return false;
    *yyddd = date_to_yyddd(static_cast<int16_t>(year % 100), static_cast<int16_t>(month - 1),
                           static_cast<int16_t>(day));
    return true;
}

bool parse_plan(const std::string& text, const char* amount, Units units, PlannedIrrigation* out) {
    std::string date = text;
    std::string value = amount ? amount : "";
    if (!amount) {
        const std::size_t equals = text.find('=');
        if (equals == std::string::npos) return false;
        date = text.substr(0, equals);
        value = text.substr(equals + 1);
    }
    char* end = nullptr;
    const double inches = std::strtod(value.c_str(), &end);
    if (value.empty() || *end != '\0' || !std::isfinite(inches)) return false;
    if (!parse_yyddd(date, &out->date)) return false;
    out->inches = static_cast<float>(units == Units::METRIC ? mm_to_in(inches) : inches);
    return true;
}

namespace {

// An amount of water in cm with the display's unit: "4.02 in", "101.3 mm".
std::string water_text(double cm, Units units) {
    return shown_text(Quantity::WATER, cm_to_in(cm), units);
}

} // namespace

std::string season_plan_range_text(const SeasonPlan& p, Units units) {
    if (!p.run || !p.scenarios) return "";
    const std::string least = water_text(p.least_cm, units), most = water_text(p.most_cm, units);
    if (p.fewest == p.most)
        return format_text(outlook_msg::PLAN_RANGE_SAME, p.fewest, p.fewest == 1 ? "" : "s",
                           least.c_str(), most.c_str());
    return format_text(outlook_msg::PLAN_RANGE, p.fewest, p.most, least.c_str(), most.c_str());
}

std::string season_plan_text(const SeasonPlan& p, Units units) {
    if (!p.run) return "";
    const std::string until = iso_date(p.until);
    const int n = static_cast<int>(p.irrigations.size());
    std::string text;
    if (n == 0) {
        text = format_text(outlook_msg::PLAN_NONE, until.c_str());
    } else {
        const std::string total = water_in_both(p.total_cm, 2, units);
        text = n == 1 ? format_text(outlook_msg::PLAN_ONE, until.c_str(), total.c_str())
                      : format_text(outlook_msg::PLAN_MANY, n, until.c_str(), total.c_str());
        for (int i = 0; i < n; ++i) {
            if (i) text += ", ";
            text += format_text(outlook_msg::PLAN_ITEM, month_day(p.irrigations[i].date).c_str(),
                                water_text(p.irrigations[i].cm, units).c_str());
        }
    }
    const std::string range = season_plan_range_text(p, units);
    if (!range.empty()) text += "; " + range;
    return text;
}
