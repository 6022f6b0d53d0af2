// The season chart's data from an outlook: the days, the today and refill
// lines with the refill amount, and the nine settings' range, for
// draw_season_chart (chart/chart.h), the days of the readings marked. No
// drawing here.
#pragma once

#include <string>
#include <vector>

#include "chart/chart.h"
#include "outlook/outlook.h"
#include "run/day_rows.h"

struct OutlookChart {
    std::vector<ChartDay> days;
    std::string title;
    std::string description;
    std::string trigger_label;
    std::string due_label;
    std::string range_label;
    std::string amount_axis;
    std::string observed_label;  // "observed to DATE", or that none was entered
    std::string predicted_label; // what predicted days assume
    ChartSeason plain; // the year, trigger, day indices and amount_least; texts and days are above

    // The chart's input, pointing into this object.
    ChartSeason season() const;
};

// A listed day with the model's fraction: the water as the screen shows it
// (clamped; none on day 366 or for a value that is not a number), rain and
// irrigation in `units`.
ChartDay chart_day(const SeasonDay& day, float fraction, Units units = display_units());

// The chart of an outlook whose days begin at `first` (YYDDD, the planting
// date); the title is name, a colon and the outlook's headline (its status
// and what it rests on), the description the whole sentence. Amounts and the
// right axis in `units`, as chart_day gave the days. The planned irrigations
// and the season plan's are marked on their days.
OutlookChart outlook_chart(const Outlook& outlook, std::vector<ChartDay> days, int32_t first,
                           const std::string& name, Units units = display_units());
