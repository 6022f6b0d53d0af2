// The season chart: daily soil water against the trigger, rain and irrigation
// bars, today and the due day marked with the refill amount, and the range of
// the nine prediction settings' due days on the date axis; forecast days and
// planned irrigations when the days ahead have them. One drawing gives PNG or
// SVG bytes, or pixels. Plain data in, bytes out: the shared library
// libdewlet_chart.so holds all of it, with Qt behind it.
#pragma once

#include <cstdint>
#include <string>

#define DEWLET_CHART_API __attribute__((visibility("default")))

// One day of the chart, planting to 31 December.
struct ChartDay {
    int16_t month;  // 1..12
    int16_t day;    // day of month
    bool observed;  // a day with data (solid fill); else predicted (lighter)
    bool has_water; // the day has a soil water value
    float water;    // soil water as shown, fraction 0..1
    float rain;     // in the unit of the right axis (inches or mm)
    float irr;      // likewise
    bool forecast;  // a day without data that a forecast gives (between the two fills)
    float planned;  // irrigation planned on the day, in the same unit, marked as an outline; 0 none
    bool reading;   // a soil-water reading set the day's water: drawn as a point
};

struct ChartSeason {
    const char* title;       // the headline, UTF-8
    const char* description; // the SVG's description, UTF-8
    int year;                // the season's four-digit year, for the date axis
    float trigger;           // fraction 0..1
    const char* trigger_label; // the text at the trigger line, UTF-8 ("trigger: 50%")
    const ChartDay* days;
    int day_count;
    int today;               // index of today's day, -1 when not in the season
    int due;                 // index of the refill day, -1 none
    const char* due_label;   // the text at the due line, UTF-8 ("due: 4.0 in (101 mm)")
    int range_first;         // indices of the earliest and latest due day of the nine
    int range_last;          //   prediction settings, -1 when not run
    const char* range_label; // the text beside the range, UTF-8
    const char* amount_axis; // the right axis's title, UTF-8 ("Rain and irrigation (inches)")
    double amount_least;     // the least top of the right axis, in its unit (one inch)
    // The legend's texts of observed and predicted days, UTF-8; null:
    // "observed" and "predicted".
    const char* observed_label;
    const char* predicted_label;
};

enum class ChartFormat { PNG, SVG };

// The chart, width x height pixels, as the bytes of a PNG or SVG file; empty
// when it cannot be drawn. Makes a GUI application object (offscreen unless
// QT_QPA_PLATFORM says otherwise) when the process has none.
DEWLET_CHART_API std::string draw_season_chart(const ChartSeason& season, ChartFormat format,
                                               int width, int height);

// The chart drawn into `pixels`: width x height pixels, row by row from the
// top, each 0xFFRRGGBB (opaque red, green, blue), as a window shows it without
// a file format in between. False, `pixels` untouched, when it cannot be
// drawn. Makes a GUI application object as draw_season_chart does.
DEWLET_CHART_API bool draw_season_chart_pixels(const ChartSeason& season, int width, int height,
                                               uint32_t* pixels);

// draw_season_chart's type, and a lookup of it by a plain name for a program
// that loads the library only when it draws a chart (dlsym of
// "dewlet_chart_drawer" after dlopen), as dewlet-run does.
using DrawSeasonChart = std::string (*)(const ChartSeason&, ChartFormat, int, int);
extern "C" DEWLET_CHART_API DrawSeasonChart dewlet_chart_drawer();
