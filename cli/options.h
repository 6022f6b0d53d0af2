// The command line of dewlet-run.
#pragma once

#include <ctime>
#include <string>
#include <vector>

#include "outlook/outlook.h"
#include "season/units.h"
#include "season/weather_csv.h"

enum class OutputFormat { TABLE, CSV, JSON };
// The order of the summary's seasons: by urgency (outlook/farm.h) or as given.
enum class SummaryOrder { URGENCY, FILE };

// Limits of --chart-size, pixels per side.
constexpr int CHART_MIN_SIDE = 200;
constexpr int CHART_MAX_SIDE = 10000;

struct RunOptions {
    std::string data_dir;     // folder of SOIL.SOL and WEATHER.WTH; empty = current
    char cover = 'L';         // predicted cover: 'S', 'L' or 'C'
    float temp_offset = 0.0f; // predicted temperature offset, deg F: +10, 0, -10
    bool fixed_today = false; // --today given: today's date is `today`
    std::tm today = {};       // tm_year (since 1900), tm_mon (0-11), tm_mday
    OutputFormat format = OutputFormat::TABLE;
    std::string chart;              // picture to write (.png or .svg); empty = none
    int chart_width = 960;          // pixels
    int chart_height = 600;         // pixels
    bool help = false;              // --help: print the usage and stop
    bool version = false;           // --version: print the version and stop
    std::string import_weather;     // --import-weather: CSV file imported into each season file
    std::string import_readings;    // --import-readings: CSV file of soil-water readings imported
    bool keep_existing = false;     // --keep-existing: the import keeps days already entered
    Units units = Units::US;        // --units: what a run's outputs show
    WeatherCsvOptions import;       // --units (of the file read), --columns, --date-order,
                                    // --scale, --solar, --stamps, --missing
    std::string site;               // --site: the weather file's site; the import refuses other seasons
    bool dry_run = false;           // --dry-run: the import's preview only, nothing saved
    bool summary = false;           // --summary: one line per season instead of the days
    SummaryOrder sort = SummaryOrder::URGENCY; // --sort urgency|file
    std::string report;             // --report: the farm's web page to write; empty = none
    bool scenarios = true;          // --no-scenarios: skip the nine prediction settings
    std::string trace_dir;          // --trace: keep OUT and wbmodel.out here; empty = a private temporary folder
    std::string forecast;           // --forecast: the forecast of every season; empty = each site's own
    bool no_forecast = false;       // --no-forecast: none
    std::vector<std::string> plan_texts; // --plan DATE=AMOUNT, each, as typed (in --units)
    std::vector<PlannedIrrigation> plan; // those read, in inches
    bool season_plan = false;       // --season-plan: the irrigations to the end of irrigation
    int32_t until = 0;              // --until: the end of irrigation, YYDDD; 0 = 31 December
    std::vector<std::string> files; // the season files, in order
};

// Reads argv[1..argc-1]; options take their value as the next word or after
// "=", "--" ends the options. 1 on success; 0 with the message in *error.
int parse_options(int argc, const char* const* argv, RunOptions* out, std::string* error);
