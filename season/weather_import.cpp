#include "season/weather_import.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <map>
#include <string_view>

#include "io/common.h"
#include "io/textfile.h"
#include "season/calendar.h"
#include "season/messages.h"

namespace {

// --- columns ---

enum Role { DATE, TMIN, TMAX, RAIN, IRR, SOLAR, COVER, KIND, ROLE_COUNT };
enum class Unit { NONE, F, C, INCH, MM, MJ };

// The names a column is recognised by, normalised (see normalised()); the
// first is the one the preview and the messages use.
const std::vector<std::string> kRoleNames[ROLE_COUNT] = {
    {"date"},
    {"tmin", "t_min", "tn", "min_temp", "temp_min", "mintemp", "tempmin", "min_temperature",
     "temperature_min", "minimum_temperature", "low_temp"},
    {"tmax", "t_max", "tx", "max_temp", "temp_max", "maxtemp", "tempmax", "max_temperature",
     "temperature_max", "maximum_temperature", "high_temp"},
    {"rain", "rainfall", "precip", "precipitation", "prcp"},
    {"irr", "irrigation"},
    {"solar", "srad", "solar_radiation", "radiation"},
    {"cover", "cloud_cover"},
    {"kind"},
};

struct UnitName {
    const char* suffix;
    Unit unit;
};
constexpr UnitName kUnitNames[] = {
    {"f", Unit::F},
    {"degf", Unit::F},
    {"fahrenheit", Unit::F},
    {"c", Unit::C},
    {"degc", Unit::C},
    {"celsius", Unit::C},
    {"in", Unit::INCH},
    {"inch", Unit::INCH},
    {"inches", Unit::INCH},
    {"mm", Unit::MM},
    {"mj", Unit::MJ},
    {"mj_m2", Unit::MJ},
    {"mj_m2_day", Unit::MJ},
    {"mj_m2_d", Unit::MJ},
    // "MJ/m²/day" and "MJ m-2 day-1", the superscripts being no ASCII letters or digits
    {"mj_m_day", Unit::MJ},
    {"mj_m_2_day_1", Unit::MJ},
};

bool unit_fits(Role role, Unit unit) {
    switch (role) {
    case TMIN:
    case TMAX:
        return unit == Unit::NONE || unit == Unit::F || unit == Unit::C;
    case RAIN:
    case IRR:
        return unit == Unit::NONE || unit == Unit::INCH || unit == Unit::MM;
    case SOLAR:
        return unit == Unit::NONE || unit == Unit::MJ;
    default:
        return unit == Unit::NONE;
    }
}

const char* unit_text(Unit unit) {
    switch (unit) {
    case Unit::F:
        return ", deg F";
    case Unit::C:
        return ", deg C";
    case Unit::INCH:
        return ", inches";
    case Unit::MM:
        return ", mm";
    case Unit::MJ:
        return ", MJ/m2/day";
    default:
        return "";
    }
}

std::string lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// A field as a message quotes it: at most QUOTED_MOST bytes, cut before a
// UTF-8 sequence that would not fit and marked "...", so a huge bad field
// neither floods the terminal nor pushes the reason out of the dialog.
constexpr std::size_t QUOTED_MOST = 40;
std::string quoted(const std::string& field) {
    if (field.size() <= QUOTED_MOST) return field;
    std::size_t cut = QUOTED_MOST;
    while (cut > 0 && (static_cast<unsigned char>(field[cut]) & 0xC0) == 0x80) --cut;
    return field.substr(0, cut) + "...";
}

// Lower case with the degree sign dropped, and every run of other characters
// that are not ASCII letters or digits one "_", none at either end:
// "Tmin (°C)" is "tmin_c", "Rain [mm]" is "rain_mm".
std::string normalised(const std::string& header) {
    std::string out;
    for (std::size_t i = 0; i < header.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(header[i]);
        // U+00B0, the degree sign, and U+00BA, often typed for it.
        if (c == 0xC2 && i + 1 < header.size() &&
            (header[i + 1] == '\xB0' || header[i + 1] == '\xBA')) {
            ++i;
            continue;
        }
        if (c < 0x80 && std::isalnum(c))
            out += static_cast<char>(std::tolower(c));
        else if (!out.empty() && out.back() != '_')
            out += '_';
    }
    while (!out.empty() && out.back() == '_') out.pop_back();
    return out;
}

// The column a normalised name stands for: a recognised name alone or
// followed by "_" and a unit that fits it.
bool role_of(const std::string& name, Role* role, Unit* unit) {
    for (int r = 0; r < ROLE_COUNT; ++r) {
        for (const std::string& known : kRoleNames[r]) {
            if (name == known) {
                *role = static_cast<Role>(r);
                *unit = Unit::NONE;
                return true;
            }
            if (name.size() <= known.size() + 1 || name.compare(0, known.size(), known) != 0 ||
                name[known.size()] != '_')
                continue;
            const std::string suffix = name.substr(known.size() + 1);
            for (const UnitName& u : kUnitNames) {
                if (suffix == u.suffix && unit_fits(static_cast<Role>(r), u.unit)) {
                    *role = static_cast<Role>(r);
                    *unit = u.unit;
                    return true;
                }
            }
        }
    }
    return false;
}

struct Column {
    int index = -1; // field of the row; -1 = the file has none
    Unit unit = Unit::NONE;
};
using Columns = std::array<Column, ROLE_COUNT>;

// Columns of the explicit mapping "NAME=HEADER,...", then the others by their headers.
bool find_columns(const std::vector<std::string>& headers, const ImportOptions& options,
                  Columns* columns, WeatherImport* result) {
    std::vector<bool> taken(headers.size(), false);
    auto take = [&](Role role, Unit unit, std::size_t index) {
        Column& column = (*columns)[role];
        if (column.index >= 0) {
            result->error = format_text(msg::IMPORT_TWO_COLUMNS, kRoleNames[role][0].c_str(),
                                        headers[static_cast<std::size_t>(column.index)].c_str(),
                                        headers[index].c_str());
            return false;
        }
        column = {static_cast<int>(index), unit};
        taken[index] = true;
        return true;
    };

    std::size_t start = 0;
    while (start < options.columns.size()) {
        std::size_t end = options.columns.find(',', start);
        if (end == std::string::npos) end = options.columns.size();
        const std::string entry = options.columns.substr(start, end - start);
        start = end + 1;
        if (trimmed(entry).empty()) continue;
        const std::size_t equals = entry.find('=');
        Role role;
        Unit unit;
        const std::string header =
            equals == std::string::npos ? "" : trimmed(entry.substr(equals + 1));
        if (header.empty() || !role_of(normalised(entry.substr(0, equals)), &role, &unit) ||
            role == KIND) {
            result->error = format_text(msg::IMPORT_BAD_MAPPING, trimmed(entry).c_str());
            return false;
        }
        std::size_t index = 0;
        while (index < headers.size() && lower(trimmed(headers[index])) != lower(header)) ++index;
        if (index == headers.size()) {
            result->error = format_text(msg::IMPORT_MAPPED_HEADER_MISSING, header.c_str());
            return false;
        }
        if (taken[index]) {
            result->error = format_text(msg::IMPORT_MAPPED_TWICE, header.c_str());
            return false;
        }
        if (!take(role, unit, index)) return false;
    }

    std::array<bool, ROLE_COUNT> mapped{};
    for (int r = 0; r < ROLE_COUNT; ++r) mapped[r] = (*columns)[r].index >= 0;
    for (std::size_t i = 0; i < headers.size(); ++i) {
        if (taken[i]) continue;
        Role role;
        Unit unit;
        if (!role_of(normalised(headers[i]), &role, &unit) || mapped[role]) {
            if (!trimmed(headers[i]).empty()) result->ignored.push_back(trimmed(headers[i]));
            continue;
        }
        if (!take(role, unit, i)) return false;
    }

    if ((*columns)[DATE].index < 0) {
        result->error = msg::IMPORT_NO_DATE_COLUMN;
        return false;
    }
    bool any_value = false;
    for (Role r : {TMIN, TMAX, RAIN, IRR, SOLAR, COVER}) any_value |= (*columns)[r].index >= 0;
    if (!any_value) {
        result->error = msg::IMPORT_NO_VALUE_COLUMN;
        return false;
    }

    const bool metric = options.units == ImportUnits::METRIC;
    for (int r = 0; r < ROLE_COUNT; ++r) {
        Column& column = (*columns)[r];
        if (column.index < 0) continue;
        if (column.unit == Unit::NONE) {
            if (r == TMIN || r == TMAX) column.unit = metric ? Unit::C : Unit::F;
            if (r == RAIN || r == IRR) column.unit = metric ? Unit::MM : Unit::INCH;
            if (r == SOLAR) column.unit = Unit::MJ;
        }
        result->columns.push_back(
            format_text(msg::IMPORT_COLUMN, kRoleNames[r][0].c_str(),
                        trimmed(headers[static_cast<std::size_t>(column.index)]).c_str(),
                        unit_text(column.unit)));
    }
    return true;
}

// --- records ---

struct Record {
    int line; // line of the file the record starts on
    std::vector<std::string> fields;
};

// The separator the header row uses most: ',', ';' or a tab (',' when none).
char separator_of(std::string_view text) {
    int counts[3] = {0, 0, 0};
    const char candidates[3] = {',', ';', '\t'};
    bool quoted = false;
    for (char c : text) {
        if (c == '\n' || c == '\r') break;
        if (c == '"') quoted = !quoted;
        for (int i = 0; i < 3; ++i)
            if (!quoted && c == candidates[i]) ++counts[i];
    }
    int best = 0;
    for (int i = 1; i < 3; ++i)
        if (counts[i] > counts[best]) best = i;
    return candidates[best];
}

// The records of the text one at a time, so that a large file is never held
// twice. A field in double quotes may hold the separator, line ends and ""
// for a quote; blanks around it are dropped. CR LF, LF and a lone CR end a
// record.
class RecordReader {
  public:
    RecordReader(std::string_view text, char separator) : text_(text), separator_(separator) {}

