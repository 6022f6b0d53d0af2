/*
 * Turns a CSV table of soil readings into a list for one season, describes that list for the user,
 * and puts it into the season record. Parsing works on a const season and gathers readings, notes
 * and counts of skipped rows in a ReadingsImport; only the apply step changes the record. One bad
 * cell or refused reading ends the parse with an error and no readings, while rows of another year
 * or without values are just counted.
 */
#include "season/readings_import.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "io/common.h"
#include "io/utf8.h"
#include "season/calendar.h"
#include "season/messages.h"
#include "season/weather_csv.h"

namespace {

// Written in lower case because headers are lowered before they are compared.
constexpr char kPercent[] = "percent";
constexpr char kWaterPrefix[] = "vwc_";
constexpr char kWaterSuffix[] = "cm";
constexpr double kMostWaterPercent = 100.0;

// The depth of a "vwc_<depth>cm" header, cm; false for any other header.
bool water_column_depth(const std::string& header, double* depth) {
    const std::string h = lower(header);
    const std::size_t prefix = sizeof kWaterPrefix - 1, suffix = sizeof kWaterSuffix - 1;
    // The size test comes first so that prefix and suffix cannot overlap and at least one
    // character is left between them: "vwc_10cm" has 8 characters, 4 + 2 of them fixed, which
    // leaves "10".
    if (h.size() <= prefix + suffix || h.compare(0, prefix, kWaterPrefix) != 0 ||
        h.compare(h.size() - suffix, suffix, kWaterSuffix) != 0)
        return false;
    const std::string number = h.substr(prefix, h.size() - prefix - suffix);
    // A header's depth is read without the decimal comma setting, whatever the table's cells use.
    if (!read_table_number(number, false, depth)) return false;
    return *depth > 0.0 && *depth <= READING_DEPTH_MOST_CM;
}

// The index points into the table's headers and each row's fields, so a column still finds its
// cells after the columns are sorted by depth.
struct WaterColumn {
    std::size_t index;
    float depth_cm;
};

} // namespace

ReadingsImport parse_readings_csv(const std::string& text, const SeasonRecord& season,
                                  int32_t today) {
    ReadingsImport out;
    // A date reading that puts a day after today is ruled out, as in the weather import.
    WeatherCsvOptions options;
    int16_t year = 0, month = 0, day = 0;
    yyddd_to_date(today, &year, &month, &day);
    // yyddd_to_date counts months from 0 and date_key takes them from 1, hence the + 1; the row
    // dates below need the opposite step.
    options.latest = date_key(full_year(year), month + 1, day);
    const DatedTable table = read_dated_table(text, options);
    if (!table.error.empty()) {
        out.error = table.error;
        return out;
    }
    out.notes = table.notes;

    // The columns: a percent, or water at depths, deepest last.
    long percent = -1;
    std::vector<WaterColumn> water;
    for (std::size_t i = 0; i < table.headers.size(); ++i) {
        if (i == table.date_column) {
            out.columns.push_back(format_text(msg::READINGS_COLUMN_DATE, table.headers[i].c_str()));
            continue;
        }
        double depth = 0.0;
        const std::string& header = table.headers[i];
        // Only the first percent column is taken. A second one fails this test, is no water header
        // either, and ends up among the ignored columns.
        if (lower(header) == kPercent && percent < 0) {
            percent = static_cast<long>(i);
            out.columns.push_back(format_text(msg::READINGS_COLUMN_PERCENT, header.c_str()));
        } else if (water_column_depth(header, &depth)) {
            // Rounded before the comparison, so two headers that differ only beyond the decimals
            // the file keeps count as the same depth. Both sides have gone through the same
            // rounding, which makes the exact float comparison sound.
            const float at = at_file_precision(depth, DEPTH_DECIMALS);
            for (const WaterColumn& w : water)
                if (w.depth_cm == at) {
                    out.error = format_text(msg::READINGS_DEPTH_TWICE, at);
                    return out;
                }
            water.push_back({i, at});
            out.columns.push_back(format_text(msg::READINGS_COLUMN_WATER, at, header.c_str()));
        } else {
            out.ignored.push_back(header);
        }
    }
    if (percent < 0 && water.empty()) {
        out.error = msg::READINGS_NO_COLUMN;
        return out;
    }
    if (water.size() > READING_DEPTHS_MOST) {
        out.error = format_text(msg::READINGS_TOO_MANY_DEPTHS, READING_DEPTHS_MOST);
        return out;
    }
    std::sort(water.begin(), water.end(),
              [](const WaterColumn& a, const WaterColumn& b) { return a.depth_cm < b.depth_cm; });

    const int season_year = full_year(season.PYEAR);
    std::vector<std::pair<SoilReading, int>> read; // with its line
    for (const DatedRow& row : table.rows) {
        // Tested before any cell is read, so a bad number in a row of another year does not stop
        // the import.
        if (row.year != season_year) {
            ++out.out_of_year;
            continue;
        }
        SoilReading r{date_to_yyddd(season.PYEAR, static_cast<int16_t>(row.month - 1),
                                    static_cast<int16_t>(row.day)),
                      MISSING,
                      {}};
        // Reads one cell into *v and returns true when there is a value to store. False has two
        // meanings: a missing value, which leaves out.error empty, or a bad or out-of-range one,
        // which sets it. Callers must look at out.error to tell them apart.
        const auto number = [&](std::size_t i, const char* what, double most, double* v) {
            if (is_missing_value(row.fields[i])) return false;
            if (!read_table_number(row.fields[i], table.decimal_comma, v)) {
                out.error = format_text(msg::IMPORT_BAD_NUMBER, row.line, what,
                                        excerpt(row.fields[i]).c_str());
                return false;
            }
            if (*v < 0.0 || *v > most)
                out.error = format_text(msg::IMPORT_OUT_OF_RANGE, row.line, what,
                                        excerpt(row.fields[i]).c_str(),
                                        format_text("0-%g %%", most).c_str());
            return out.error.empty();
        };
        double v = 0.0;
        if (percent >= 0 && number(static_cast<std::size_t>(percent), kPercent,
                                   READING_PERCENT_MOST, &v))
            r.percent = at_file_precision(v, PERCENT_DECIMALS);
        // The error test keeps the first fault of the row from being overwritten by a later cell.
        // Cells hold water in percent and the reading holds a fraction, so 25 is stored as 0.25.
        for (const WaterColumn& w : water)
            if (out.error.empty() && number(w.index, table.headers[w.index].c_str(),
                                            kMostWaterPercent, &v))
                r.depths.push_back({w.depth_cm, at_file_precision(v / 100.0, WATER_DECIMALS)});
        if (!out.error.empty()) return out;
        if (r.percent <= MISSING && r.depths.empty()) {
            ++out.without_values;
            continue;
        }
        // A file may have both kinds of column, but a single row may fill only one kind.
        if (r.percent > MISSING && !r.depths.empty()) {
            out.error = format_text(msg::READINGS_BOTH, row.line);
            return out;
        }
        // The season's own rules for a reading come last, on the finished reading; an empty text
        // means it is accepted.
        const std::string refusal = reading_refusal(&season, r, today);
        if (!refusal.empty()) {
            out.error = format_text(msg::READINGS_REFUSED, row.line, refusal.c_str());
            return out;
        }
        read.emplace_back(r, row.line);
    }
    // Date order; of two rows of one date the later in the file wins.
    std::stable_sort(read.begin(), read.end(), [](const auto& a, const auto& b) {
        return a.first.date < b.first.date;
    });
    for (std::size_t i = 0; i < read.size(); ++i) {
        if (i + 1 < read.size() && read[i + 1].first.date == read[i].first.date) {
            ++out.duplicated;
            continue;
        }
        out.readings.push_back(read[i].first);
    }
    return out;
}

