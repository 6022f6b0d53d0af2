// Observed weather from a station's CSV file into a season: the file's days
// (read by weather_csv.h) taken for the season's year, checked against the
// season's site and today, the preview of what an import changes, and the
// import into the season's committed days.
#pragma once

#include <string>
#include <vector>

#include "season/record.h"
#include "season/weather_csv.h"

// One day of the file in the season's units; a value not given is MISSING
// (cover: '\0').
struct ImportedDay {
    int day;     // day of year
    int line;    // line of the file it came from
    float tmin;  // deg F, the nearest whole degree
    float tmax;  // deg F, likewise
    float rain;  // inches, hundredths as the season file keeps them
    float irr;   // inches, likewise
    float solar; // MJ/m2/day, hundredths
    char cover;  // cloud-cover code
};

struct WeatherImport {
    std::string error;                // empty when the file can be imported; else why not
    std::vector<std::string> notes;   // preview lines: the header row, how dates and rows were read
    std::vector<std::string> columns; // a preview line for each column used: name, header, unit
    std::vector<std::string> ignored; // headers of the columns not used
    std::vector<ImportedDay> days;    // ascending day of year, one per day
    std::vector<int> duplicated;      // days of year given on more than one row
    std::vector<int> without_low_high; // days of year not entered yet that lack a temperature
    std::vector<int> partial;          // days of year of sub-daily rows with rows missing
    int out_of_year = 0;               // days dated outside the season's year
    int without_values = 0;            // rows with a date and no value
    int predicted = 0;                 // rows of predicted days (the runner's own CSV)
};

// Reads the CSV file at `path` for the season: its year, its site (the
// checks against the normals), and today (no day after it). Any row that
// cannot be read makes the whole file fail: `error` names its line.
WeatherImport read_weather_csv(const char* path, const SeasonRecord& season,
                               const WeatherCsvOptions& options);
// The same on the file's contents.
WeatherImport parse_weather_csv(const std::string& text, const SeasonRecord& season,
                                const WeatherCsvOptions& options);

// Entered days the import meets: it replaces them, or with keep_existing keeps them.
int entered_days_met(const WeatherImport& import, const SeasonRecord& season);

// The preview, one line per entry: how many days, their dates, how many
// replace (or keep) entered days and which of them change, how many come
// before planting, what was not imported or skipped and why, how the file
// was read (header row, date order, rows combined), the columns.
std::vector<std::string> import_preview(const WeatherImport& import, const SeasonRecord& season,
                                        bool keep_existing);

// Writes the days into the season's committed days and marks the season
// changed when any day was written; returns how many. A value the file does
// not give stays as the day had it; a day not entered before has the file's
// low and high, no rain or irrigation unless given, cover 'U'. A solar value
// without a cover code makes the day 'I'; a cover code other than 'I'
// without a solar value drops the day's solar value. With keep_existing,
// entered days are left as they are.
int apply_weather_import(const WeatherImport& import, bool keep_existing, SeasonRecord* season);
