#include "outlook/outlook.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "io/common.h"
#include "io/numtext.h"
#include "outlook/messages.h"
#include "run/model_inputs.h"
#include "run/run_model.h"
#include "run/soil_water.h"
#include "season/calendar.h"

const PredictionSetting PREDICTION_SETTINGS[SETTING_COUNT] = {
    {COVER_SUNNY, 10.0f},         {COVER_SUNNY, 0.0f},         {COVER_SUNNY, -10.0f},
    {COVER_MOSTLY_CLOUDY, 10.0f}, {COVER_MOSTLY_CLOUDY, 0.0f}, {COVER_MOSTLY_CLOUDY, -10.0f},
    {COVER_CLOUDY, 10.0f},        {COVER_CLOUDY, 0.0f},        {COVER_CLOUDY, -10.0f},
};

namespace {

bool same_setting(PredictionSetting a, PredictionSetting b) {
    return a.cover == b.cover && a.temp_offset == b.temp_offset;
}

wbm::RunProfile run_profile(const SeasonRecord* season) {
    return engine_inputs(season).profile;
}

// A date as a count of days that orders and subtracts across years.
long day_number(int32_t yyddd) {
    const int year = full_year(year_of(yyddd));
    long days = 0;
    for (int y = 1900; y < year; ++y) days += days_in_year(y);
    return days + day_of_year(yyddd);
}

// "MM-DD" of a YYDDD date, for the short lists.
std::string month_day(int32_t yyddd) {
    return iso_date(yyddd).substr(5);
}

// What the days ahead add to the sentence: the forecast's last day and rain,
// the plan, and the outlook without it.
std::string days_ahead_text(const Outlook& o) {
    std::string text;
    if (o.forecast_last) {
        text += format_text(outlook_msg::WITH_FORECAST, iso_date(o.forecast_last).c_str());
        if (o.forecast_rain.empty()) text += outlook_msg::FORECAST_NO_RAIN;
        for (std::size_t i = 0; i < o.forecast_rain.size(); ++i)
            text += format_text(i ? outlook_msg::FORECAST_MORE_RAIN
                                  : outlook_msg::FORECAST_FIRST_RAIN,
                                double(o.forecast_rain[i].inches),
                                month_day(o.forecast_rain[i].date).c_str());
    }
    if (o.plan.empty()) return text;
    for (std::size_t i = 0; i < o.plan.size(); ++i)
        text += format_text(i ? outlook_msg::WITH_PLAN_MORE : outlook_msg::WITH_PLAN,
                            double(o.plan[i].inches), month_day(o.plan[i].date).c_str());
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

// A fraction below the trigger, as the screen bands it.
bool below(float fraction, float trigger) {
    float shown = 0.0f;
    return clamp_soil_water(fraction, &shown) && soil_water_band(shown, trigger) != WaterBand::ABOVE;
}

// The soil water of day `doy` is below the trigger.
bool below_trigger(const float* fractions, int doy, float trigger) {
    return doy <= LAST_SIMULATED_DAY && below(fractions[doy], trigger);
}

// The day whose soil water stands for `doy`: day 366, which the model does
// not simulate, has day 365's.
int simulated_day(int doy) {
    return doy < LAST_SIMULATED_DAY ? doy : LAST_SIMULATED_DAY;
}

// The first day from `from` (day of year) to the end of the run below the
// trigger, or 0.
int first_below(const float* fractions, int from, float trigger) {
    for (int doy = from; doy <= LAST_SIMULATED_DAY; ++doy)
        if (below_trigger(fractions, doy, trigger)) return doy;
    return 0;
}

// The order of due days for the range: none by 31 December is the latest.
long due_order(int32_t due) {
    return due == 0 ? 1L << 30 : day_number(due);
}

void fill_season_so_far(const SeasonRecord* season, const float* fractions, int last,
                        Outlook* out) {
    const DailyBlock* d = season->daily;
    for (int doy = day_of_year(season->PDATE); doy <= last; ++doy) {
        if (d->WTMIN[doy] > MISSING) {
            ++out->observed_days;
            if (d->WRAIN[doy] > MISSING) out->rain_in += d->WRAIN[doy];
            if (d->WIRR[doy] > MISSING) out->irrigation_in += d->WIRR[doy];
        }
        if (below_trigger(fractions, doy, season->TRGGR)) ++out->days_below;
    }
}

// The season's irrigations from the engine's next day to day `until`: on a
// day that falls below the trigger, the day again from the state before it
// with the refill added, and on from there.
std::vector<PlanIrrigation> plan_irrigations(const SeasonRecord* season, const DaysAhead& ahead,
                                             const PlannedInches& planned, RunSetting setting,
                                             int until, double available_cm,
                                             wbm::Engine engine) {
    std::vector<PlanIrrigation> irrigations;
    const auto inputs = [&](int day, double refill_in) {
        return day_weather(ahead_day_inputs(season->daily, day, setting.cover,
                                            setting.temp_offset, ahead.forecast,
                                            planned.inches[day] + refill_in));
    };
    while (!engine.done() && engine.next_day() <= until) {
        const int day = engine.next_day();
        const wbm::Engine before = engine;
        const float fraction = engine.step(inputs(day, 0.0));
        if (!below(fraction, season->TRGGR)) continue;
        const double refill_cm = (1.0 - double(fraction)) * available_cm;
        engine = before;
        engine.step(inputs(day, refill_cm / CM_PER_INCH));
        irrigations.push_back({make_yyddd(season->PYEAR, day), refill_cm});
    }
    return irrigations;
}

double total_cm(const std::vector<PlanIrrigation>& irrigations) {
    double total = 0.0;
    for (const PlanIrrigation& i : irrigations) total += i.cm;
    return total;
}

// The engine runs of an outlook with the days ahead: the fractions of each
// setting run (the chosen one last) from one shared start, and the season's
// plan from a copy of each run at the first day it may irrigate.
struct EngineRuns {
    float* fractions[SETTING_COUNT + 1] = {}; // by setting index; [SETTING_COUNT] the chosen one
    std::vector<PlanIrrigation> plans[SETTING_COUNT + 1];
};

void run_on_engine(const SeasonRecord* season, const OutlookAhead& ahead,
                   PredictionSetting chosen, bool run_all, int from, int until,
                   double available_cm, EngineRuns* out) {
    RunSetting settings[SETTING_COUNT + 1];
    int index[SETTING_COUNT + 1];
    int count = 0;
    for (int k = 0; run_all && k < SETTING_COUNT; ++k) {
        if (same_setting(PREDICTION_SETTINGS[k], chosen)) continue;
        settings[count] = {PREDICTION_SETTINGS[k].cover, PREDICTION_SETTINGS[k].temp_offset};
        index[count++] = k;
    }
    settings[count] = {chosen.cover, chosen.temp_offset};
    index[count++] = SETTING_COUNT;

    const PlannedInches planned = planned_inches(ahead.days);
    float shared_fractions[DAY_SLOTS] = {};
    wbm::Engine shared;
    // The season was checked: the engine takes it.
    start_shared(season, ahead.days, planned, settings, count, from - 1, &shared,
                 shared_fractions);
    for (int j = 0; j < count; ++j) {
        auto* f = static_cast<float*>(alloc_or_exit(sizeof shared_fractions));
        std::memcpy(f, shared_fractions, sizeof shared_fractions);
        wbm::Engine engine = shared;
        run_until(season, ahead.days, planned, settings[j], from - 1, &engine, f);
        if (ahead.season_plan)
            out->plans[index[j]] = plan_irrigations(season, ahead.days, planned, settings[j],
                                                    until, available_cm, engine);
        run_until(season, ahead.days, planned, settings[j], LAST_SIMULATED_DAY, &engine, f);
        out->fractions[index[j]] = f;
    }
}

// The forecast days the runs took, and those with rain.
void note_forecast(const SeasonRecord* season, const Forecast* forecast, Outlook* out) {
    for (int day = day_of_year(season->PDATE); forecast && day >= 1 && day <= LAST_SIMULATED_DAY; ++day) {
        if (!is_forecast_day(season->daily, day, forecast)) continue;
        out->forecast_last = make_yyddd(season->PYEAR, day);
        if (forecast->days[day].rain > 0.0f)
            out->forecast_rain.push_back({out->forecast_last, forecast->days[day].rain});
    }
}

// The plan of the chosen setting and its range under the nine.
void fill_season_plan(const SeasonRecord* season, int until, bool run_all, EngineRuns* runs,
                      SeasonPlan* plan) {
    plan->run = true;
    plan->until = make_yyddd(season->PYEAR, until);
    plan->irrigations = std::move(runs->plans[SETTING_COUNT]);
    plan->total_cm = total_cm(plan->irrigations);
    if (!run_all) return;
    plan->scenarios = true;
    for (int k = 0; k < SETTING_COUNT; ++k) {
        // The chosen setting's own slot was not run: its plan is the chosen one.
        const std::vector<PlanIrrigation>& p =
            runs->fractions[k] ? runs->plans[k] : plan->irrigations;
        const int n = static_cast<int>(p.size());
        const double cm = total_cm(p);
        if (k == 0 || n < plan->fewest) plan->fewest = n;
        if (k == 0 || n > plan->most) plan->most = n;
        if (k == 0 || cm < plan->least_cm) plan->least_cm = cm;
        if (k == 0 || cm > plan->most_cm) plan->most_cm = cm;
    }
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
    const wbm::RunProfile profile = run_profile(season);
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

namespace {

// The outlook, its runs on the engine or WBMODEL's.
Outlook outlook_of(SeasonRecord* season, int32_t today, PredictionSetting chosen, bool scenarios,
                   float** fractions, const OutlookAhead* ahead, bool on_engine) {
    Outlook out{};
    out.today = today;
    out.planting = season->PDATE;
    out.trigger = season->TRGGR;
    out.chosen = chosen;
    out.earliest = out.latest = -1;
    if (fractions) *fractions = nullptr;
    copy_committed_to_working(season->daily);

    SeasonCheck check = check_season(season);
    if (check.ok && !on_engine) check.reason = refused_model_output();
    if (!check.reason.empty()) {
        out.status = OutlookStatus::CANNOT_RUN;
        out.reason = check.reason;
        return out;
    }
    const wbm::ManagedWater water = wbm::managed_water(run_profile(season));
    out.management = ManagementDepth{season->IRDEP, water.layers, water.layers_bottom_cm,
                                     double(water.dul_cm - water.ll_cm)};

    const long today_number = day_number(today);
    const long planting_number = day_number(season->PDATE);
    const int season_year = full_year(season->PYEAR);
    const int today_year = full_year(year_of(today));
    const bool over = today_year > season_year;
    const bool planted = today_number >= planting_number;
    const int today_doy = day_of_year(today);
    // The search for the due day begins at planting or today.
    const int from = planted ? today_doy : day_of_year(season->PDATE);
    // Below the trigger today; on day 366 as on day 365, unless planted on
    // day 366 and without any soil water yet.
    const int now = simulated_day(today_doy);
    const auto below_today = [&](const float* f) {
        return planted && now >= day_of_year(season->PDATE) && below_trigger(f, now, season->TRGGR);
    };

    // The other settings first, the chosen one last.
    const bool run_all = scenarios && !over;
    // The season's plan irrigates from the search's first day to the end of irrigation.
    const int until = ahead && ahead->until ? day_of_year(ahead->until) : days_in_year(season->PYEAR);
    EngineRuns runs;
    if (on_engine) {
        run_on_engine(season, *ahead, chosen, run_all, from, until, out.management.available_cm,
                      &runs);
        note_forecast(season, ahead->days.forecast, &out);
        out.plan = ahead->days.plan;
        if (ahead->season_plan && !over) fill_season_plan(season, until, run_all, &runs, &out.season_plan);
    }
    float* result = nullptr;
    for (int i = 0; i <= SETTING_COUNT; ++i) {
        const bool last = i == SETTING_COUNT;
        if (!last && (!run_all || same_setting(PREDICTION_SETTINGS[i], chosen))) continue;
        const PredictionSetting setting = last ? chosen : PREDICTION_SETTINGS[i];
        float* f = on_engine ? runs.fractions[i]
                             : run_model(season, setting.cover, setting.temp_offset, nullptr,
                                         nullptr);
        if (!f) {
            // An output swapped for a special file since the check above.
            release(result);
            out.status = OutlookStatus::CANNOT_RUN;
            out.reason = refused_model_output();
            return out;
        }
        const int due = over ? 0 : below_today(f) ? today_doy : first_below(f, from, season->TRGGR);
        const int32_t due_date = due ? make_yyddd(season->PYEAR, due) : 0;
        if (last) {
            result = f;
            if (run_all)
                for (int k = 0; k < SETTING_COUNT; ++k)
                    if (same_setting(PREDICTION_SETTINGS[k], chosen))
                        out.scenario_due[k] = due_date;
        } else {
            out.scenario_due[i] = due_date;
            release(f);
        }
    }
    if (run_all) {
        out.scenarios = true;
        out.earliest = out.latest = 0;
        out.all_agree = true;
        for (int k = 1; k < SETTING_COUNT; ++k) {
            const long order = due_order(out.scenario_due[k]);
            if (order < due_order(out.scenario_due[out.earliest])) out.earliest = k;
            if (order > due_order(out.scenario_due[out.latest])) out.latest = k;
            if (out.scenario_due[k] != out.scenario_due[0]) out.all_agree = false;
        }
    }

    if (!over && planted && today_doy <= LAST_SIMULATED_DAY) {
        float shown = 0.0f;
        out.has_today_water = clamp_soil_water(result[today_doy], &shown);
        out.today_fraction = result[today_doy];
    }

    const int so_far_end = over ? days_in_year(season->PYEAR) : planted ? today_doy : 0;
    fill_season_so_far(season, result, so_far_end, &out);

    int refill_doy = 0;
    if (over) {
        out.status = OutlookStatus::SEASON_OVER;
    } else if (below_today(result)) {
        out.status = OutlookStatus::OVERDUE;
        int first = now;
        while (first > day_of_year(season->PDATE) &&
               below_trigger(result, first - 1, season->TRGGR))
            --first;
        out.since = make_yyddd(season->PYEAR, first);
        refill_doy = today_doy;
    } else {
        refill_doy = first_below(result, from, season->TRGGR);
        out.status = !planted     ? OutlookStatus::NOT_PLANTED
                     : refill_doy ? OutlookStatus::DUE
                                  : OutlookStatus::NOT_DUE;
    }
    if (refill_doy) {
        out.due = make_yyddd(season->PYEAR, refill_doy);
        out.days_until = static_cast<int>(day_number(out.due) - today_number);
        out.refill_fraction = result[simulated_day(refill_doy)];
        out.refill_cm = deficit_cm(out, out.refill_fraction);
    }

    if (!out.plan.empty()) {
        // The outlook beside it, without the plan.
        OutlookAhead without;
        without.days.forecast = ahead->days.forecast;
        const Outlook plain = outlook_of(season, today, chosen, false, nullptr, &without, true);
        out.unplanned_status = plain.status;
        out.unplanned_due = plain.due;
    }

    if (fractions)
        *fractions = result;
    else
        release(result);
    return out;
}

} // namespace

Outlook season_outlook(SeasonRecord* season, int32_t today, PredictionSetting chosen,
                       bool scenarios, float** fractions, const OutlookAhead* ahead) {
    // The days ahead go on the engine; without them the runs are WBMODEL's.
    copy_committed_to_working(season->daily);
    const bool on_engine = ahead && (ahead->season_plan || uses_days_ahead(season, ahead->days));
    return outlook_of(season, today, chosen, scenarios, fractions, ahead, on_engine);
}

double deficit_cm(const Outlook& outlook, float fraction) {
    return (1.0 - double(fraction)) * outlook.management.available_cm;
}

std::string iso_date(int32_t yyddd) {
    int16_t year = 0, month_index = 0, day = 0;
    yyddd_to_date(yyddd, &year, &month_index, &day);
    // "%d-%02d-%02d", without printf's cost: one date per listed day.
    std::string text;
    append_int(text, full_year(year));
    text += '-';
    append_int(text, month_index + 1, 2, true);
    text += '-';
    append_int(text, day, 2, true);
    return text;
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
    if (o.all_agree) return outlook_msg::AGREE;
    auto when = [&o](int k) {
        return o.scenario_due[k] ? iso_date(o.scenario_due[k])
                                 : std::string(outlook_msg::NONE_BY_YEAR_END);
    };
    const std::string early = when(o.earliest), late = when(o.latest);
    const std::string early_name = setting_name(PREDICTION_SETTINGS[o.earliest]);
    const std::string late_name = setting_name(PREDICTION_SETTINGS[o.latest]);
    return format_text(outlook_msg::RANGE, early.c_str(), early_name.c_str(), late.c_str(),
                       late_name.c_str());
}

std::string season_so_far_text(const Outlook& o) {
    return format_text(outlook_msg::SO_FAR, o.observed_days, o.observed_days == 1 ? "" : "s",
                       o.rain_in, o.irrigation_in, o.days_below, o.days_below == 1 ? "" : "s");
}

std::string outlook_sentence(const Outlook& o) {
    std::string sentence;
    const std::string due = o.due ? iso_date(o.due) : "";
    const char* plural = o.days_until == 1 ? "" : "s";
    switch (o.status) {
    case OutlookStatus::CANNOT_RUN:
        return format_text(outlook_msg::CANNOT_RUN, o.reason.c_str());
    case OutlookStatus::SEASON_OVER:
        return format_text(outlook_msg::SEASON_OVER, full_year(year_of(o.planting)));
    case OutlookStatus::NOT_PLANTED:
        sentence = format_text(outlook_msg::NOT_PLANTED, iso_date(o.planting).c_str());
        sentence += o.due ? format_text(outlook_msg::FIRST_DUE, due.c_str(), o.days_until, plural)
                          : std::string(outlook_msg::FIRST_NOT_DUE);
        break;
    case OutlookStatus::OVERDUE:
        sentence = format_text(outlook_msg::OVERDUE, iso_date(o.since).c_str());
        break;
    case OutlookStatus::DUE:
        sentence = format_text(outlook_msg::DUE, due.c_str(), o.days_until, plural);
        break;
    case OutlookStatus::NOT_DUE:
        sentence = outlook_msg::NOT_DUE;
        break;
    }
    if (o.due) {
        // The depth as the settings show it: whole inches without decimals.
        const double depth_in = cm_to_in(o.management.depth_cm);
        const std::string depth = std::fabs(depth_in - std::round(depth_in)) < 0.05
                                      ? format_text("%.0f", depth_in)
                                      : format_text("%.1f", depth_in);
        sentence += format_text(outlook_msg::REFILL, cm_to_in(o.refill_cm), cm_to_mm(o.refill_cm),
                                depth.c_str());
    }
    sentence += days_ahead_text(o);
    const std::string range = scenario_text(o);
    if (!range.empty()) sentence += "; " + range;
    return sentence;
}

std::string check_plan(const SeasonRecord* season, int32_t today,
                       const std::vector<PlannedIrrigation>& plan) {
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
            return format_text(outlook_msg::PLAN_IRRIGATED, date.c_str(), double(d->IRR[doy]));
        if (!(p.inches > 0.0f && p.inches <= 99.99f))
            return format_text(outlook_msg::PLAN_AMOUNT, date.c_str());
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

bool parse_plan(const std::string& text, const char* amount, PlannedIrrigation* out) {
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
    out->inches = static_cast<float>(inches);
    return true;
}

std::string season_plan_range_text(const SeasonPlan& p) {
    if (!p.run || !p.scenarios) return "";
    if (p.fewest == p.most)
        return format_text(outlook_msg::PLAN_RANGE_SAME, p.fewest, p.fewest == 1 ? "" : "s",
                           cm_to_in(p.least_cm), cm_to_in(p.most_cm));
    return format_text(outlook_msg::PLAN_RANGE, p.fewest, p.most, cm_to_in(p.least_cm),
                       cm_to_in(p.most_cm));
}

std::string season_plan_text(const SeasonPlan& p) {
    if (!p.run) return "";
    const std::string until = iso_date(p.until);
    const int n = static_cast<int>(p.irrigations.size());
    std::string text;
    if (n == 0) {
        text = format_text(outlook_msg::PLAN_NONE, until.c_str());
    } else {
        text = n == 1 ? format_text(outlook_msg::PLAN_ONE, until.c_str(), cm_to_in(p.total_cm),
                                    cm_to_mm(p.total_cm))
                      : format_text(outlook_msg::PLAN_MANY, n, until.c_str(),
                                    cm_to_in(p.total_cm), cm_to_mm(p.total_cm));
        for (int i = 0; i < n; ++i) {
            if (i) text += ", ";
            text += format_text(outlook_msg::PLAN_ITEM, month_day(p.irrigations[i].date).c_str(),
                                cm_to_in(p.irrigations[i].cm));
        }
    }
    const std::string range = season_plan_range_text(p);
    if (!range.empty()) text += "; " + range;
    return text;
}
