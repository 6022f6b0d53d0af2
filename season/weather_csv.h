// Daily weather from a CSV file as weather stations and services write it,
// read on its own, before any season takes it: the header row found below
// title, metadata and unit lines, the columns by their headers or a mapping,
// the units, the dates and times, the missing values, sub-daily rows made
// into days, and the checks of the values against a site. The weather import
// and the forecast both read their files through it.
//
// The file: title or metadata lines, a header row (the first line with a
// date column; a line directly above it with the same fields, empty above
// the date, is its first part), unit lines, then the rows; comma, semicolon
// or tab separated (the header's most frequent one), fields optionally in
// double quotes, UTF-8 with or without a byte-order mark, CR LF or LF. With
// semicolons a decimal comma is read too.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "season/record.h"

// Units of the temperature and water columns whose header names none.
enum class ImportUnits {
    US,     // deg F and inches, the program's own
    METRIC, // deg C and millimetres
};

// How day and month are ordered in dates such as 01/05/2026.
enum class DateOrder {
    FROM_FILE,   // found from the whole file, else the file is refused
    DAY_FIRST,   // 1 May
    MONTH_FIRST, // 5 January
};

// Unit of a solar column whose header names none.
enum class SolarUnits {
    MJ,      // MJ/m2/day
    W_M2,    // W/m2, the day's mean
    LANGLEY, // Langleys (cal/cm2) per day
};

// Which day a record stamped at 00:00 belongs to.
enum class Stamps {
    FROM_FILE, // END for a logger's TOA5 file, else START
    START,     // records are stamped at the start of their interval: 00:00 opens the day
    END,       // at its end: 00:00 closes the day before
};

struct WeatherCsvOptions {
    // Not given: deg F and inches, but a file that reads better in the
    // other units is refused with that advice.
    std::optional<ImportUnits> units;
    // "NAME=HEADER,...": the column headed HEADER holds NAME, a column name
    // with an optional unit ("date", "tmin_c", "rain_mm"); HEADER may be in
    // double quotes (to hold a comma) or "#N" for the N-th field of the
    // header row. Empty = none.
    std::string columns;
    DateOrder date_order = DateOrder::FROM_FILE;
    // Every number of the value columns is multiplied by it (0.1 for a file
    // in tenths). Not given: 1, but a file that reads better in tenths is
    // refused with that advice.
    std::optional<double> scale;
    SolarUnits solar = SolarUnits::MJ;
    Stamps stamps = Stamps::FROM_FILE;
    std::vector<std::string> missing; // more markers of a missing value
    // A date reading that puts a day after this (YYYYMMDD) is ruled out when
    // the file's dates leave day and month open; 0 = none.
    int latest = 0;
};

// A scale as typed: a number above 0 and at most SCALE_MOST, the whole text.
constexpr double SCALE_MOST = 1000.0;
bool parse_scale(const char* text, double* scale);

// The values of a day, in the program's units.
enum WeatherValue { W_TMIN, W_TMAX, W_RAIN, W_IRR, W_SOLAR, WEATHER_VALUES };

// One day of the file. A value not given is NaN, a cover not given '\0'.
struct WeatherDay {
    int year, month, day;         // the calendar date (month 1-12)
    int line;                     // line of the file of its (last) row
    int rows;                     // rows made into the day: 1 unless sub-daily
    double value[WEATHER_VALUES]; // deg F, inches, inches, MJ/m2/day; unrounded
    char cover;                   // cloud-cover code
};

