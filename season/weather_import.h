// Observed weather from a station's CSV export: the file read and checked
// whole, its rows turned into days of the season's year, the preview of what
// an import changes, and the import into the season's committed days.
//
// The file: a header row, then one row per day; comma, semicolon or tab
// separated (the header's most frequent one), fields optionally in double
// quotes, UTF-8 with or without a byte-order mark, CR LF or LF. With
// semicolons a decimal comma is read too. Columns are found by their header
// (case, blanks and punctuation ignored) or by an explicit mapping; a unit may
// follow the name ("tmin_c", "Rain (mm)"). An empty field, "NA", "N/A", "-"
// or "M" is a missing value.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "season/record.h"

// Units of the value columns whose header names none; a unit in a header wins.
enum class ImportUnits {
    US,     // deg F and inches, the program's own
    METRIC, // deg C and millimetres
};

struct ImportOptions {
    ImportUnits units = ImportUnits::US;
    // "NAME=HEADER,...": the column headed HEADER holds NAME, a column name
    // with an optional unit ("date", "tmin_c", "rain_mm"); empty = none.
    std::string columns;
};

// One day of the file in the season's units; a value not given is MISSING
// (cover: '\0').
struct ImportedDay {
    int day;     // day of year
    int line;    // line of the file it came from
    float tmin;  // deg F, whole degrees as the Edit Day dialog stores them
    float tmax;  // deg F, likewise
    float rain;  // inches, hundredths as the season file keeps them
    float irr;   // inches, likewise
    float solar; // MJ/m2/day, hundredths
    char cover;  // cloud-cover code
};

struct WeatherImport {
    std::string error;                // empty when the file can be imported; else why not
    std::vector<std::string> columns; // a preview line for each column used: name, header, unit
    std::vector<std::string> ignored; // headers of the columns not used
    std::vector<ImportedDay> days;    // ascending day of year, one per day
    std::vector<int> duplicated;      // days of year given on more than one row
    int out_of_year = 0;              // rows dated outside the season's year
    int without_values = 0;           // rows with a date and no value
    int predicted = 0;                // rows of predicted days (the runner's own CSV)
};

// Reads the CSV file at `path` for the season's year. The file must be a
// regular, readable text file of at most IMPORT_MAX_BYTES. Any row that
// cannot be read makes the whole file fail: `error` names its line.
constexpr std::size_t IMPORT_MAX_BYTES = 16 * 1024 * 1024;
WeatherImport read_weather_csv(const char* path, const SeasonRecord& season,
                               const ImportOptions& options);
// The same on the file's contents.
WeatherImport parse_weather_csv(const std::string& text, const SeasonRecord& season,
                                const ImportOptions& options);

// Entered days (those with an observed temperature) the import would replace,
// or with keep_existing keep.
int entered_days_met(const WeatherImport& import, const SeasonRecord& season);

// The preview, one line per entry: how many days, their dates, how many
// replace (or keep) entered days, how many come before planting, what was
// skipped and why, the columns.
std::vector<std::string> import_preview(const WeatherImport& import, const SeasonRecord& season,
                                        bool keep_existing);

// Writes the days into the season's committed days and marks the season
// changed when any day was written; returns how many. A value the file does
// not give stays as the day had it: an entered day's own value, else what the
// Water Balance shows for a day without data (the normal temperatures, no rain
// or irrigation, cover 'U'). A solar value without a cover code makes the day
// 'I'; a cover code other than 'I' without a solar value drops the day's
// solar value. With keep_existing, entered days are left as they are.
int apply_weather_import(const WeatherImport& import, bool keep_existing, SeasonRecord* season);