// A file that cannot be read is reported through the same error field as a bad table, so callers
// have one place to check.
ReadingsImport read_readings_csv(const char* path, const SeasonRecord& season, int32_t today) {
    std::string error;
    const std::string text = read_weather_file(path, &error);
    if (!error.empty()) {
        ReadingsImport out;
        out.error = error;
        return out;
    }
    return parse_readings_csv(text, season, today);
}

// Takes the first and last reading as the date range, which relies on the date order the parse
// leaves.
std::vector<std::string> readings_preview(const ReadingsImport& import,
                                          const SeasonRecord& season) {
    std::vector<std::string> lines;
    const auto& r = import.readings;
    if (r.empty())
        lines.push_back(msg::READINGS_NONE);
    else if (r.size() == 1)
        lines.push_back(format_text(msg::READINGS_ONE, iso_date(r.front().date).c_str()));
    else
        lines.push_back(format_text(msg::READINGS_MANY, static_cast<int>(r.size()),
                                    iso_date(r.front().date).c_str(),
                                    iso_date(r.back().date).c_str()));
    // Counts the dates that already hold a reading in the season as it stands, so the preview
    // belongs before apply_readings_import.
    int replaced = 0;
    for (const SoilReading& reading : r)
        replaced += reading_on(season_field(&season), reading.date) != nullptr;
    if (replaced) lines.push_back(format_text(msg::READINGS_REPLACED, replaced));
    if (import.out_of_year)
        lines.push_back(format_text(msg::IMPORT_SKIPPED_OUT_OF_YEAR, full_year(season.PYEAR),
                                    import.out_of_year));
    if (import.without_values)
        lines.push_back(format_text(msg::IMPORT_SKIPPED_NO_VALUES, import.without_values));
    if (import.duplicated) lines.push_back(format_text(msg::IMPORT_DUPLICATED, import.duplicated));
    lines.insert(lines.end(), import.notes.begin(), import.notes.end());
    lines.insert(lines.end(), import.columns.begin(), import.columns.end());
    if (!import.ignored.empty()) lines.push_back(ignored_columns_line(import.ignored));
    return lines;
}

int apply_readings_import(const ReadingsImport& import, SeasonRecord* season) {
    // A failed or empty import stops here, before the season's field is opened for editing and
    // before the season is marked as changed.
    if (import.readings.empty()) return 0;
    SeasonField* field = edit_field(season);
    for (const SoilReading& r : import.readings) put_reading(field, r);
    season->changed = 1;
    return static_cast<int>(import.readings.size());
}