    // The next record; false at the end of the text, or with *error set when
    // the record cannot be read.
    bool next(Record* record, std::string* error) {
        const std::size_t n = text_.size();
        if (i_ >= n) return false;
        record->line = line_;
        record->fields.clear();
        for (;;) {
            std::string field;
            if (!read_field(&field, record->line, error)) return false;
            record->fields.push_back(std::move(field));
            if (i_ < n && text_[i_] == separator_) {
                ++i_;
                continue;
            }
            break;
        }
        if (i_ < n && text_[i_] == '\r') ++i_;
        if (i_ < n && text_[i_] == '\n') ++i_;
        ++line_;
        return true;
    }

  private:
    bool blank_at(std::size_t at) const {
        return at < text_.size() && (text_[at] == ' ' || text_[at] == '\t') &&
               text_[at] != separator_;
    }
    bool field_ends_at(std::size_t at) const {
        return at >= text_.size() || text_[at] == separator_ || text_[at] == '\n' ||
               text_[at] == '\r';
    }

    bool read_field(std::string* field, int record_line, std::string* error) {
        const std::size_t n = text_.size();
        std::size_t j = i_;
        while (blank_at(j)) ++j;
        if (j >= n || text_[j] != '"') {
            while (!field_ends_at(i_)) *field += text_[i_++];
            return true;
        }
        i_ = j + 1;
        for (;;) {
            if (i_ >= n) {
                *error = format_text(msg::IMPORT_UNCLOSED_QUOTE, record_line);
                return false;
            }
            if (text_[i_] == '"') {
                if (i_ + 1 < n && text_[i_ + 1] == '"') {
                    *field += '"';
                    i_ += 2;
                    continue;
                }
                ++i_;
                break;
            }
            if (text_[i_] == '\n' || (text_[i_] == '\r' && (i_ + 1 >= n || text_[i_ + 1] != '\n')))
                ++line_;
            *field += text_[i_++];
        }
        while (blank_at(i_)) ++i_;
        if (!field_ends_at(i_)) {
            *error = format_text(msg::IMPORT_TEXT_AFTER_QUOTE, line_);
            return false;
        }
        return true;
    }