struct WeatherTable {
    std::string error;        // empty when the file reads; else why not (with the header's line)
    int header_line = 0;      // line of the header row; 0 = none found
    std::string header_named; // " (header row: line N, headers)", as errors end
    std::vector<std::string> notes;   // preview lines on how the file was read
    std::vector<std::string> columns; // a preview line for each column used: name, header, unit
    std::vector<std::string> ignored; // headers of the columns not used
    std::vector<WeatherDay> days;     // in date order, one per date
    std::vector<WeatherDay> partial;  // sub-daily days with rows missing (not in `days`)
    std::vector<int> duplicated;      // dates (YYYYMMDD) given on more than one row of a daily file
    int without_values = 0;           // rows with a date and no value
    int predicted = 0;                // rows of predicted days (the runner's own CSV)
    std::vector<std::string> sites;   // the names in a site or station column, each once, in file order
    // How the values were read, for the checks against a site.
    bool temperature_unit_stated = false; // by a header, a mapping or the options
    bool temperature_in_c = false;
    bool water_unit_stated = false;
    bool water_in_mm = false;
    bool solar_unit_stated = false;
    bool scale_stated = false;
};

// Reads the file's text. With a site, its days are then checked against the
// site's normals and clear-sky radiation (by day of year): temperatures far
// from the normals in a way another reading fits (deg C read as deg F,
// tenths), rain beyond what falls, solar radiation above clear sky refuse
// the file with the reason and the likely fix. Any row that cannot be read
// makes the whole file fail: `error` names its line and the header's.
WeatherTable read_weather_table(const std::string& text, const WeatherCsvOptions& options,
                                const DailyBlock* site);

// Reads the file at `path`: a regular, readable UTF-8 text file of at most
// WEATHER_CSV_MAX_BYTES. On failure *error says why and the text is empty.
constexpr std::size_t WEATHER_CSV_MAX_BYTES = 16 * 1024 * 1024;
std::string read_weather_file(const char* path, std::string* error);

// A table of dated rows of another kind (the soil-water readings) read as
// the weather is: the header row (the first line with a date column), the
// separator, quotes and line ends, the fields of each row (a row of blanks
// left out), and the dates with the order of day and month settled for the
// whole file (options.date_order and options.latest; the rest of the options
// is not used). The caller takes the other columns from the headers.
struct DatedRow {
    int line;                        // line of the file
    int year, month, day;            // the date (month 1-12); a time of day is not kept
    std::vector<std::string> fields; // one per header, without the blanks around them
};
struct DatedTable {
    std::string error;                // empty when the file reads; else why not, with its line
    int header_line = 0;              // line of the header row
    std::vector<std::string> headers; // without the blanks around them
    std::size_t date_column = 0;
    bool decimal_comma = false;       // a ';' file may write 0,5
    std::vector<std::string> notes;   // how the dates were read, for a preview
    std::vector<DatedRow> rows;       // in the file's order
};
DatedTable read_dated_table(const std::string& text, const WeatherCsvOptions& options);
// The preview's line of the columns a file has and an import does not use:
// "Not used: "Wind", "Notes"".
std::string ignored_columns_line(const std::vector<std::string>& headers);

// The text with ASCII capitals made small, as headers are compared.
std::string lower(std::string text);
// A field that stands for no value: empty, "NA", "N/A", "-", "M", ...
bool is_missing_value(const std::string& field);
// A field that is a finite number and nothing else (with a decimal comma
// when the table has them).
bool read_table_number(const std::string& field, bool decimal_comma, double* value);

// The thresholds of the checks against the site, in deg F and inches.
constexpr double PLAUSIBLE_MEAN_OFF_F = 25.0; // the file's mean distance from the normals
constexpr double OTHER_READING_FITS_F = 9.0;  // within this under the other reading
constexpr double PLAUSIBLE_DAY_RAIN_IN = 25.0;
constexpr double PLAUSIBLE_MEAN_RAIN_IN = 2.0; // per day, over at least a week of days
constexpr int MEAN_RAIN_DAYS = 7;
constexpr double PLAUSIBLE_CLEAR_SKY_SHARE = 1.25; // of the day's clear-sky radiation

// A sub-daily day with fewer rows than this share of a whole day's (by the
// file's most frequent step between stamps) has rows missing.
constexpr double PARTIAL_SHARE = 0.9;

// YYYYMMDD of a date and the date as "YYYY-MM-DD".
inline int date_key(int year, int month, int day) {
    return year * 10000 + month * 100 + day;
}
std::string date_text(int key);
