/*
 * Turns parsed CSV weather into days a season can hold, previews what they would change, and
 * writes them into its daily arrays. Text goes through read_weather_table, and the resulting days
 * are filtered by year, today's date and completeness, then converted to the season's rounding.
 * Preview and import both build a day's outcome with merged(), so the changes listed are the
 * values later written. Days are identified by day of year, which indexes the daily arrays
 * directly. The preview has to be made before the import is applied, because it compares against
 * what the season holds at that moment.
 */
#include "season/weather_import.h"

#include <charconv>
#include <cmath>

#include "io/common.h"
#include "season/calendar.h"
#include "season/messages.h"

namespace {

// The value as the season file keeps it: written with two decimals, read back.
float as_saved(double value) {
    // Going through text gives the float that reading two decimals gives: 0.254 becomes "0.25",
    // then 0.25f. Equal values then compare equal in merged() against committed().
    const std::string text = format_text("%.2f", value + 0.0); // -0 as 0
    float kept = 0.0f;
    std::from_chars(text.c_str(), text.c_str() + text.size(), kept);
    return kept;
}

// The nearest whole deg F, not the cut that Edit Day applies to what is typed:
// a file's 21.1 C is 69.98 F, which the file means as 70, and cutting would
// store a degree less than it said.
float temperature(double fahrenheit) {
    // NaN has to become MISSING here: NaN <= MISSING is false, so the low and high test in
    // parse_weather_csv would take an absent temperature as given.
    return std::isnan(fahrenheit) ? MISSING
                                  : whole_degrees_f(static_cast<float>(std::round(fahrenheit)));
}

// Rain, irrigation and solar share this: NaN becomes MISSING, which merged() reads as "not given",
// while a real 0 stays 0 and overwrites.
float amount(double value) {
    return std::isnan(value) ? MISSING : as_saved(value);
}

// The day goes through the two-digit-year date form; the month comes back counted from 0, hence
// the + 1.
std::string season_date(int year, int day_of_year_) {
    int16_t y, month_index, day;
    yyddd_to_date(make_yyddd(year % 100, day_of_year_), &y, &month_index, &day);
    return ymd_text(year, month_index + 1, day);
}

// Today in the same YYYYMMDD form as date_key, so that dates compare as plain integers. The month
// from get_today counts from 0.
int today_key() {
    Today now{};
    get_today(&now.year, &now.month, &now.day, &now.date);
    return date_key(full_year(now.year), now.month + 1, now.day);
}

// A day of the table in the season's units and rounding.
ImportedDay imported(const WeatherDay& day, int day_of_year_) {
    ImportedDay out{};
    out.day = day_of_year_;
    out.line = day.line;
    out.tmin = temperature(day.value[W_TMIN]);
    out.tmax = temperature(day.value[W_TMAX]);
    out.rain = amount(day.value[W_RAIN]);
    out.irr = amount(day.value[W_IRR]);
    out.solar = amount(day.value[W_SOLAR]);
    out.cover = day.cover;
    return out;
}

// The calendar helpers take a two-digit year and a month from 0: 2026-03-01 is passed as 26, 2, 1
// and gives day 60.
int day_of_year_of(const WeatherDay& day) {
    return day_of_year(date_to_yyddd(static_cast<int16_t>(day.year % 100),
                                     static_cast<int16_t>(day.month - 1),
                                     static_cast<int16_t>(day.day)));
}

// The committed values of a day, as the import leaves them.
struct DayValues {
    float tmin, tmax, rain, irr, solar;
    char cover;
    // Exact float comparison, member by member; it decides whether the preview lists a day as
    // changed.
    bool operator==(const DayValues&) const = default;
};

DayValues committed(const DailyBlock* d, int i) {
    return {d->TMIN[i], d->TMAX[i], d->RAIN[i], d->IRR[i], d->SOLRD[i], d->COVER[i]};
}

// What the day holds after the import: the file's values over the day's own,
// over an empty day's for a day without data.
DayValues merged(const DailyBlock* d, const ImportedDay& day) {
    // TMIN alone decides whether a day counts as entered. An entered day starts from its own
    // values, so a file with only rain leaves its temperatures alone; any other day starts with
    // zero rain and irrigation, whatever the arrays held.
    DayValues v = committed(d, day.day);
    if (!has_data(d->TMIN, day.day)) v = {MISSING, MISSING, 0.0f, 0.0f, MISSING, COVER_NONE};
    if (day.tmin > MISSING) v.tmin = day.tmin;
    if (day.tmax > MISSING) v.tmax = day.tmax;
    if (day.rain > MISSING) v.rain = day.rain;
    if (day.irr > MISSING) v.irr = day.irr;
    if (day.cover) {
        // Cover and solar are replaced as a pair: a cover code brings the file's solar value along
        // even when that is MISSING, so an old solar value never stays beside a new code.
        v.cover = day.cover;
        v.solar = day.solar;
    } else if (day.solar > MISSING) {
        // Solar without a code needs the code that marks the value as given by the user; the day's
        // former cover is overwritten.
        v.cover = COVER_USER_SOLAR;
        v.solar = day.solar;
    }
    return v;
}

// "N" lines and the first dates of a list of days of year.
void list_days(const char* format, const std::vector<int>& days, int year,
               std::vector<std::string>* lines) {
    if (days.empty()) return;
    constexpr std::size_t kListed = 4; // as many as a line of the dialog holds
    std::string dates;
    for (std::size_t i = 0; i < days.size() && i < kListed; ++i)
        dates += (i ? ", " : "") + season_date(year, days[i]);
    // Five days show four dates and then ", ...", while the count line still says 5.
    if (days.size() > kListed) dates += ", ...";
    // `format` must take exactly one int, the full count.
    lines->push_back(format_text(format, static_cast<int>(days.size())));
    lines->push_back(format_text(msg::IMPORT_DUPLICATED_DATES, dates.c_str()));
}

} // namespace