    std::string_view text_;
    char separator_;
    std::size_t i_ = 0; // next character
    int line_ = 1;      // line of text_[i_]
};

bool blank(const Record& record) {
    for (const std::string& field : record.fields)
        if (!trimmed(field).empty()) return false;
    return true;
}

// --- values ---

bool missing_marker(const std::string& field) {
    const std::string text = lower(field);
    return text.empty() || text == "na" || text == "n/a" || text == "-" || text == "m";
}

// A finite decimal number, the whole field; with `decimal_comma` a ',' may
// stand for the point.
bool parse_number(std::string text, bool decimal_comma, double* value) {
    if (decimal_comma && text.find('.') == std::string::npos) {
        const std::size_t comma = text.find(',');
        if (comma != std::string::npos) text[comma] = '.';
    }
    const char* first = text.c_str();
    const char* last = first + text.size();
    if (first != last && *first == '+' && ++first != last && *first == '-') return false;
    const auto [end, ec] = std::from_chars(first, last, *value);
    return ec == std::errc() && end == last && std::isfinite(*value);
}

// The value as the season file keeps it: written with two decimals, read back.
float as_saved(double value) {
    const std::string text = format_text("%.2f", value + 0.0); // -0 as 0
    float kept = 0.0f;
    std::from_chars(text.c_str(), text.c_str() + text.size(), kept);
    return kept;
}

constexpr double kMinTempF = -90.0, kMaxTempF = 150.0;
constexpr double kMaxWaterInches = 99.99; // the season file's field
constexpr double kMaxSolarMJ = 99.99;
constexpr double kMillimetresPerCm = 10.0;

// Day, month and year of "YYYY-MM-DD", "YYYY/MM/DD", "M/D/YYYY" or
// "D.M.YYYY" (one or two digits for month and day), checked against the
// program's calendar.
bool parse_date(const std::string& text, int* year, int* month, int* day) {
    int parts[3] = {0, 0, 0}, digits[3] = {0, 0, 0};
    char separators[2] = {0, 0};
    int part = 0;
    for (char c : text) {
        if (std::isdigit(static_cast<unsigned char>(c))) {
            if (++digits[part] > 4) return false;
            parts[part] = parts[part] * 10 + (c - '0');
        } else if ((c == '-' || c == '/' || c == '.') && part < 2 && digits[part] > 0) {
            separators[part++] = c;
        } else {
            return false;
        }
    }
    if (part != 2 || digits[2] == 0 || separators[0] != separators[1]) return false;
    if (digits[0] == 4 && digits[1] <= 2 && digits[2] <= 2 && separators[0] != '.') {
        *year = parts[0];
        *month = parts[1];
        *day = parts[2];
    } else if (separators[0] == '/' && digits[0] <= 2 && digits[1] <= 2 && digits[2] == 4) {
        *month = parts[0];
        *day = parts[1];
        *year = parts[2];
    } else if (separators[0] == '.' && digits[0] <= 2 && digits[1] <= 2 && digits[2] == 4) {
        *day = parts[0];
        *month = parts[1];
        *year = parts[2];
    } else {
        return false;
    }
    return *month >= 1 && *month <= 12 && *day >= 1 && *day <= days_in_month(*year, *month - 1);
}

bool entered(const DailyBlock* daily, int day) {
    return daily->TMIN[day] > MISSING || daily->TMAX[day] > MISSING;
}

// The values of one row by their columns, in the units the season keeps.
struct RowReader {
    const Columns& columns;
    bool decimal_comma;
    std::string* error;

