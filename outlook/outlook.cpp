#include "outlook/outlook.h"

#include <cmath>
#include <cstdio>

#include "io/common.h"
#include "io/numtext.h"
#include "outlook/basis.h"
#include "outlook/messages.h"
#include "outlook/physical.h"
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

// A setting's refill day from its first day below the trigger (searched from
// t.from): today when that is today's soil water (day 366 has day 365's);
// 0 when none, or when the season is over.
int refill_day(int first_below, const Timing& t) {
    if (t.over || first_below == 0) return 0;
    return t.planted && first_below < t.today_doy ? t.today_doy : first_below;
}

// The order of due days for the range: none by 31 December is the latest.
long due_order(int32_t due) {
    return due == 0 ? 1L << 30 : day_number(due);
}

// The chosen setting and, when `all`, the nine settings from one engine run
// (run/engine_run.h): the management depth's water, each setting's due date,
// the chosen setting's daily fractions (alloc_or_exit) returned.
float* run_the_settings(const SeasonRecord* season, const Timing& t, bool all, Outlook* out) {
    PredictionSetting settings[SETTING_COUNT + 1] = {out->chosen};
    int index[SETTING_COUNT + 1] = {-1}; // of each setting in PREDICTION_SETTINGS; -1 the chosen
    int count = 1;
    for (int k = 0; all && k < SETTING_COUNT; ++k) {
        if (same_setting(PREDICTION_SETTINGS[k], out->chosen)) continue;
        settings[count] = PREDICTION_SETTINGS[k];
        index[count++] = k;
    }
    int first_below[SETTING_COUNT + 1];
    const SettingRuns runs =
        run_settings(season, settings, count, t.from, out->trigger, first_below);
    out->management = ManagementDepth{season->IRDEP, runs.water.layers, runs.water.layers_bottom_cm,
                                      double(runs.water.dul_cm - runs.water.ll_cm)};
    const auto due_date = [&](int first) {
        const int doy = refill_day(first, t);
        return doy ? make_yyddd(season->PYEAR, doy) : 0;
    };
    for (int i = 1; i < count; ++i) out->scenario_due[index[i]] = due_date(first_below[i]);
    out->refill_day = due_date(first_below[0]);
    if (all) {
        for (int k = 0; k < SETTING_COUNT; ++k)
            if (same_setting(PREDICTION_SETTINGS[k], out->chosen)) out->scenario_due[k] = out->refill_day;
    }
    return runs.fractions;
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
        out->status = !t.planted ? OutlookStatus::NOT_PLANTED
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
                       bool scenarios, float** fractions) {
    Outlook out{};
    out.today = today;
    out.planting = season->PDATE;
    out.trigger = season->TRGGR;
    out.chosen = chosen;
    out.earliest = out.latest = -1;
    out.field = field_name(season);
    if (fractions) *fractions = nullptr;
    copy_committed_to_working(season->daily);
    fill_data_basis(season, today, &out);

    SeasonCheck check = check_season(season);
    if (check.ok) check = check_physical(season);
    if (check.ok) check.reason = refused_model_output();
    if (!check.reason.empty()) {
        out.status = OutlookStatus::CANNOT_RUN;
        out.reason = check.reason;
        return out;
    }
    const Timing t = timing_of(season, today);
    const bool all = scenarios && !t.over;
    float* result = run_the_settings(season, t, all, &out);
    // A result that is no soil water: the season cannot run, as its Run Model says.
    if (const int day = first_unfinite_day(result, t.planting_doy)) {
        release(result);
        out.status = OutlookStatus::CANNOT_RUN;
        out.reason = format_text(msg::MODEL_RESULT_NOT_FINITE, day);
        return out;
    }
    if (all) rank_settings(&out);
    if (!t.over && t.planted && t.today_doy <= LAST_SIMULATED_DAY) {
        float shown = 0.0f;
        out.has_today_water = clamp_soil_water(result[t.today_doy], &shown);
        out.today_fraction = result[t.today_doy];
    }
    const int so_far_end = t.over ? days_in_year(season->PYEAR) : t.planted ? t.today_doy : 0;
    fill_season_so_far(season, result, so_far_end, &out);
    fill_status_and_refill(season, result, t, &out);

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
    append_clause(sentence, data_basis_text(o));
    append_clause(sentence, scenario_text(o));
    return sentence;
}
