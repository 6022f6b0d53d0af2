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
    std::string due_label;
    std::string range_label;
    int year;
    float trigger;
    int today, due, range_first, range_last; // day indices, -1 none

    // The chart's input, pointing into this object.
    ChartSeason season() const;
};

// A listed day with the model's fraction: the water as the screen shows it
// (clamped; none on day 366 or for a value that is not a number).
ChartDay chart_day(const SeasonDay& day, float fraction);

// The chart of an outlook whose days begin at `first` (YYDDD, the planting
// date); the title is name, a colon and the outlook's sentence.
OutlookChart outlook_chart(const Outlook& outlook, std::vector<ChartDay> days, int32_t first,
                           const std::string& name);