    const std::string* field(const Record& record, Role role) const {
        const int index = columns[role].index;
        if (index < 0) return nullptr;
        return &record.fields[static_cast<std::size_t>(index)];
    }

    // A value column into the day's unit; false (with the message) when the
    // field is neither a number in range nor missing.
    bool value(const Record& record, Role role, float* out) const {
        *out = MISSING;
        const std::string* raw = field(record, role);
        if (!raw) return true;
        const std::string text = trimmed(*raw);
        if (missing_marker(text)) return true;
        double v = 0.0;
        const char* name = kRoleNames[role][0].c_str();
        // "T", a trace of rain as weather services write it, is less than the
        // hundredth of an inch the season keeps.
        const bool trace = (role == RAIN || role == IRR) && lower(text) == "t";
        if (!trace && !parse_number(text, decimal_comma, &v)) {
            *error = format_text(msg::IMPORT_BAD_NUMBER, record.line, name, quoted(text).c_str());
            return false;
        }
        const char* range = nullptr;
        switch (columns[role].unit) {
        case Unit::C:
            v = v * 9.0 / 5.0 + 32.0;
            [[fallthrough]];
        case Unit::F:
            if (v < kMinTempF || v > kMaxTempF) range = "-90 to 150 deg F";
            *out = whole_degrees_f(static_cast<float>(v));
            break;
        case Unit::MM:
            v = v / kMillimetresPerCm / CM_PER_INCH;
            [[fallthrough]];
        case Unit::INCH:
            if (v < 0.0 || v > kMaxWaterInches) range = "0 to 99.99 inches";
            *out = as_saved(v);
            break;
        default:
            if (v < 0.0 || v > kMaxSolarMJ) range = "0 to 99.99 MJ/m2/day";
            *out = as_saved(v);
            break;
        }
        if (range) {
            *error = format_text(msg::IMPORT_OUT_OF_RANGE, record.line, name, text.c_str(), range);
            return false;
        }
        return true;
    }