WeatherImport parse_weather_csv(const std::string& text, const SeasonRecord& season,
                                const WeatherCsvOptions& options) {
    WeatherImport result;
    WeatherCsvOptions read_options = options;
    const int today = today_key();
    // Replaces any `latest` from the caller, so an ambiguous date such as 01/05 is never settled
    // as a day after today.
    read_options.latest = today;
    WeatherTable table = read_weather_table(text, read_options, season.daily);
    result.error = table.error;
    // On failure only `error` is set; `days` stays empty.
    if (!result.error.empty()) return result;
    result.notes = std::move(table.notes);
    result.columns = std::move(table.columns);
    result.ignored = std::move(table.ignored);
    result.without_values = table.without_values;
    result.predicted = table.predicted;
    result.sites = std::move(table.sites);

    const int season_year = full_year(season.PYEAR);
    const DailyBlock* daily = season.daily;
    for (const WeatherDay& day : table.days) {
        // Tested before the future check, so a day of a later year is counted as skipped and does
        // not refuse the file.
        if (day.year != season_year) {
            ++result.out_of_year;
            continue;
        }
        const int key = date_key(day.year, day.month, day.day);
        // Today itself is accepted. One later day refuses the whole import, and the days gathered
        // so far are cleared so that none can be applied.
        if (key > today) {
            result.error = format_text(msg::IMPORT_FUTURE_DAY, day.line, date_text(key).c_str(),
                                       date_text(today).c_str()) +
                           table.header_named;
            result.days.clear();
            return result;
        }
        const ImportedDay one = imported(day, day_of_year_of(day));
        // A day not entered yet is observed only with the file's low and high.
        if (!has_data(daily->TMIN, one.day) && (one.tmin <= MISSING || one.tmax <= MISSING)) {
            // An entered day lacking a temperature is not stopped here, since merged() keeps the
            // one it has.
            result.without_low_high.push_back(one.day);
            continue;
        }
        result.days.push_back(one);
    }
    for (const WeatherDay& day : table.partial)
        if (day.year == season_year) result.partial.push_back(day_of_year_of(day));
    // Keys are YYYYMMDD: 20260315 / 10000 is 2026, / 100 % 100 is 3 (less 1 for the month index),
    // and % 100 is 15.
    for (const int key : table.duplicated)
        if (key / 10000 == season_year)
            result.duplicated.push_back(day_of_year(date_to_yyddd(
                static_cast<int16_t>(season_year % 100), static_cast<int16_t>(key / 100 % 100 - 1),
                static_cast<int16_t>(key % 100))));
    return result;
}

