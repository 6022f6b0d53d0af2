#include "season/weather_csv.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <map>
#include <set>
#include <string_view>

#include "io/common.h"
#include "io/textfile.h"
#include "io/utf8.h"
#include "season/calendar.h"
#include "season/messages.h"
#include "season/units.h"

namespace {

constexpr double NOT_GIVEN = std::numeric_limits<double>::quiet_NaN();

bool given(double value) {
    return !std::isnan(value);
}

std::string trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// --- columns ---

enum Role { DATE, TIME, TMIN, TMAX, TEMP, RAIN, IRR, SOLAR, COVER, KIND, SITE, ROLE_COUNT };
enum class Unit { NONE, F, C, INCH, MM, MJ, W_M2, KW_M2, LANGLEY };

// The name of each role in the mapping, the preview and the messages.
const char* const kRoleName[ROLE_COUNT] = {"date", "time", "tmin",  "tmax",  "temp",
                                           "rain", "irr",  "solar", "cover", "kind", "site"};

struct UnitName {
    const char* name; // normalised, see normalised()
    Unit unit;
};
// Longest first where one ends another, so that "mj_m2_day" is not read as "day".
constexpr UnitName kUnitNames[] = {
    {"mj_m_2_day_1", Unit::MJ}, {"mj_m2_day", Unit::MJ},
    {"mj_m2_d", Unit::MJ},      {"mj_m_day", Unit::MJ},
    {"mj_m2", Unit::MJ},        {"mj_m", Unit::MJ},
    {"mj", Unit::MJ},           {"kw_m2", Unit::KW_M2},
    {"kw_m", Unit::KW_M2},      {"w_sq_m", Unit::W_M2},
    {"w_m_2", Unit::W_M2},      {"w_m2", Unit::W_M2},
    {"w_m", Unit::W_M2},        {"wm2", Unit::W_M2},
    {"ly_day", Unit::LANGLEY},  {"langleys", Unit::LANGLEY},
    {"langley", Unit::LANGLEY}, {"ly", Unit::LANGLEY},
    {"deg_f", Unit::F},         {"degf", Unit::F},
    {"fahrenheit", Unit::F},    {"f", Unit::F},
    {"deg_c", Unit::C},         {"degc", Unit::C},
    {"celsius", Unit::C},       {"c", Unit::C},
    {"inches", Unit::INCH},     {"inch", Unit::INCH},
    {"in", Unit::INCH},         {"mm", Unit::MM},
};

bool unit_fits(Role role, Unit unit) {
    switch (role) {
    case TMIN:
    case TMAX:
    case TEMP:
        return unit == Unit::NONE || unit == Unit::F || unit == Unit::C;
    case RAIN:
    case IRR:
        return unit == Unit::NONE || unit == Unit::INCH || unit == Unit::MM;
    case SOLAR:
        return unit == Unit::NONE || unit == Unit::MJ || unit == Unit::W_M2 ||
               unit == Unit::KW_M2 || unit == Unit::LANGLEY;
    default:
        return unit == Unit::NONE;
    }
}

const char* unit_text(Unit unit) {
    switch (unit) {
    case Unit::F:
        return "deg F";
    case Unit::C:
        return "deg C";
    case Unit::INCH:
        return "inches";
    case Unit::MM:
        return "mm";
    case Unit::MJ:
        return "MJ/m2/day";
    case Unit::W_M2:
        return "W/m2, the day's mean";
    case Unit::KW_M2:
        return "kW/m2, the day's mean";
    case Unit::LANGLEY:
        return "Langleys/day";
    default:
        return "";
    }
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

bool ends_with(const std::string& text, const std::string& end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// A header's name and unit: trailing units and totals ("_mm", "_tot",
// "_sum") come off the normalised header, "rain_mm_tot" is "rain" in mm.
struct HeaderName {
    std::vector<std::string> words; // the name's words
    Unit unit = Unit::NONE;
};

HeaderName parse_header(const std::string& header) {
    std::string name = normalised(header);
    HeaderName out;
    for (bool stripped = true; stripped && !name.empty();) {
        stripped = false;
        for (const char* total : {"tot", "total", "sum"}) {
            if (name != total && ends_with(name, std::string("_") + total)) {
                name.resize(name.size() - std::strlen(total) - 1);
                stripped = true;
            }
        }
        if (out.unit != Unit::NONE) continue;
        for (const UnitName& u : kUnitNames) {
            const std::string suffix = std::string("_") + u.name;
            if (ends_with(name, suffix) || name == u.name) {
                out.unit = u.unit;
                name.resize(name == u.name ? 0 : name.size() - suffix.size());
                stripped = true;
                break;
            }
        }
    }
    std::size_t start = 0;
    while (start < name.size()) {
        std::size_t end = name.find('_', start);
        if (end == std::string::npos) end = name.size();
        out.words.push_back(name.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

bool has_word(const std::vector<std::string>& words, std::initializer_list<const char*> set) {
    for (const std::string& word : words)
        for (const char* w : set)
            if (word == w) return true;
    return false;
}

bool only_words(const std::vector<std::string>& words, std::initializer_list<const char*> set) {
    for (const std::string& word : words)
        if (!has_word({word}, set)) return false;
    return !words.empty();
}

// What a header names, by its words. A terse name ("tx", "tn", "rr") gives
// way to a spelt-out one of the same quantity.
struct Recognised {
    Role role = ROLE_COUNT; // ROLE_COUNT: none
    Unit unit = Unit::NONE;
    bool terse = false;
    bool fallback_date = false; // "time" or "day": the date only where no column is headed date
};

Recognised recognise(const std::string& header) {
    const HeaderName h = parse_header(header);
    const std::vector<std::string>& w = h.words;
    Recognised r;
    r.unit = h.unit;
    auto is = [&](Role role, bool terse = false) {
        r.role = role;
        r.terse = terse;
        return r;
    };
    const std::string joined = normalised(header);
    if (w.empty()) return r;
    if (only_words(w, {"date", "datetime", "timestamp", "time", "local", "utc", "lst", "gmt", "obs",
                       "yyyy", "yy", "mm", "dd", "m", "d"}) &&
        has_word(w, {"date", "datetime", "timestamp"}))
        return is(DATE);
    if (w.size() == 1 && (w[0] == "time" || w[0] == "day" || w[0] == "valid")) {
        r.fallback_date = true;
        return is(w[0] == "time" ? TIME : DATE);
    }
    if (only_words(w, {"time", "hour", "of", "day", "hhmm", "obs", "local", "utc", "gmt", "lst",
                       "pst", "pdt", "mst", "mdt", "cst", "cdt", "est", "edt"}) &&
        has_word(w, {"time", "hour"}))
        return is(TIME);
    if (joined == "kind") return is(KIND);
    // The station the rows come from, by its name in the weather file.
    if (joined == "site" || joined == "station" || joined == "site_name" ||
        joined == "station_name")
        return is(SITE);
    // A percentage of the sky is no cover code.
    if ((joined == "cover" || joined == "cloud_cover") && header.find('%') == std::string::npos)
        return is(COVER);
    if (only_words(w, {"irr", "irrigation", "irrig", "applied"})) return is(IRR);
    if (w.size() == 1 && (w[0] == "tx" || w[0] == "tn" || w[0] == "rr")) {
        r.terse = true;
        r.role = w[0] == "tx" ? TMAX : w[0] == "tn" ? TMIN : RAIN;
        return r;
    }
    // A logger's mean flux ("SlrkW_Avg", "SlrW_Avg") gives way to its daily total.
    if (!w.empty() && (w[0] == "slrkw" || w[0] == "slrw") &&
        only_words(w, {"slrkw", "slrw", "avg"})) {
        if (r.unit == Unit::NONE) r.unit = w[0] == "slrkw" ? Unit::KW_M2 : Unit::W_M2;
        return is(SOLAR, true);
    }

    // Temperatures: a word of temperature, and one of high or low or none.
    const bool excluded = has_word(
        w, {"dew",    "dewpoint",  "dewpt",  "soil",     "wet",     "bulb",  "heat",   "index",
            "chill",  "feels",     "feel",   "apparent", "water",   "in",    "inside", "indoor",
            "panel",  "ptemp",     "batt",   "battery",  "surface", "leaf",  "grass",  "logger",
            "normal", "departure", "record", "climo",    "range",   "change"});
    const bool high = has_word(w, {"max", "maximum", "hi", "high", "highest"});
    const bool low = has_word(w, {"min", "minimum", "lo", "low", "lowest"});
    const bool temperature = has_word(w, {"temp", "temperature", "t", "airtc", "airtf", "airtemp"});
    // A logger's "AirTC" is in deg C, "AirTF" in deg F.
    if (r.unit == Unit::NONE && has_word(w, {"airtc"})) r.unit = Unit::C;
    if (r.unit == Unit::NONE && has_word(w, {"airtf"})) r.unit = Unit::F;
    const bool degrees = h.unit == Unit::F || h.unit == Unit::C;
    if (!excluded && !(high && low)) {
        if (has_word(w, {"tmax", "maxtemp", "tempmax", "hitemp", "hightemp"})) return is(TMAX);
        if (has_word(w, {"tmin", "mintemp", "tempmin", "lotemp", "lowtemp"})) return is(TMIN);
        // "High (F)": a bare high or low is a temperature when its unit says so.
        if (temperature || (degrees && w.size() == 1)) {
            if (high) return is(TMAX);
            if (low) return is(TMIN);
            // A lone "t" says too little to be the temperature.
            if (temperature && !(w.size() == 1 && w[0] == "t")) return is(TEMP);
        }
    }
    const bool extreme = high || low ||
                         has_word(w, {"rate", "intensity", "probability", "prob", "chance", "hours",
                                      "hour", "duration", "days", "snow", "snowfall", "normal",
                                      "departure", "climo", "record"});
    if (!extreme && has_word(w, {"rain", "rainfall", "precip", "precipitation", "prcp", "pcpn"}))
        return is(RAIN);
    if (!extreme &&
        !has_word(w, {"energy", "uv", "net", "longwave", "diffuse", "direct", "dose", "clear",
                      "extraterrestrial", "potential", "par"}) &&
        has_word(w, {"solar", "sol", "srad", "radiation", "shortwave", "slrmj", "insolation"})) {
        if (has_word(w, {"slrmj"}) && r.unit == Unit::NONE) r.unit = Unit::MJ;
        return is(SOLAR);
    }
    return r;
}

struct Column {
    int index = -1;         // field of the row; -1 = the file has none
    Unit unit = Unit::NONE; // after find_columns, the unit it is read in
    bool stated = false;    // the unit came from the header, the mapping or an option
};
using Columns = std::array<Column, ROLE_COUNT>;

// One entry of the mapping: the role, its unit, and the header named.
struct MappingEntry {
    std::string text; // as given, for the messages
    Role role = ROLE_COUNT;
    Unit unit = Unit::NONE;
    std::string header; // the header's text; empty with a position
    int position = 0;   // 1-based field of the header row; 0 = by header
};

// The entries of "NAME=HEADER,...": HEADER may be "quoted, with commas" or #N.
bool parse_mapping(const std::string& text, std::vector<MappingEntry>* entries,
                   std::string* error) {
    std::size_t i = 0;
    while (i < text.size()) {
        MappingEntry entry;
        std::size_t start = i;
        std::string name, header;
        while (i < text.size() && text[i] != '=' && text[i] != ',') name += text[i++];
        bool quoted_header = false;
        if (i < text.size() && text[i] == '=') {
            ++i;
            while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
            if (i < text.size() && text[i] == '"') {
                quoted_header = true;
                for (++i; i < text.size(); ++i) {
                    if (text[i] == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                        header += '"';
                        ++i;
                    } else if (text[i] == '"') {
                        break;
                    } else {
                        header += text[i];
                    }
                }
                if (i >= text.size()) {
                    *error =
                        format_text(msg::IMPORT_BAD_MAPPING, trimmed(text.substr(start)).c_str());
                    return false;
                }
                ++i;
                while (i < text.size() && text[i] != ',') {
                    if (text[i] != ' ' && text[i] != '\t') {
                        *error = format_text(msg::IMPORT_BAD_MAPPING,
                                             trimmed(text.substr(start)).c_str());
                        return false;
                    }
                    ++i;
                }
            } else {
                while (i < text.size() && text[i] != ',') header += text[i++];
            }
        }
        entry.text = trimmed(text.substr(start, i - start));
        if (i < text.size()) ++i; // the comma
        if (entry.text.empty()) continue;
        if (!quoted_header) header = trimmed(header);
        const HeaderName n = parse_header(name);
        for (int r = 0; r < ROLE_COUNT; ++r)
            if (n.words.size() == 1 && n.words[0] == kRoleName[r])
                entry.role = static_cast<Role>(r);
        if (header.empty() || entry.role == ROLE_COUNT || entry.role == KIND ||
            !unit_fits(entry.role, n.unit)) {
            *error = format_text(msg::IMPORT_BAD_MAPPING, entry.text.c_str());
            return false;
        }
        entry.unit = n.unit;
        int position = 0;
        if (!quoted_header && header[0] == '#' && header.size() > 1 && header.size() < 6 &&
            std::all_of(header.begin() + 1, header.end(),
                        [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
            position = std::stoi(header.substr(1));
        if (position > 0)
            entry.position = position;
        else
            entry.header = header;
        entries->push_back(entry);
    }
    return true;
}

bool same_header(const std::string& a, const std::string& b) {
    return lower(trimmed(a)) == lower(trimmed(b));
}

// The columns of the mapping, then the others by their headers; `units` are
// the units of the unit lines below the header, by field.
struct ColumnFinder {
    const std::vector<std::string>& headers;
    const std::vector<Unit>& units;
    const WeatherCsvOptions& options;
    WeatherTable* result;
    Columns columns;
    std::vector<bool> taken = std::vector<bool>(headers.size(), false);
    std::string two_temperatures = {}; // two columns of temperature alone: why they cannot be read

    std::string header(int index) const {
        return trimmed(headers[static_cast<std::size_t>(index)]);
    }

    Unit header_unit(std::size_t index) const {
        const Unit unit = parse_header(headers[index]).unit;
        return unit != Unit::NONE ? unit : units[index];
    }

    bool map(const std::vector<MappingEntry>& entries) {
        for (const MappingEntry& entry : entries) {
            std::size_t index = headers.size();
            if (entry.position > 0) {
                if (static_cast<std::size_t>(entry.position) > headers.size()) {
                    result->error = format_text(msg::IMPORT_MAPPED_POSITION_MISSING, entry.position,
                                                static_cast<int>(headers.size()));
                    return false;
                }
                index = static_cast<std::size_t>(entry.position - 1);
            } else {
                std::vector<std::size_t> found;
                for (std::size_t i = 0; i < headers.size(); ++i)
                    if (same_header(headers[i], entry.header)) found.push_back(i);
                if (found.empty()) {
                    result->error =
                        format_text(msg::IMPORT_MAPPED_HEADER_MISSING, entry.header.c_str());
                    return false;
                }
                if (found.size() > 1) {
                    result->error =
                        format_text(msg::IMPORT_MAPPED_HEADER_TWICE, entry.header.c_str(),
                                    static_cast<int>(found[0] + 1), static_cast<int>(found[1] + 1),
                                    kRoleName[entry.role], static_cast<int>(found[0] + 1));
                    return false;
                }
                index = found[0];
            }
            if (taken[index]) {
                result->error =
                    format_text(msg::IMPORT_MAPPED_TWICE, header(static_cast<int>(index)).c_str());
                return false;
            }
            const Unit from_header = header_unit(index);
            if (from_header != Unit::NONE && entry.unit != Unit::NONE &&
                from_header != entry.unit) {
                result->error =
                    format_text(msg::IMPORT_MAPPING_UNIT, entry.text.c_str(), unit_text(entry.unit),
                                header(static_cast<int>(index)).c_str(), unit_text(from_header));
                return false;
            }
            if (!unit_fits(entry.role, from_header)) {
                result->error =
                    format_text(msg::IMPORT_MAPPING_UNIT, entry.text.c_str(), kRoleName[entry.role],
                                header(static_cast<int>(index)).c_str(), unit_text(from_header));
                return false;
            }
            Column& column = columns[entry.role];
            if (column.index >= 0) {
                result->error = format_text(msg::IMPORT_MAPPED_TWICE, kRoleName[entry.role]);
                return false;
            }
            const Unit unit = entry.unit != Unit::NONE ? entry.unit : from_header;
            column = {static_cast<int>(index), unit, unit != Unit::NONE};
            taken[index] = true;
        }
        return true;
    }

    // Every other header by its name. Two that name the same quantity: a
    // spelt-out one beats a terse one (listed as not used); two of a kind
    // refuse the file.
    bool by_headers(const std::array<bool, ROLE_COUNT>& mapped) {
        std::array<bool, ROLE_COUNT> terse{};
        std::array<int, ROLE_COUNT> fallback{};
        fallback.fill(-1);
        std::vector<bool> unused(headers.size(), false);
        for (std::size_t i = 0; i < headers.size(); ++i) {
            if (taken[i]) continue;
            const Recognised r = recognise(headers[i]);
            if (r.role == ROLE_COUNT || mapped[r.role] || !unit_fits(r.role, header_unit(i)) ||
                !unit_fits(r.role, r.unit)) {
                unused[i] = true;
                continue;
            }
            if (r.fallback_date) {
                fallback[r.role == TIME ? TIME : DATE] = static_cast<int>(i);
                continue;
            }
            Column& column = columns[r.role];
            const Unit unit = r.unit != Unit::NONE ? r.unit : units[i];
            if (column.index >= 0) {
                if (terse[r.role] && !r.terse) {
                    unused[static_cast<std::size_t>(column.index)] = true;
                } else if (!terse[r.role] && r.terse) {
                    unused[i] = true;
                    continue;
                } else {
                    const std::string two = format_text(
                        msg::IMPORT_TWO_COLUMNS, kRoleName[r.role], header(column.index).c_str(),
                        column.index + 1, trimmed(headers[i]).c_str(), static_cast<int>(i + 1),
                        kRoleName[r.role], column.index + 1);
                    // A temperature column counts only where a sub-daily file has no low
                    // and high, which the rows tell: see describe().
                    if (r.role != TEMP) {
                        result->error = two;
                        return false;
                    }
                    if (two_temperatures.empty()) two_temperatures = two;
                    unused[i] = true;
                    continue;
                }
            }
            column = {static_cast<int>(i), unit, unit != Unit::NONE};
            terse[r.role] = r.terse;
        }
        // "time" is the date where no column is headed date, else the time of
        // day; "day" is the date only where neither is.
        const int time = fallback[TIME], day = fallback[DATE];
        if (columns[DATE].index < 0 && time >= 0) {
            columns[DATE] = {time, Unit::NONE, false};
        } else if (time >= 0 && columns[TIME].index < 0) {
            columns[TIME] = {time, Unit::NONE, false};
        } else if (time >= 0) {
            unused[static_cast<std::size_t>(time)] = true;
        }
        if (day >= 0) {
            if (columns[DATE].index < 0)
                columns[DATE] = {day, Unit::NONE, false};
            else
                unused[static_cast<std::size_t>(day)] = true;
        }
        for (std::size_t i = 0; i < headers.size(); ++i)
            if (unused[i] && !trimmed(headers[i]).empty())
                result->ignored.push_back(trimmed(headers[i]));
        return true;
    }

    // The units of the columns whose header names none.
    void settle_units() {
        const bool metric = options.units == ImportUnits::METRIC;
        for (int r = 0; r < ROLE_COUNT; ++r) {
            Column& column = columns[r];
            if (column.index < 0) continue;
            if (column.unit == Unit::NONE) {
                column.stated = options.units.has_value();
                if (r == TMIN || r == TMAX || r == TEMP) column.unit = metric ? Unit::C : Unit::F;
                if (r == RAIN || r == IRR) column.unit = metric ? Unit::MM : Unit::INCH;
                if (r == SOLAR) {
                    column.stated = options.solar != SolarUnits::MJ;
                    column.unit = options.solar == SolarUnits::W_M2      ? Unit::W_M2
                                  : options.solar == SolarUnits::LANGLEY ? Unit::LANGLEY
                                                                         : Unit::MJ;
                }
            }
        }
    }

    // The preview lines of the columns used. A single temperature column
    // gives the low and high of sub-daily rows only; a daily file's mean is
    // no low or high.
    bool describe(bool sub_daily) {
        if (columns[TEMP].index >= 0 &&
            (!sub_daily || columns[TMIN].index >= 0 || columns[TMAX].index >= 0)) {
            result->ignored.push_back(header(columns[TEMP].index));
            columns[TEMP].index = -1;
        }
        if (columns[TEMP].index >= 0 && !two_temperatures.empty()) {
            result->error = two_temperatures;
            return false;
        }
        for (int r = 0; r < ROLE_COUNT; ++r) {
            const Column& column = columns[r];
            if (column.index < 0) continue;
            const char* unit = unit_text(column.unit);
            result->columns.push_back(format_text(msg::IMPORT_COLUMN, kRoleName[r],
                                                  header(column.index).c_str(), *unit ? ", " : "",
                                                  unit));
        }
        return true;
    }
};

// --- records ---

struct Record {
    int line; // line of the file the record starts on
    std::vector<std::string> fields;
};

// The separator a line uses most: ',', ';' or a tab (',' when none).
char separator_of(std::string_view line) {
    int counts[3] = {0, 0, 0};
    const char candidates[3] = {',', ';', '\t'};
    bool quoted = false;
    for (char c : line) {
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
    RecordReader(std::string_view text, char separator, int first_line = 1)
        : text_(text), separator_(separator), line_(first_line) {}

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
    int line_;          // line of text_[i_]
    std::size_t i_ = 0; // next character
};

bool blank(const Record& record) {
    for (const std::string& field : record.fields)
        if (!trimmed(field).empty()) return false;
    return true;
}

// --- values ---

bool missing_marker(const std::string& field, const std::vector<std::string>& more) {
    const std::string text = lower(field);
    for (const char* marker : {"", "na", "n/a", "-", "--", "---", "m", "nan", "#n/a", "null", "*"})
        if (text == marker) return true;
    for (const std::string& marker : more)
        if (text == lower(trimmed(marker))) return true;
    return false;
}

// The value a station writes for none.
constexpr double MISSING_NUMBER = -9999.0;

enum class Number { OK, NOT_A_NUMBER, OUT_OF_RANGE };

// A decimal number, the whole field; with `decimal_comma` a ',' may stand
// for the point.
Number parse_number(std::string text, bool decimal_comma, double* value) {
    if (decimal_comma && text.find('.') == std::string::npos) {
        const std::size_t comma = text.find(',');
        if (comma != std::string::npos) text[comma] = '.';
    }
    const char* first = text.c_str();
    const char* last = first + text.size();
    if (first != last && *first == '+' && ++first != last && *first == '-')
        return Number::NOT_A_NUMBER;
    const auto [end, ec] = std::from_chars(first, last, *value);
    if (end != last || (ec != std::errc() && ec != std::errc::result_out_of_range))
        return Number::NOT_A_NUMBER;
    if (ec == std::errc::result_out_of_range || !std::isfinite(*value)) return Number::OUT_OF_RANGE;
    return Number::OK;
}

constexpr double kMJPerWattDay = 0.0864;  // a W/m2 mean over 86,400 s, in MJ/m2
constexpr double kMJPerLangley = 0.04184; // a calorie per cm2
constexpr double kMJPerKilowattDay = 86.4;

// A number of the file in the program's unit of its column.
double in_program_units(Unit unit, double v) {
    switch (unit) {
    case Unit::C:
        return celsius_to_fahrenheit(v);
    case Unit::MM:
        return mm_to_in(v);
    case Unit::W_M2:
        return v * kMJPerWattDay;
    case Unit::KW_M2:
        return v * kMJPerKilowattDay;
    case Unit::LANGLEY:
        return v * kMJPerLangley;
    default:
        return v;
    }
}

// The ranges a value must lie in, in the program's units.
constexpr double kMinTempF = -90.0, kMaxTempF = 150.0;
constexpr double kMaxWaterInches = 99.99; // the season file's field
constexpr double kMaxSolarMJ = 99.99;

const char* range_text(Role role) {
    switch (role) {
    case TMIN:
    case TMAX:
    case TEMP:
        return "-90 to 150 deg F";
    case SOLAR:
        return "0 to 99.99 MJ/m2/day";
    default:
        return "0 to 99.99 inches";
    }
}

bool in_range(Role role, double v) {
    switch (role) {
    case TMIN:
    case TMAX:
    case TEMP:
        return v >= kMinTempF && v <= kMaxTempF;
    case SOLAR:
        return v >= 0.0 && v <= kMaxSolarMJ;
    default:
        return v >= 0.0 && v <= kMaxWaterInches;
    }
}

// --- dates ---

// A date field as read: the three numbers, and whether the first two are
// day and month in an order the file has to settle.
struct Stamp {
    int year = 0, first = 0, second = 0; // ISO: first = month, second = day
    bool open_order = false;             // "A/B/Y": day-month or month-day
    bool day_first = false;              // "D.M.Y"
    int minutes = -1;                    // time of day; -1 = none
};

bool read_digits(std::string_view text, std::size_t* at, int most, int* value, int* count) {
    *value = 0;
    *count = 0;
    while (*at < text.size() && std::isdigit(static_cast<unsigned char>(text[*at])) &&
           *count < most) {
        *value = *value * 10 + (text[*at] - '0');
        ++*at;
        ++*count;
    }
    return *count > 0;
}

// "HH:MM", "HH:MM:SS(.s)", "H:MM a", "12:30p", "1230"; a zone ("Z",
// "+02:00") is not applied: stamps are the station's own.
bool parse_time(std::string_view text, int* minutes) {
    std::size_t at = 0;
    int hour = 0, minute = 0, second = 0, count = 0;
    if (!read_digits(text, &at, 2, &hour, &count)) return false;
    if (at < text.size() && text[at] == ':') {
        ++at;
        if (!read_digits(text, &at, 2, &minute, &count) || count != 2) return false;
        if (at < text.size() && text[at] == ':') {
            ++at;
            if (!read_digits(text, &at, 2, &second, &count) || count != 2) return false;
            if (at < text.size() && text[at] == '.') {
                ++at;
                int fraction = 0;
                if (!read_digits(text, &at, 9, &fraction, &count)) return false;
            }
        }
    } else if (count == 2 && at + 2 <= text.size() &&
               std::isdigit(static_cast<unsigned char>(text[at]))) {
        if (!read_digits(text, &at, 2, &minute, &count) || count != 2) return false;
    } else {
        return false;
    }
    while (at < text.size() && text[at] == ' ') ++at;
    std::string rest = lower(std::string(text.substr(at)));
    if (rest == "a" || rest == "am" || rest == "p" || rest == "pm") {
        if (hour < 1 || hour > 12) return false;
        hour = hour % 12 + (rest[0] == 'p' ? 12 : 0);
        rest.clear();
    }
    if (!rest.empty() && rest != "z" &&
        !((rest[0] == '+' || rest[0] == '-') && rest.size() <= 6 &&
          std::all_of(rest.begin() + 1, rest.end(), [](char c) {
              return std::isdigit(static_cast<unsigned char>(c)) || c == ':';
          })))
        return false;
    // 24:00 closes a day, as some loggers write it.
    if (hour > 24 || minute > 59 || second > 60 || (hour == 24 && (minute || second))) return false;
    *minutes = hour * 60 + minute;
    return true;
}

// "YYYY-MM-DD", "YYYY/MM/DD", "YYYYMMDD", "A/B/YYYY", "A-B-YYYY" (day and
// month in the file's order), "D.M.YYYY", each with a two-digit year too
// but the first; a time of day may follow after a blank or "T".
bool parse_stamp(const std::string& text, Stamp* stamp) {
    std::string_view s = text;
    std::size_t at = 0;
    int a = 0, b = 0, c = 0, na = 0, nb = 0, nc = 0;
    if (!read_digits(s, &at, 8, &a, &na)) return false;
    *stamp = Stamp{};
    if (na == 8) {
        stamp->year = a / 10000;
        stamp->first = a / 100 % 100;
        stamp->second = a % 100;
    } else {
        if (at >= s.size()) return false;
        const char sep = s[at];
        if (sep != '-' && sep != '/' && sep != '.') return false;
        ++at;
        if (!read_digits(s, &at, 2, &b, &nb) || at >= s.size() || s[at] != sep) return false;
        ++at;
        if (!read_digits(s, &at, 4, &c, &nc)) return false;
        if (na == 4 && nc <= 2 && sep != '.') {
            stamp->year = a;
            stamp->first = b;
            stamp->second = c;
        } else if (na <= 2 && (nc == 4 || nc == 2)) {
            stamp->year = nc == 4 ? c : full_year(c);
            stamp->first = a;
            stamp->second = b;
            stamp->day_first = sep == '.';
            stamp->open_order = sep != '.';
        } else {
            return false;
        }
    }
    if (at < s.size()) {
        if (s[at] != ' ' && s[at] != 'T') return false;
        while (at < s.size() && s[at] == ' ') ++at;
        if (at < s.size() && s[at] == 'T') ++at;
        if (!parse_time(s.substr(at), &stamp->minutes)) return false;
    }
    return true;
}

bool real_date(int year, int month, int day) {
    return year >= 1 && month >= 1 && month <= 12 && day >= 1 &&
           day <= days_in_month(year, month - 1);
}

// Day and month of a stamp read in the given order; false when no such day.
bool date_of(const Stamp& stamp, bool day_first, int* month, int* day) {
    const bool swap = stamp.day_first || (stamp.open_order && day_first);
    *month = swap ? stamp.second : stamp.first;
    *day = swap ? stamp.first : stamp.second;
    return real_date(stamp.year, *month, *day);
}

void previous_day(int* year, int* month, int* day) {
    if (--*day > 0) return;
    if (--*month < 1) {
        *month = 12;
        --*year;
    }
    *day = days_in_month(*year, *month - 1);
}

// --- checks against the site ---

int day_of_year_of(const WeatherDay& day) {
    return day_of_year(date_to_yyddd(static_cast<int16_t>(day.year % 100),
                                     static_cast<int16_t>(day.month - 1),
                                     static_cast<int16_t>(day.day)));
}

// Another reading of the file's numbers, in the program's units, and the
// option that gives it.
struct Reading {
    const char* fix;
    double (*value)(double as_read);
};

// The mean distance of the file's temperatures from the site's normals
// under a reading; false when no day has a normal.
bool mean_off_normals(const WeatherTable& table, const DailyBlock& site, double (*reading)(double),
                      double* mean) {
    double sum = 0.0;
    int count = 0;
    for (const WeatherDay& day : table.days) {
        const int doy = day_of_year_of(day);
        const float normal[2] = {site.NTMIN[doy], site.NTMAX[doy]};
        const double value[2] = {day.value[W_TMIN], day.value[W_TMAX]};
        for (int i = 0; i < 2; ++i) {
            if (!given(value[i]) || !(normal[i] > MISSING)) continue;
            sum += reading(value[i]) - normal[i];
            ++count;
        }
    }
    if (count == 0) return false;
    *mean = sum / count;
    return true;
}

double as_read(double v) {
    return v;
}

std::string temperatures_implausible(const WeatherTable& table, const DailyBlock& site) {
    double off = 0.0;
    if (!mean_off_normals(table, site, as_read, &off) || std::fabs(off) <= PLAUSIBLE_MEAN_OFF_F)
        return {};
    // The other readings of the numbers. Units not stated are deg F (a stated
    // unit is never second-guessed, so a user can import a real extreme).
    std::vector<Reading> readings;
    const bool c = table.temperature_in_c;
    if (!table.temperature_unit_stated)
        readings.push_back(
            {msg::IMPORT_FIX_METRIC, [](double v) { return celsius_to_fahrenheit(v); }});
    if (!table.scale_stated) {
        readings.push_back(c ? Reading{msg::IMPORT_FIX_TENTHS,
                                       [](double v) {
                                           return celsius_to_fahrenheit(fahrenheit_to_celsius(v) /
                                                                        10.0);
                                       }}
                             : Reading{msg::IMPORT_FIX_TENTHS, [](double v) { return v / 10.0; }});
        if (!table.temperature_unit_stated)
            readings.push_back({msg::IMPORT_FIX_METRIC_TENTHS,
                                [](double v) { return celsius_to_fahrenheit(v / 10.0); }});
    }
    const Reading* best = nullptr;
    double best_off = OTHER_READING_FITS_F;
    for (const Reading& reading : readings) {
        double other = 0.0;
        mean_off_normals(table, site, reading.value, &other);
        if (std::fabs(other) < best_off) {
            best_off = std::fabs(other);
            best = &reading;
        }
    }
    // Far from the normals and no other reading near them: a real heat wave or cold spell.
    if (!best) return {};
    return format_text(msg::IMPORT_TEMPERATURES_IMPLAUSIBLE, std::fabs(off),
                       off > 0 ? "above" : "below", best->fix);
}

// Rain beyond what falls: one day above PLAUSIBLE_DAY_RAIN_IN, or a week of
// days or more averaging above PLAUSIBLE_MEAN_RAIN_IN.
bool rain_plausible(const WeatherTable& table, double (*reading)(double),
                    const WeatherDay** worst) {
    double sum = 0.0, most = -1.0;
    int count = 0;
    for (const WeatherDay& day : table.days) {
        const double rain = day.value[W_RAIN];
        if (!given(rain)) continue;
        sum += reading(rain);
        ++count;
        if (reading(rain) > most) {
            most = reading(rain);
            *worst = &day;
        }
    }
    return most <= PLAUSIBLE_DAY_RAIN_IN &&
           (count < MEAN_RAIN_DAYS || sum / count <= PLAUSIBLE_MEAN_RAIN_IN);
}

std::string rain_implausible(const WeatherTable& table) {
    const WeatherDay* worst = nullptr;
    if (rain_plausible(table, as_read, &worst)) return {};
    const WeatherDay* ignored = nullptr;
    std::vector<Reading> readings;
    if (!table.water_unit_stated && !table.water_in_mm)
        readings.push_back({msg::IMPORT_FIX_METRIC, [](double v) { return mm_to_in(v); }});
    if (!table.scale_stated) {
        readings.push_back({msg::IMPORT_FIX_TENTHS, [](double v) { return v / 10.0; }});
        if (!table.water_unit_stated && !table.water_in_mm)
            readings.push_back(
                {msg::IMPORT_FIX_METRIC_TENTHS, [](double v) { return mm_to_in(v / 10.0); }});
    }
    const char* fix = msg::IMPORT_FIX_NONE;
    for (const Reading& reading : readings) {
        if (rain_plausible(table, reading.value, &ignored)) {
            fix = reading.fix;
            break;
        }
    }
    return format_text(msg::IMPORT_RAIN_IMPLAUSIBLE, worst->line,
                       date_text(date_key(worst->year, worst->month, worst->day)).c_str(),
                       worst->value[W_RAIN], PLAUSIBLE_DAY_RAIN_IN, MEAN_RAIN_DAYS,
                       PLAUSIBLE_MEAN_RAIN_IN, fix);
}

// Solar radiation above the day's clear sky by more than PLAUSIBLE_CLEAR_SKY_SHARE.
bool solar_plausible(const WeatherTable& table, const DailyBlock& site, double factor,
                     const WeatherDay** worst) {
    for (const WeatherDay& day : table.days) {
        const double solar = day.value[W_SOLAR];
        const float clear = site.CLRAD[day_of_year_of(day)];
        if (given(solar) && clear > 0.0f && solar * factor > PLAUSIBLE_CLEAR_SKY_SHARE * clear) {
            *worst = &day;
            return false;
        }
    }
    return true;
}

std::string solar_implausible(const WeatherTable& table, const DailyBlock& site) {
    const WeatherDay* worst = nullptr;
    if (solar_plausible(table, site, 1.0, &worst)) return {};
    const WeatherDay* ignored = nullptr;
    const char* fix = msg::IMPORT_FIX_NONE;
    if (!table.solar_unit_stated) {
        const bool watts = solar_plausible(table, site, kMJPerWattDay, &ignored);
        const bool langleys = solar_plausible(table, site, kMJPerLangley, &ignored);
        fix = watts && langleys ? msg::IMPORT_FIX_SOLAR_EITHER
              : watts           ? msg::IMPORT_FIX_SOLAR_WATTS
              : langleys        ? msg::IMPORT_FIX_SOLAR_LANGLEYS
                                : msg::IMPORT_FIX_NONE;
    }
    return format_text(msg::IMPORT_SOLAR_IMPLAUSIBLE, worst->line,
                       date_text(date_key(worst->year, worst->month, worst->day)).c_str(),
                       worst->value[W_SOLAR], site.CLRAD[day_of_year_of(*worst)], fix);
}

std::string implausible_weather(const WeatherTable& table, const DailyBlock& site) {
    std::string reason = temperatures_implausible(table, site);
    if (reason.empty()) reason = rain_implausible(table);
    if (reason.empty()) reason = solar_implausible(table, site);
    return reason;
}

// --- reading ---

// A row as read: its stamp and values, in the program's units.
struct Row {
    int line;
    std::string date; // the date field as written, with the time field
    Stamp stamp;
    double value[ROLE_COUNT]; // by role; NaN = not given
    char cover;
};

// The first line with a date column among the records before `limit`:
// its text's offset, line and fields. Mapped date headers count.
struct HeaderRow {
    std::size_t offset = 0; // of the line in the text
    int line = 0;
    char separator = ',';
};

bool names_date(const std::vector<std::string>& fields, const std::vector<MappingEntry>& mapping) {
    for (const MappingEntry& entry : mapping)
        if (entry.role == DATE && entry.position == 0)
            return std::any_of(fields.begin(), fields.end(),
                               [&](const std::string& f) { return same_header(f, entry.header); });
    for (const std::string& field : fields) {
        const Recognised r = recognise(field);
        if (r.role == DATE || (r.role == TIME && r.fallback_date)) return true;
    }
    return false;
}

// Splits the text into lines to find the header row: leading title,
// metadata and unit lines are skipped up to the first line that reads as a
// header with a date column; none found, the first line that is not blank.
HeaderRow find_header(std::string_view text, const std::vector<MappingEntry>& mapping) {
    HeaderRow first_text;
    bool have_text = false;
    std::size_t offset = 0;
    int line = 1;
    while (offset < text.size()) {
        std::size_t end = text.find_first_of("\r\n", offset);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view row = text.substr(offset, end - offset);
        const char separator = separator_of(row);
        RecordReader reader(row, separator);
        Record record;
        std::string ignored;
        if (reader.next(&record, &ignored) && !blank(record)) {
            if (!have_text) {
                first_text = {offset, line, separator};
                have_text = true;
            }
            if (names_date(record.fields, mapping)) return {offset, line, separator};
        }
        offset = end;
        if (offset < text.size() && text[offset] == '\r') ++offset;
        if (offset < text.size() && text[offset] == '\n') ++offset;
        ++line;
    }
    return first_text; // line 0 when every line is blank
}

std::string header_summary(const std::vector<std::string>& headers) {
    std::string text;
    for (const std::string& h : headers) text += (text.empty() ? "" : ", ") + trimmed(h);
    return excerpt(text);
}

struct Reader {
    const WeatherCsvOptions& options;
    WeatherTable* result;
    std::vector<std::string> headers;
    Columns columns;
    const DailyBlock* site;
    bool decimal_comma = false;
    std::vector<Row> rows;
    std::string out_of_range; // the first value out of range, told after the site's checks

    bool fail(const std::string& error) {
        result->error = error;
        return false;
    }

    // The line above the header is its first part when it has as many
    // fields, none of them a number, and nothing above the date: a
    // console's two-row header ("Hi" over "Temp").
    void join_header_parts(const Record& upper, std::size_t date_field) {
        if (upper.fields.size() != headers.size() || !trimmed(upper.fields[date_field]).empty())
            return;
        double v;
        for (const std::string& f : upper.fields)
            if (parse_number(trimmed(f), decimal_comma, &v) != Number::NOT_A_NUMBER) return;
        for (std::size_t i = 0; i < headers.size(); ++i) {
            const std::string top = trimmed(upper.fields[i]);
            if (!top.empty()) headers[i] = top + " " + trimmed(headers[i]);
        }
    }

    // A value field into the program's unit; false (with the message) when
    // it is neither a number nor missing.
    bool value(const Record& record, Role role, double* out) {
        *out = NOT_GIVEN;
        const int index = columns[role].index;
        if (index < 0) return true;
        const std::string text = trimmed(record.fields[static_cast<std::size_t>(index)]);
        if (missing_marker(text, options.missing)) return true;
        // "T", a trace of rain as weather services write it, is less than the
        // hundredth of an inch the season keeps.
        if ((role == RAIN || role == IRR) && lower(text) == "t") {
            *out = 0.0;
            return true;
        }
        double v = 0.0;
        switch (parse_number(text, decimal_comma, &v)) {
        case Number::NOT_A_NUMBER:
            return fail(format_text(msg::IMPORT_BAD_NUMBER, record.line, kRoleName[role],
                                    excerpt(text).c_str()));
        case Number::OUT_OF_RANGE:
            return fail(format_text(msg::IMPORT_OUT_OF_RANGE, record.line, kRoleName[role],
                                    excerpt(text).c_str(), range_text(role)));
        case Number::OK:
            break;
        }
        if (v == MISSING_NUMBER) return true;
        *out = in_program_units(columns[role].unit, v * options.scale.value_or(1.0));
        return true;
    }

    bool cover(const Record& record, char* out) {
        *out = '\0';
        const int index = columns[COVER].index;
        if (index < 0) return true;
        const std::string text = trimmed(record.fields[static_cast<std::size_t>(index)]);
        if (missing_marker(text, options.missing)) return true;
        const char code = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
        if (text.size() != 1 || !std::strchr("SPLCVIU", code))
            return fail(format_text(msg::IMPORT_BAD_COVER, record.line, excerpt(text).c_str()));
        *out = code;
        return true;
    }

    // One row: its kind, stamp and values. *keep is false for a row to skip.
    bool read_row(const Record& record, bool* keep) {
        *keep = false;
        if (columns[KIND].index >= 0) {
            const std::string k =
                lower(trimmed(record.fields[static_cast<std::size_t>(columns[KIND].index)]));
            // The runner's forecast days are predicted ones too: not observed weather.
            if (k == "predicted" || k == "forecast") {
                ++result->predicted;
                return true;
            }
            if (k != "observed")
                return fail(format_text(
                    msg::IMPORT_BAD_KIND, record.line,
                    excerpt(trimmed(record.fields[static_cast<std::size_t>(columns[KIND].index)]))
                        .c_str()));
        }
        if (columns[SITE].index >= 0) {
            const std::string site =
                trimmed(record.fields[static_cast<std::size_t>(columns[SITE].index)]);
            if (!site.empty() && !missing_marker(site, options.missing) &&
                std::find(result->sites.begin(), result->sites.end(), site) == result->sites.end())
                result->sites.push_back(site);
        }
        Row row{};
        row.line = record.line;
        std::string date = trimmed(record.fields[static_cast<std::size_t>(columns[DATE].index)]);
        if (columns[TIME].index >= 0) {
            const std::string time =
                trimmed(record.fields[static_cast<std::size_t>(columns[TIME].index)]);
            if (!time.empty()) date += " " + time;
        }
        if (!parse_stamp(date, &row.stamp))
            return fail(format_text(msg::IMPORT_BAD_DATE, record.line, excerpt(date).c_str()));
        row.date = date;
        for (Role role : {TMIN, TMAX, TEMP, RAIN, IRR, SOLAR})
            if (!value(record, role, &row.value[role])) return false;
        if (!cover(record, &row.cover)) return false;
        // Out of range is told after the checks against the site, which may
        // say why (a file in tenths).
        for (Role role : {TMIN, TMAX, TEMP, RAIN, IRR, SOLAR}) {
            if (out_of_range.empty() && given(row.value[role]) && !in_range(role, row.value[role]))
                out_of_range = format_text(
                    msg::IMPORT_OUT_OF_RANGE, record.line, kRoleName[role],
                    excerpt(trimmed(record.fields[static_cast<std::size_t>(columns[role].index)]))
                        .c_str(),
                    range_text(role));
        }
        if (given(row.value[TMIN]) && given(row.value[TMAX]) && row.value[TMAX] < row.value[TMIN])
            return fail(format_text(
                msg::IMPORT_HIGH_BELOW_LOW, record.line,
                excerpt(trimmed(record.fields[static_cast<std::size_t>(columns[TMAX].index)]))
                    .c_str(),
                excerpt(trimmed(record.fields[static_cast<std::size_t>(columns[TMIN].index)]))
                    .c_str()));
        bool any = row.cover != '\0';
        for (Role role : {TMIN, TMAX, TEMP, RAIN, IRR, SOLAR}) any |= given(row.value[role]);
        if (!any) {
            ++result->without_values;
            return true;
        }
        if (row.cover == COVER_USER_SOLAR && !given(row.value[SOLAR]))
            return fail(format_text(msg::IMPORT_COVER_WITHOUT_SOLAR, record.line));
        rows.push_back(std::move(row));
        *keep = true;
        return true;
    }

    // Lines between the header and the first row whose date field is not a
    // date and whose value fields hold no number: unit and description lines
    // (a logger's "TS", "Deg C", "mm" and "Max", "Tot"). Their units are read.
    static bool unit_line(const Record& record, std::size_t date_field, bool decimal_comma) {
        if (date_field >= record.fields.size()) return false;
        Stamp stamp;
        if (parse_stamp(trimmed(record.fields[date_field]), &stamp)) return false;
        double v;
        for (const std::string& f : record.fields)
            if (parse_number(trimmed(f), decimal_comma, &v) != Number::NOT_A_NUMBER) return false;
        return true;
    }

    // The steps of reading a file, each below: the header row and a first
    // part above it, the unit lines below it, the columns, the rows, how the
    // units were settled, the date order, the days, the checks.
    bool read(std::string_view text) {
        std::vector<MappingEntry> mapping;
        if (!parse_mapping(options.columns, &mapping, &result->error)) return false;
        const HeaderRow where = find_header(text, mapping);
        if (where.line == 0) return fail(msg::IMPORT_EMPTY);
        result->header_line = where.line;
        decimal_comma = where.separator == ';';

        RecordReader records(text.substr(where.offset), where.separator, where.line);
        Record record;
        if (!records.next(&record, &result->error)) return false;
        headers = record.fields;
        // A separator after the last header leaves empty headers; rows may or may not repeat it.
        while (headers.size() > 1 && trimmed(headers.back()).empty()) headers.pop_back();
        join_upper_header(text, where);

        std::vector<Unit> units(headers.size(), Unit::NONE);
        bool have_record = false;
        if (!skip_unit_lines(&records, date_field(mapping), &record, &units, &have_record))
            return false;
        ColumnFinder finder{headers, units, options, result, {}};
        if (!find_columns(mapping, &finder)) return false;
        if (!read_rows(&records, &record, have_record)) return false;

        const bool sub_daily = std::any_of(rows.begin(), rows.end(),
                                           [](const Row& r) { return r.stamp.minutes >= 0; });
        if (!finder.describe(sub_daily)) return false;
        columns = finder.columns;
        note_units();
        if (!settle_dates() || !make_days(sub_daily, text)) return false;
        if (site) {
            const std::string implausible = implausible_weather(*result, *site);
            if (!implausible.empty()) return fail(implausible);
        }
        if (!out_of_range.empty()) return fail(out_of_range);
        return true;
    }

    // The line directly above the header, when it is the header's first part.
    void join_upper_header(std::string_view text, const HeaderRow& where) {
        if (where.line <= 1) return;
        std::string_view before = text.substr(0, where.offset);
        const std::size_t breaks = before.size();
        while (!before.empty() && (before.back() == '\n' || before.back() == '\r'))
            before.remove_suffix(1);
        // One line end between them: no blank line.
        const std::size_t gap = breaks - before.size();
        if (gap != 1 && !(gap == 2 && text.substr(before.size(), 2) == "\r\n")) return;
        const std::size_t start = before.find_last_of("\r\n");
        RecordReader upper_reader(before.substr(start == std::string_view::npos ? 0 : start + 1),
                                  where.separator);
        Record upper;
        std::string ignored;
        if (!upper_reader.next(&upper, &ignored)) return;
        for (std::size_t i = 0; i < headers.size(); ++i) {
            const Recognised r = recognise(headers[i]);
            if (r.role == DATE || (r.role == TIME && r.fallback_date)) {
                join_header_parts(upper, i);
                return;
            }
        }
    }

    // The field of the header row that holds the date, by the mapping or by
    // its name; headers.size() when none does.
    std::size_t date_field(const std::vector<MappingEntry>& mapping) const {
        for (const MappingEntry& entry : mapping) {
            if (entry.role != DATE) continue;
            for (std::size_t i = 0; i < headers.size(); ++i)
                if (entry.position == static_cast<int>(i + 1) ||
                    (entry.position == 0 && same_header(headers[i], entry.header)))
                    return i;
        }
        for (std::size_t i = 0; i < headers.size(); ++i) {
            const Recognised r = recognise(headers[i]);
            if (r.role == DATE || (r.role == TIME && r.fallback_date)) return i;
        }
        return headers.size();
    }

    // Reads past the unit lines below the header, taking their units, to the
    // first row of data, left in *record (*have_record false when none).
    bool skip_unit_lines(RecordReader* records, std::size_t date, Record* record,
                         std::vector<Unit>* units, bool* have_record) {
        while (records->next(record, &result->error)) {
            if (blank(*record)) continue;
            if (!unit_line(*record, date, decimal_comma)) {
                *have_record = true;
                return true;
            }
            for (std::size_t i = 0; i < headers.size() && i < record->fields.size(); ++i) {
                const HeaderName n = parse_header(record->fields[i]);
                if (n.words.empty() && (*units)[i] == Unit::NONE) (*units)[i] = n.unit;
            }
        }
        return result->error.empty();
    }

    // The columns by the mapping, then by their headers, with their units.
    bool find_columns(const std::vector<MappingEntry>& mapping, ColumnFinder* finder) {
        if (!finder->map(mapping)) return false;
        std::array<bool, ROLE_COUNT> mapped{};
        for (int r = 0; r < ROLE_COUNT; ++r) mapped[r] = finder->columns[r].index >= 0;
        if (!finder->by_headers(mapped)) return false;
        finder->settle_units();
        columns = finder->columns;
        if (columns[DATE].index < 0) return fail(msg::IMPORT_NO_DATE_COLUMN);
        for (Role r : {TMIN, TMAX, TEMP, RAIN, IRR, SOLAR, COVER})
            if (columns[r].index >= 0) return true;
        return fail(msg::IMPORT_NO_VALUE_COLUMN);
    }

    // Every row from *record on, each with as many fields as the header.
    bool read_rows(RecordReader* records, Record* record, bool have_record) {
        bool keep;
        while (have_record) {
            if (!blank(*record)) {
                // A separator after the last field leaves empty fields beyond the header.
                while (record->fields.size() > headers.size() &&
                       trimmed(record->fields.back()).empty())
                    record->fields.pop_back();
                if (record->fields.size() != headers.size())
                    return fail(format_text(msg::IMPORT_FIELD_COUNT, record->line,
                                            static_cast<int>(record->fields.size()),
                                            static_cast<int>(headers.size())));
                if (!read_row(*record, &keep)) return false;
            }
            have_record = records->next(record, &result->error);
        }
        return result->error.empty();
    }

    // Which units were stated, for the checks against the site.
    void note_units() {
        auto stated = [&](std::initializer_list<Role> roles) {
            for (Role r : roles)
                if (columns[r].index >= 0 && !columns[r].stated) return false;
            return true;
        };
        auto any_in = [&](std::initializer_list<Role> roles, Unit unit) {
            for (Role r : roles)
                if (columns[r].index >= 0 && columns[r].unit == unit) return true;
            return false;
        };
        result->temperature_unit_stated = stated({TMIN, TMAX, TEMP});
        result->temperature_in_c = any_in({TMIN, TMAX, TEMP}, Unit::C);
        result->water_unit_stated = stated({RAIN});
        result->water_in_mm = any_in({RAIN}, Unit::MM);
        result->solar_unit_stated = stated({SOLAR});
        result->scale_stated = options.scale.has_value();
        if (options.scale) result->notes.push_back(format_text(msg::IMPORT_SCALED, *options.scale));
    }

    // Day and month of "A/B/Y" dates: a first number above 12 makes the file
    // day first, a second above 12 month first, a reading that puts a day
    // after `latest` is ruled out; else --date-order says.
    bool settle_dates() {
        const Row* open = nullptr;
        const Row* day_proof = nullptr;
        const Row* month_proof = nullptr;
        for (const Row& row : rows) {
            if (!row.stamp.open_order) continue;
            if (!open && row.stamp.first != row.stamp.second) open = &row;
            if (row.stamp.first > 12 && !day_proof) day_proof = &row;
            if (row.stamp.second > 12 && !month_proof) month_proof = &row;
        }
        if (!open && !day_proof && !month_proof) return check_dates(false);
        if (options.date_order != DateOrder::FROM_FILE) {
            result->notes.push_back(options.date_order == DateOrder::DAY_FIRST
                                        ? msg::IMPORT_DAY_FIRST_ASKED
                                        : msg::IMPORT_MONTH_FIRST_ASKED);
            return check_dates(options.date_order == DateOrder::DAY_FIRST);
        }
        if (day_proof && month_proof)
            return fail(
                format_text(msg::IMPORT_MIXED_DATE_ORDER, day_proof->line, month_proof->line));
        if (day_proof || month_proof) {
            const Row* proof = day_proof ? day_proof : month_proof;
            result->notes.push_back(
                format_text(day_proof ? msg::IMPORT_DAY_FIRST_FOUND : msg::IMPORT_MONTH_FIRST_FOUND,
                            proof->line));
            return check_dates(day_proof != nullptr);
        }
        // Only dates such as 01/05/2026: a reading with a day to come cannot be.
        bool fits[2] = {true, true}; // month first, day first
        for (int day_first = 0; day_first < 2; ++day_first) {
            for (const Row& row : rows) {
                int month, day;
                if (options.latest && row.stamp.open_order && row.stamp.first != row.stamp.second &&
                    date_of(row.stamp, day_first, &month, &day) &&
                    date_key(row.stamp.year, month, day) > options.latest)
                    fits[day_first] = false;
            }
        }
        if (fits[0] != fits[1]) {
            result->notes.push_back(fits[1] ? msg::IMPORT_DAY_FIRST_BY_TODAY
                                            : msg::IMPORT_MONTH_FIRST_BY_TODAY);
            return check_dates(fits[1]);
        }
        int month, day;
        date_of(open->stamp, true, &month, &day);
        const std::string as_dmy = date_text(date_key(open->stamp.year, month, day));
        date_of(open->stamp, false, &month, &day);
        const std::string as_mdy = date_text(date_key(open->stamp.year, month, day));
        return fail(
            format_text(msg::IMPORT_OPEN_DATE_ORDER, open->line, as_dmy.c_str(), as_mdy.c_str()));
    }

    // Every stamp a real day in the order chosen.
    bool check_dates(bool day_first) {
        for (Row& row : rows) {
            int month, day;
            if (!date_of(row.stamp, day_first, &month, &day))
                return fail(format_text(msg::IMPORT_BAD_DATE, row.line, excerpt(row.date).c_str()));
            row.stamp.first = month;
            row.stamp.second = day;
            row.stamp.open_order = row.stamp.day_first = false;
        }
        return true;
    }

    // The rows made into days. A daily file: the last row of a repeated date
    // wins (a correction). A sub-daily one: each day's rows are combined, the
    // lowest low, the highest high, the sums of rain and irrigation, the mean
    // of solar radiation; a day with fewer rows than a whole day's is partial.
    bool make_days(bool sub_daily, std::string_view text) {
        const double whole_day = sub_daily ? rows_per_day() : 1.0;
        bool end_stamps = options.stamps == Stamps::END;
        if (options.stamps == Stamps::FROM_FILE && sub_daily) {
            // A logger's TOA5 file says its convention; a file whose days are
            // all whole only when 00:00 closes the day shows it.
            if (text.substr(0, 6) == "\"TOA5\"" || text.substr(0, 5) == "TOA5,") {
                end_stamps = true;
                result->notes.push_back(msg::IMPORT_END_STAMPS);
            } else if (partial_days(true, whole_day) == 0 && partial_days(false, whole_day) > 0) {
                end_stamps = true;
                result->notes.push_back(msg::IMPORT_END_STAMPS_FOUND);
            }
        } else if (sub_daily && end_stamps) {
            result->notes.push_back(msg::IMPORT_END_STAMPS);
        }
        std::map<int, std::vector<const Row*>> by_day;
        for (Row& row : rows) {
            row_day(&row, end_stamps);
            by_day[date_key(row.stamp.year, row.stamp.first, row.stamp.second)].push_back(&row);
        }
        int combined = 0;
        for (const auto& [key, day_rows] : by_day) {
            WeatherDay day{};
            day.year = key / 10000;
            day.month = key / 100 % 100;
            day.day = key % 100;
            if (!sub_daily) {
                const Row& row = *day_rows.back();
                if (day_rows.size() > 1) result->duplicated.push_back(key);
                day.line = row.line;
                day.rows = 1;
                day.value[W_TMIN] = row.value[TMIN];
                day.value[W_TMAX] = row.value[TMAX];
                day.value[W_RAIN] = row.value[RAIN];
                day.value[W_IRR] = row.value[IRR];
                day.value[W_SOLAR] = row.value[SOLAR];
                day.cover = row.cover;
                result->days.push_back(day);
                continue;
            }
            combine(day_rows, &day);
            combined += day.rows;
            if (day.rows < PARTIAL_SHARE * whole_day)
                result->partial.push_back(day);
            else
                result->days.push_back(day);
        }
        if (sub_daily)
            result->notes.push_back(
                format_text(msg::IMPORT_COMBINED, combined, static_cast<int>(by_day.size())));
        // Corrections are a few; most dates on several rows are a day's hours
        // whose time column was not found, and the last row is no day.
        if (!sub_daily && result->duplicated.size() * 2 > by_day.size()) {
            const auto& first = by_day.at(result->duplicated.front());
            return fail(format_text(msg::IMPORT_REPEATED_DATES, first.front()->line,
                                    date_text(result->duplicated.front()).c_str(),
                                    static_cast<int>(first.size())));
        }
        return true;
    }

    // The stamp of a row moved to the day it belongs to: with end stamps,
    // 00:00 is 24:00 of the day before.
    static void row_day(Row* row, bool end_stamps) {
        if (!end_stamps || row->stamp.minutes != 0) return;
        previous_day(&row->stamp.year, &row->stamp.first, &row->stamp.second);
        row->stamp.minutes = 24 * 60;
    }

    // How many days have rows missing under one reading of 00:00.
    int partial_days(bool end_stamps, double whole_day) const {
        std::map<int, std::set<int>> times; // the day's distinct stamps
        for (Row row : rows) {
            row_day(&row, end_stamps);
            times[date_key(row.stamp.year, row.stamp.first, row.stamp.second)].insert(
                row.stamp.minutes);
        }
        int partial = 0;
        for (const auto& [key, stamps] : times)
            partial += static_cast<double>(stamps.size()) < PARTIAL_SHARE * whole_day;
        return partial;
    }

    // Rows per day of the file's most frequent step between stamps.
    double rows_per_day() const {
        std::map<long, int> steps;
        for (std::size_t i = 1; i < rows.size(); ++i) {
            const long step = minute_number(rows[i]) - minute_number(rows[i - 1]);
            if (step > 0) ++steps[step];
        }
        long step = 0;
        int most = 0;
        for (const auto& [s, count] : steps)
            if (count > most) {
                most = count;
                step = s;
            }
        if (step <= 0 || step >= 24 * 60) return 1.0;
        return 24.0 * 60.0 / static_cast<double>(step);
    }

    static long minute_number(const Row& row) {
        const long day = day_number(date_to_yyddd(static_cast<int16_t>(row.stamp.year % 100),
                                                  static_cast<int16_t>(row.stamp.first - 1),
                                                  static_cast<int16_t>(row.stamp.second)));
        return day * 24 * 60 + std::max(row.stamp.minutes, 0);
    }

    void combine(const std::vector<const Row*>& day_rows, WeatherDay* day) const {
        // The same stamp twice: the last row wins.
        std::map<int, const Row*> by_time;
        for (const Row* row : day_rows) by_time[row->stamp.minutes] = row;
        const bool single = columns[TMIN].index < 0 && columns[TMAX].index < 0;
        double low = NOT_GIVEN, high = NOT_GIVEN, rain = 0.0, irr = 0.0, solar = 0.0;
        bool rain_whole = columns[RAIN].index >= 0, irr_whole = columns[IRR].index >= 0,
             solar_whole = columns[SOLAR].index >= 0;
        for (const auto& [minutes, row] : by_time) {
            const double lo = single ? row->value[TEMP] : row->value[TMIN];
            const double hi = single ? row->value[TEMP] : row->value[TMAX];
            if (given(lo) && !(lo >= low)) low = lo;
            if (given(hi) && !(hi <= high)) high = hi;
            // A missing interval leaves the day's sum unknown.
            rain_whole &= given(row->value[RAIN]);
            irr_whole &= given(row->value[IRR]);
            solar_whole &= given(row->value[SOLAR]);
            if (given(row->value[RAIN])) rain += row->value[RAIN];
            if (given(row->value[IRR])) irr += row->value[IRR];
            if (given(row->value[SOLAR])) solar += row->value[SOLAR];
            if (row->cover) day->cover = row->cover;
            day->line = row->line;
        }
        day->rows = static_cast<int>(by_time.size());
        day->value[W_TMIN] = low;
        day->value[W_TMAX] = high;
        day->value[W_RAIN] = rain_whole ? rain : NOT_GIVEN;
        day->value[W_IRR] = irr_whole ? irr : NOT_GIVEN;
        // A flux (W/m2) is averaged; a stated energy (MJ/m2, Langleys) is each row's total.
        const Unit solar_unit = columns[SOLAR].unit;
        const bool energy =
            columns[SOLAR].stated && (solar_unit == Unit::MJ || solar_unit == Unit::LANGLEY);
        day->value[W_SOLAR] = !solar_whole ? NOT_GIVEN : energy ? solar : solar / day->rows;
    }
};

} // namespace

std::string lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool parse_scale(const char* text, double* scale) {
    double value = 0.0;
    const char* end = text + std::strlen(text);
    const auto [stop, ec] = std::from_chars(text, end, value);
    if (ec != std::errc() || stop != end || !(value > 0.0) || value > SCALE_MOST) return false;
    *scale = value;
    return true;
}

std::string date_text(int key) {
    return ymd_text(key / 10000, key / 100 % 100, key % 100);
}

DatedTable read_dated_table(const std::string& contents, const WeatherCsvOptions& options) {
    DatedTable table;
    std::string_view text = contents;
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    const HeaderRow where = find_header(text, {});
    if (where.line == 0) {
        table.error = msg::IMPORT_EMPTY;
        return table;
    }
    table.header_line = where.line;
    table.decimal_comma = where.separator == ';';
    RecordReader records(text.substr(where.offset), where.separator, where.line);
    Record record;
    if (!records.next(&record, &table.error)) return table;
    for (const std::string& header : record.fields) table.headers.push_back(trimmed(header));
    while (table.headers.size() > 1 && table.headers.back().empty()) table.headers.pop_back();
    const auto date = std::find_if(table.headers.begin(), table.headers.end(),
                                   [](const std::string& h) { return recognise(h).role == DATE; });
    if (date == table.headers.end()) {
        table.error = msg::IMPORT_NO_DATE_COLUMN;
        return table;
    }
    table.date_column = static_cast<std::size_t>(date - table.headers.begin());

    // The rows and their stamps; the order of day and month is then settled
    // for the whole file as the weather's is.
    WeatherTable settled;
    Reader dates{options, &settled, {}, {}, nullptr, false, {}, {}};
    while (records.next(&record, &table.error)) {
        if (blank(record)) continue;
        while (record.fields.size() > table.headers.size() && trimmed(record.fields.back()).empty())
            record.fields.pop_back();
        if (record.fields.size() != table.headers.size()) {
            table.error = format_text(msg::IMPORT_FIELD_COUNT, record.line,
                                      static_cast<int>(record.fields.size()),
                                      static_cast<int>(table.headers.size()));
            return table;
        }
        Row row{};
        row.line = record.line;
        row.date = trimmed(record.fields[table.date_column]);
        if (!parse_stamp(row.date, &row.stamp)) {
            table.error = format_text(msg::IMPORT_BAD_DATE, record.line, excerpt(row.date).c_str());
            return table;
        }
        dates.rows.push_back(std::move(row));
        DatedRow dated{record.line, 0, 0, 0, {}};
        for (const std::string& field : record.fields) dated.fields.push_back(trimmed(field));
        table.rows.push_back(std::move(dated));
    }
    if (!table.error.empty()) return table;
    if (!dates.settle_dates()) {
        table.error = settled.error;
        table.rows.clear();
        return table;
    }
    table.notes = settled.notes;
    for (std::size_t i = 0; i < table.rows.size(); ++i) {
        table.rows[i].year = dates.rows[i].stamp.year;
        table.rows[i].month = dates.rows[i].stamp.first;
        table.rows[i].day = dates.rows[i].stamp.second;
    }
    return table;
}

std::string ignored_columns_line(const std::vector<std::string>& headers) {
    std::string ignored;
    for (const std::string& header : headers)
        ignored += (ignored.empty() ? "\"" : ", \"") + header + "\"";
    return format_text(msg::IMPORT_IGNORED, ignored.c_str());
}

bool is_missing_value(const std::string& field) {
    return missing_marker(trimmed(field), {});
}

bool read_table_number(const std::string& field, bool decimal_comma, double* value) {
    return parse_number(trimmed(field), decimal_comma, value) == Number::OK;
}

WeatherTable read_weather_table(const std::string& contents, const WeatherCsvOptions& options,
                                const DailyBlock* site) {
    WeatherTable result;
    std::string_view text = contents;
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    Reader reader{options, &result, {}, {}, site, false, {}, {}};
    const bool read = reader.read(text);
    if (result.header_line > 0)
        result.header_named = format_text(msg::IMPORT_HEADER_OF_ERROR, result.header_line,
                                          header_summary(reader.headers).c_str());
    if (!read) {
        result.days.clear();
        result.partial.clear();
        if (result.error != msg::IMPORT_EMPTY) result.error += result.header_named;
        return result;
    }
    result.notes.insert(result.notes.begin(),
                        format_text(msg::IMPORT_HEADER_ROW, result.header_line,
                                    header_summary(reader.headers).c_str()));
    return result;
}

std::string read_weather_file(const char* path, std::string* error) {
    std::string reason;
    const int fd = open_regular_for_reading(path, &reason);
    if (fd < 0) {
        *error = format_text(msg::CANNOT_OPEN_FILE, path, reason.c_str());
        return {};
    }
    std::string text;
    char block[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(fd, block, sizeof block);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            *error = format_text(msg::READ_PROBLEM, path, std::strerror(errno));
            break;
        }
        if (n == 0) break;
        // A spreadsheet's "Unicode" text is UTF-16, which says so in its first two bytes.
        if (text.empty() && n >= 2 &&
            ((block[0] == '\xFF' && block[1] == '\xFE') ||
             (block[0] == '\xFE' && block[1] == '\xFF'))) {
            *error = format_text(msg::IMPORT_UTF16, path);
            break;
        }
        if (std::memchr(block, '\0', static_cast<std::size_t>(n))) {
            *error = format_text(msg::READ_PROBLEM, path, msg::NOT_TEXT);
            break;
        }
        text.append(block, static_cast<std::size_t>(n));
        if (text.size() > WEATHER_CSV_MAX_BYTES) {
            *error = format_text(msg::IMPORT_TOO_LARGE, path, WEATHER_CSV_MAX_BYTES);
            break;
        }
    }
    ::close(fd);
    if (!error->empty()) text.clear();
    return text;
}