    bool cover(const Record& record, char* out) const {
        *out = '\0';
        const std::string* raw = field(record, COVER);
        if (!raw) return true;
        const std::string text = trimmed(*raw);
        if (missing_marker(text)) return true;
        const char code = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
        if (text.size() != 1 || !std::strchr("SPLCVIU", code)) {
            *error = format_text(msg::IMPORT_BAD_COVER, record.line, quoted(text).c_str());
            return false;
        }
        *out = code;
        return true;
    }
};

} // namespace

WeatherImport parse_weather_csv(const std::string& contents, const SeasonRecord& season,
                                const ImportOptions& options) {
    WeatherImport result;
    std::string_view text = contents;
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    const char separator = separator_of(text);
    RecordReader records(text, separator);
    Record header;
    bool found = false;
    while (!found && records.next(&header, &result.error)) found = !blank(header);
    if (!result.error.empty()) return result;
    if (!found) {
        result.error = msg::IMPORT_EMPTY;
        return result;
    }
    // A separator after the last header leaves empty headers, rows may or may not repeat it.
    std::vector<std::string> headers = header.fields;
    while (headers.size() > 1 && trimmed(headers.back()).empty()) headers.pop_back();
    Columns columns;
    if (!find_columns(headers, options, &columns, &result)) return result;

    const RowReader reader{columns, separator == ';', &result.error};
    const int season_year = full_year(season.PYEAR);
    const DailyBlock* daily = season.daily;
    std::map<int, ImportedDay> days;
    Record record;
    while (records.next(&record, &result.error)) {
        if (blank(record)) continue;
        // A separator after the last field leaves empty fields beyond the header.
        while (record.fields.size() > headers.size() && trimmed(record.fields.back()).empty())
            record.fields.pop_back();
        if (record.fields.size() != headers.size()) {
            result.error = format_text(msg::IMPORT_FIELD_COUNT, record.line,
                                       static_cast<int>(record.fields.size()),
                                       static_cast<int>(headers.size()));
            return result;
        }
        if (const std::string* kind = reader.field(record, KIND)) {
            const std::string k = lower(trimmed(*kind));
            if (k == "predicted") {
                ++result.predicted;
                continue;
            }
            if (k != "observed") {
                result.error =
                    format_text(msg::IMPORT_BAD_KIND, record.line, quoted(trimmed(*kind)).c_str());
                return result;
            }
        }
        const std::string date = trimmed(*reader.field(record, DATE));
        int year = 0, month = 0, day = 0;
        if (!parse_date(date, &year, &month, &day)) {
            result.error = format_text(msg::IMPORT_BAD_DATE, record.line, quoted(date).c_str());
            return result;
        }
        if (year != season_year) {
            ++result.out_of_year;
            continue;
        }
        ImportedDay imported{};
        imported.day =
            day_of_year(date_to_yyddd(static_cast<int16_t>(year % 100),
                                      static_cast<int16_t>(month - 1), static_cast<int16_t>(day)));
        imported.line = record.line;
        if (!reader.value(record, TMIN, &imported.tmin) ||
            !reader.value(record, TMAX, &imported.tmax) ||
            !reader.value(record, RAIN, &imported.rain) ||
            !reader.value(record, IRR, &imported.irr) ||
            !reader.value(record, SOLAR, &imported.solar) || !reader.cover(record, &imported.cover))
            return result;
        if (imported.tmin <= MISSING && imported.tmax <= MISSING && imported.rain <= MISSING &&
            imported.irr <= MISSING && imported.solar <= MISSING && !imported.cover) {
            ++result.without_values;
            continue;
        }
        if (imported.cover == COVER_USER_SOLAR && imported.solar <= MISSING) {
            result.error = format_text(msg::IMPORT_COVER_WITHOUT_SOLAR, record.line);
            return result;
        }
        if (!entered(daily, imported.day) &&
            ((imported.tmin <= MISSING && !(daily->NTMIN[imported.day] > MISSING)) ||
             (imported.tmax <= MISSING && !(daily->NTMAX[imported.day] > MISSING)))) {
            result.error = format_text(msg::IMPORT_NO_TEMPERATURE, record.line);
            return result;
        }
        const auto [slot, added] = days.insert_or_assign(imported.day, imported);
        if (!added && (result.duplicated.empty() || result.duplicated.back() != imported.day))
            result.duplicated.push_back(imported.day);
    }
    if (!result.error.empty()) return result; // a record that could not be split
    for (const auto& [day, imported] : days) result.days.push_back(imported);
    std::sort(result.duplicated.begin(), result.duplicated.end());
    result.duplicated.erase(std::unique(result.duplicated.begin(), result.duplicated.end()),
                            result.duplicated.end());
    return result;
}