WeatherImport read_weather_csv(const char* path, const SeasonRecord& season,
                               const WeatherCsvOptions& options) {
    std::string error;
    const std::string text = read_weather_file(path, &error);
    if (!error.empty()) {
        WeatherImport result;
        result.error = error;
        return result;
    }
    return parse_weather_csv(text, season, options);
}

int entered_days_met(const WeatherImport& import, const SeasonRecord& season) {
    int count = 0;
    // has_data counts as 0 or 1. The count is the same whether the days will be kept or replaced.
    for (const ImportedDay& day : import.days) count += has_data(season.daily->TMIN, day.day);
    return count;
}

std::vector<std::string> import_preview(const WeatherImport& import, const SeasonRecord& season,
                                        bool keep_existing) {
    std::vector<std::string> lines;
    const int year = full_year(season.PYEAR);
    const int count = static_cast<int>(import.days.size());
    if (count == 0)
        lines.push_back(msg::IMPORT_NO_DAYS);
    else if (count == 1)
        lines.push_back(
            format_text(msg::IMPORT_ONE_DAY, season_date(year, import.days[0].day).c_str()));
    else
        lines.push_back(format_text(msg::IMPORT_DAYS, count,
                                    season_date(year, import.days.front().day).c_str(),
                                    season_date(year, import.days.back().day).c_str()));
    if (const int met = entered_days_met(import, season)) {
        lines.push_back(format_text(keep_existing ? msg::IMPORT_KEEPS : msg::IMPORT_REPLACES, met));
        std::vector<int> changed;
        // Entered days whose merged values equal the present ones are left out, so importing the
        // same file again lists no changes.
        for (const ImportedDay& day : import.days)
            if (has_data(season.daily->TMIN, day.day) &&
                !(merged(season.daily, day) == committed(season.daily, day.day)))
                changed.push_back(day.day);
        if (!keep_existing) list_days(msg::IMPORT_CHANGED, changed, year, &lines);
    }
    // Days before planting are only counted for the preview and are still imported; the planting
    // day itself is not counted.
    int before_planting = 0;
    for (const ImportedDay& day : import.days)
        before_planting += day.day < day_of_year(season.PDATE);
    if (before_planting)
        lines.push_back(format_text(msg::IMPORT_BEFORE_PLANTING,
                                    season_date(year, day_of_year(season.PDATE)).c_str(),
                                    before_planting));
    list_days(msg::IMPORT_NO_LOW_HIGH, import.without_low_high, year, &lines);
    list_days(msg::IMPORT_PARTIAL, import.partial, year, &lines);
    if (import.out_of_year)
        lines.push_back(format_text(msg::IMPORT_SKIPPED_OUT_OF_YEAR, year, import.out_of_year));
    if (import.without_values)
        lines.push_back(format_text(msg::IMPORT_SKIPPED_NO_VALUES, import.without_values));
    if (import.predicted)
        lines.push_back(format_text(msg::IMPORT_SKIPPED_PREDICTED, import.predicted));
    list_days(msg::IMPORT_DUPLICATED, import.duplicated, year, &lines);
    lines.insert(lines.end(), import.notes.begin(), import.notes.end());
    lines.insert(lines.end(), import.columns.begin(), import.columns.end());
    if (!import.ignored.empty()) lines.push_back(ignored_columns_line(import.ignored));
    return lines;
}

// A failed import has no days, so it writes nothing and returns 0.
int apply_weather_import(const WeatherImport& import, bool keep_existing, SeasonRecord* season) {
    DailyBlock* d = season->daily;
    int written = 0;
    for (const ImportedDay& day : import.days) {
        const int i = day.day;
        if (keep_existing && has_data(d->TMIN, i)) continue;
        // The full result is taken before the first write, because storing TMIN changes what
        // has_data says of this day.
        const DayValues v = merged(d, day);
        d->TMIN[i] = v.tmin;
        d->TMAX[i] = v.tmax;
        d->RAIN[i] = v.rain;
        d->IRR[i] = v.irr;
        d->SOLRD[i] = v.solar;
        d->COVER[i] = v.cover;
        ++written;
    }
    // Only ever set, never cleared, so earlier unsaved changes stay marked when nothing is
    // written.
    if (written) season->changed = 1;
    return written;
}
