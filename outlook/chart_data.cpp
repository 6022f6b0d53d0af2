/*
 * Turns an outlook and its listed days into what the season chart draws. chart_day makes each day
 * first; outlook_chart then takes the vector over, adds readings and planned water to it, and sets
 * the labels and line positions. Dates become indices into that vector through index_of, where -1
 * means not on the chart. The same units have to go to both functions, because the planned amounts
 * are drawn beside the rain and irrigation already converted.
 */
#include "outlook/chart_data.h"

#include "io/common.h"
#include "outlook/messages.h"
#include "run/run_model.h"
#include "run/soil_water.h"
#include "season/calendar.h"

namespace {

// The index of a date among days that begin at `first`, or -1.
int index_of(int32_t date, int32_t first, int count) {
    if (date == 0 || year_of(date) != year_of(first)) return -1;
    // With a chart beginning on day 120, day 130 has index 10, which needs at least 11 days in the
    // list.
    const int i = day_of_year(date) - day_of_year(first);
    return i >= 0 && i < count ? i : -1;
}

} // namespace

// The result borrows its texts and days from this object: it is valid only while the object lives
// and its strings and vector stay unchanged. After a copy or move, call it again on the new
// object.
ChartSeason OutlookChart::season() const {
    ChartSeason s = plain;
    s.title = title.c_str();
    s.description = description.c_str();
    s.trigger_label = trigger_label.c_str();
    s.days = days.data();
    s.day_count = static_cast<int>(days.size());
    s.due_label = due_label.c_str();
    s.range_label = range_label.c_str();
    s.amount_axis = amount_axis.c_str();
    s.observed_label = observed_label.c_str();
    s.predicted_label = predicted_label.c_str();
    return s;
}

ChartDay chart_day(const SeasonDay& day, float fraction, Units units) {
    // The values go in by position, so their order has to follow ChartDay's fields. Planned water
    // and the reading mark start empty and are filled in by outlook_chart.
    ChartDay c{day.month,
               day.day,
               day.observed,
               false,
               0.0f,
               static_cast<float>(shown_value(Quantity::WATER, day.rain, units)),
               static_cast<float>(shown_value(Quantity::WATER, day.irr, units)),
               day.forecast,
               0.0f,
               false};
    // The day is tested first, so on day 366 the fraction is not looked at and the water keeps its
    // starting value.
    c.has_water = day_of_year(day.date) <= LAST_SIMULATED_DAY && clamp_soil_water(fraction, &c.water);
    return c;
}

OutlookChart outlook_chart(const Outlook& o, std::vector<ChartDay> days, int32_t first,
                           const std::string& name, Units units) {
    OutlookChart c;
    c.days = std::move(days);
    // Counted after the move, from the chart's own vector; the parameter no longer holds the days.
    const int count = static_cast<int>(c.days.size());
    c.description = outlook_sentence(o, units);
    // The chart shows the refill and the settings' range itself; a field is
    // named by its name.
    const std::string headline = outlook_headline(o);
    const std::string& shown_name = o.field.empty() ? name : o.field;
    c.title = shown_name.empty() ? headline : shown_name + ": " + headline;
    c.observed_label = o.last_observed ? format_text(outlook_msg::CHART_OBSERVED_TO,
                                                     iso_date(o.last_observed).c_str())
                                       : std::string(outlook_msg::CHART_NONE_OBSERVED);
    c.predicted_label = outlook_msg::CHART_PREDICTED;
    for (int32_t date : o.reading_days)
        if (const int i = index_of(date, first, count); i >= 0) c.days[i].reading = true;
    ChartSeason& p = c.plain;
    p.year = full_year(year_of(first));
    p.trigger = o.trigger;
    c.trigger_label = trigger_text(o.trigger);
    p.today = index_of(o.today, first, count);
    p.due = index_of(o.refill_day, first, count);
    // A refill day of 0 or one outside the list gives -1, and the label then stays empty.
    if (p.due >= 0)
        c.due_label = format_text(o.status == OutlookStatus::OVERDUE ? outlook_msg::CHART_OVERDUE
                                                                     : outlook_msg::CHART_DUE,
                                  water_in_both(o.refill_cm, 1, units).c_str());
    c.amount_axis = format_text(outlook_msg::CHART_AMOUNTS, unit_word(Quantity::WATER, units));
    p.amount_least = shown_value(Quantity::WATER, 1.0, units); // an inch
    // The planned irrigations, the user's and the season plan's, as outlines.
    for (const PlannedIrrigation& planned : o.plan) {
        const int i = index_of(planned.date, first, count);
        // Amounts add up, here and in the next loop, so several irrigations on one date share one
        // outline: 0.5 and 1.0 inch show as 1.5 in US units.
        if (i >= 0)
            c.days[static_cast<std::size_t>(i)].planned +=
                static_cast<float>(shown_value(Quantity::WATER, planned.inches, units));
    }
    // These amounts are in cm, unlike the inches above, hence the other conversion.
    for (const PlanIrrigation& planned : o.season_plan.irrigations) {
        const int i = index_of(planned.date, first, count);
        if (i >= 0)
            c.days[static_cast<std::size_t>(i)].planned +=
                static_cast<float>(shown_water_cm(planned.cm, units));
    }
    p.range_first = p.range_last = -1;
    // If even the earliest setting has no due day, none has, and the range stays at -1.
    if (o.scenarios && o.scenario_due[o.earliest] != 0) {
        p.range_first = index_of(o.scenario_due[o.earliest], first, count);
        // A setting that is never due reaches the last simulated day.
        const int32_t latest = o.scenario_due[o.latest];
        // On a chart from day 120, a latest setting without a due day ends the range at index 365
        // - 120 = 245.
        p.range_last = latest
                           ? index_of(latest, first, count)
                           : index_of(make_yyddd(year_of(first), LAST_SIMULATED_DAY), first, count);
        const std::string early = iso_date(o.scenario_due[o.earliest]);
        c.range_label =
            o.all_agree ? format_text(outlook_msg::CHART_AGREE, early.c_str())
                        : format_text(outlook_msg::CHART_RANGE, early.c_str(),
                                      latest ? iso_date(latest).c_str()
                                             : outlook_msg::NONE_BY_YEAR_END);
    }
    return c;
}