WeatherImport read_weather_csv(const char* path, const SeasonRecord& season,
                               const ImportOptions& options) {
    WeatherImport result;
    std::string reason;
    const int fd = open_regular_for_reading(path, &reason);
    if (fd < 0) {
        result.error = format_text(msg::CANNOT_OPEN_FILE, path, reason.c_str());
        return result;
    }
    std::string text;
    char block[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(fd, block, sizeof block);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            result.error = format_text(msg::READ_PROBLEM, path, std::strerror(errno));
            break;
        }
        if (n == 0) break;
        // A spreadsheet's "Unicode" text is UTF-16, which says so in its first two bytes.
        if (text.empty() && n >= 2 &&
            ((block[0] == '\xFF' && block[1] == '\xFE') ||
             (block[0] == '\xFE' && block[1] == '\xFF'))) {
            result.error = format_text(msg::IMPORT_UTF16, path);
            break;
        }
        if (std::memchr(block, '\0', static_cast<std::size_t>(n))) {
            result.error = format_text(msg::READ_PROBLEM, path, msg::NOT_TEXT);
            break;
        }
        text.append(block, static_cast<std::size_t>(n));
        if (text.size() > IMPORT_MAX_BYTES) {
            result.error = format_text(msg::IMPORT_TOO_LARGE, path, IMPORT_MAX_BYTES);
            break;
        }
    }
    ::close(fd);
    if (!result.error.empty()) return result;
    return parse_weather_csv(text, season, options);
}

int entered_days_met(const WeatherImport& import, const SeasonRecord& season) {
    int count = 0;
    for (const ImportedDay& day : import.days) count += entered(season.daily, day.day);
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
            format_text(msg::IMPORT_ONE_DAY, iso_date(make_yyddd(season.PYEAR, import.days[0].day)).c_str()));
    else
        lines.push_back(format_text(msg::IMPORT_DAYS, count,
                                    iso_date(make_yyddd(season.PYEAR, import.days.front().day)).c_str(),
                                    iso_date(make_yyddd(season.PYEAR, import.days.back().day)).c_str()));
    if (const int met = entered_days_met(import, season))
        lines.push_back(format_text(keep_existing ? msg::IMPORT_KEEPS : msg::IMPORT_REPLACES, met));
    int before_planting = 0;
    for (const ImportedDay& day : import.days)
        before_planting += day.day < day_of_year(season.PDATE);
    if (before_planting)
        lines.push_back(format_text(msg::IMPORT_BEFORE_PLANTING,
                                    iso_date(make_yyddd(season.PYEAR, day_of_year(season.PDATE))).c_str(),
                                    before_planting));
    if (import.out_of_year)
        lines.push_back(format_text(msg::IMPORT_SKIPPED_OUT_OF_YEAR, year, import.out_of_year));
    if (import.without_values)
        lines.push_back(format_text(msg::IMPORT_SKIPPED_NO_VALUES, import.without_values));
    if (import.predicted)
        lines.push_back(format_text(msg::IMPORT_SKIPPED_PREDICTED, import.predicted));
    if (!import.duplicated.empty()) {
        constexpr std::size_t kListed = 4; // as many as a line of the dialog holds
        std::string dates;
        for (std::size_t i = 0; i < import.duplicated.size() && i < kListed; ++i)
            dates += (i ? ", " : "") + iso_date(make_yyddd(season.PYEAR, import.duplicated[i]));
        if (import.duplicated.size() > kListed) dates += ", ...";
        lines.push_back(
            format_text(msg::IMPORT_DUPLICATED, static_cast<int>(import.duplicated.size())));
        lines.push_back(format_text(msg::IMPORT_DUPLICATED_DATES, dates.c_str()));
    }
    lines.insert(lines.end(), import.columns.begin(), import.columns.end());
    if (!import.ignored.empty()) {
        std::string ignored;
        for (const std::string& header : import.ignored)
            ignored += (ignored.empty() ? "\"" : ", \"") + header + "\"";
        lines.push_back(format_text(msg::IMPORT_IGNORED, ignored.c_str()));
    }
    return lines;
}

int apply_weather_import(const WeatherImport& import, bool keep_existing, SeasonRecord* season) {
    DailyBlock* d = season->daily;
    int written = 0;
    for (const ImportedDay& day : import.days) {
        const int i = day.day;
        const bool had_data = entered(d, i);
        if (keep_existing && had_data) continue;
        if (!had_data) {
            d->TMIN[i] = d->NTMIN[i];
            d->TMAX[i] = d->NTMAX[i];
            d->RAIN[i] = 0.0f;
            d->IRR[i] = 0.0f;
            d->COVER[i] = COVER_NONE;
            d->SOLRD[i] = MISSING;
        }
        if (day.tmin > MISSING) d->TMIN[i] = day.tmin;
        if (day.tmax > MISSING) d->TMAX[i] = day.tmax;
        if (day.rain > MISSING) d->RAIN[i] = day.rain;
        if (day.irr > MISSING) d->IRR[i] = day.irr;
        if (day.cover) {
            d->COVER[i] = day.cover;
            d->SOLRD[i] = day.solar;
        } else if (day.solar > MISSING) {
            d->COVER[i] = COVER_USER_SOLAR;
            d->SOLRD[i] = day.solar;
        }
        ++written;
    }
    if (written) season->changed = 1;
    return written;
}
