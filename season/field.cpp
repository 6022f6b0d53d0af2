/*
 * Holds a season's optional field data, converts it to and from the *FIELD section, judges soil
 * readings and works out what the irrigation system must apply. The season owns its field through
 * one pointer, null while there is none; code that reads goes through season_field, code that
 * changes through edit_field or set_field. read_field_section starts after the opening line and
 * hands data lines to read_data_line; field_section_text writes the same keys in a fixed order,
 * with the kept lines last. Readings from the file enter through put_reading, which needs the list
 * sorted and keeps it so.
 */
#include "season/field.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "io/common.h"
#include "season/calendar.h"
#include "season/messages.h"

namespace {

// The section's lines; the line ends are CR LF on disk.
constexpr char kSectionLine[] = "\r\n*FIELD\r\n";
constexpr char kNamesHeader[] = "@KEY    VALUE\r\n";
constexpr char kNameLine[] = " NAME    %s\r\n";
constexpr char kCropLine[] = " CROP    %s\r\n";
constexpr char kAreaHeader[] = "@KEY        AREA UNIT\r\n";
// The widths only line up the columns, as reading splits at blanks. The decimals here and in the
// formats below must agree with the *_DECIMALS constants, or a stored value would differ from the
// one read back.
constexpr char kAreaLine[] = " AREA    %8.2f %s\r\n";
constexpr char kLastHeader[] = "@KEY    LASTIRR\r\n";
constexpr char kLastLine[] = " LASTIRR   %5ld\r\n";
constexpr char kSystemHeader[] = "@KEY      EFFIC   RATE   PASS\r\n";
constexpr char kSystemLine[] = " SYSTEM   %6.2f %6.2f %6.2f\r\n";
constexpr char kPercentHeader[] = "@KEY      DATE    PCT\r\n";
constexpr char kPercentLine[] = " PCT      %5ld %6.2f\r\n";
constexpr char kDepthsHeader[] = "@KEY      DATE  DEPTH    VWC  DEPTH    VWC ...\r\n";
constexpr char kDepthsStart[] = " VWC      %5ld";
constexpr char kDepthPair[] = " %6.1f %6.4f";

constexpr char kAcres[] = "AC", kHectares[] = "HA";
constexpr double kSquareMetresPerAcre = 4046.8564224;
constexpr double kAcresPerHectare = 10000.0 / kSquareMetresPerAcre;
constexpr double kCmPerMetre = 100.0;
// A gross amount a hair above a whole number of passes, from float32 inputs,
// does not ask for one more pass.
constexpr double kPassTolerance = 1e-9;
// The model's season ends on day 365: 31 December of a leap year has no soil water to set.
constexpr int kLastModelDay = 365;

// One shared object that lives to the end of the program, so season_field can return a reference
// even for a season without a field.
const SeasonField& empty_field() {
    static const SeasonField empty;
    return empty;
}

// Zero counts as given; only MISSING and values below it do not.
bool given(float value) {
    return value > MISSING;
}

// The words of a line after its key: blanks between them.
std::vector<std::string> words_of(const char* text) {
    std::vector<std::string> words;
    while (*text) {
        text += std::strspn(text, " \t\v\f\r\n");
        const std::size_t n = std::strcspn(text, " \t\v\f\r\n");
        // Blanks at the end of the line leave n at 0, so no empty word is added.
        if (n) words.emplace_back(text, n);
        text += n;
    }
    return words;
}

// A word that is a finite number and nothing else.
bool number_of(const std::string& word, double* value) {
    char* end = nullptr;
    errno = 0;
    *value = std::strtod(word.c_str(), &end);
    // strtod also takes "inf" and "nan", which isfinite refuses; the test of *end refuses "12x".
    // errno is cleared beforehand because a successful call leaves an old value standing.
    return end != word.c_str() && *end == '\0' && errno != ERANGE && std::isfinite(*value);
}

bool date_of(const std::string& word, int32_t* date) {
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(word.c_str(), &end, 10);
    // The date is checked as a long, before the cast, so a number too big for int32_t cannot wrap
    // into a date that looks real.
    if (end == word.c_str() || *end != '\0' || errno == ERANGE || !is_yyddd_date(value))
        return false;
    *date = static_cast<int32_t>(value);
    return true;
}

// The rest of the line after the key, without the blanks around it.
std::string rest_of(const char* text) {
    constexpr char blanks[] = " \t\v\f\r\n";
    text += std::strspn(text, blanks);
    std::size_t n = std::strlen(text);
    while (n > 0 && std::strchr(blanks, text[n - 1])) --n;
    return std::string(text, n);
}

// A key: a capital letter, then capitals and digits.
std::size_t key_length(const char* text) {
    if (!(*text >= 'A' && *text <= 'Z')) return 0;
    std::size_t n = 1;
    while ((text[n] >= 'A' && text[n] <= 'Z') || (text[n] >= '0' && text[n] <= '9')) ++n;
    return n;
}

// A positive value of the system, or -99 for one not given.
bool optional_positive(double value, float* out) {
    // Exact comparison works because -99 has no rounding error as a float or a double. Zero and
    // other negative values are refused.
    if (value == MISSING) {
        *out = MISSING;
        return true;
    }
    if (value <= 0.0) return false;
    *out = static_cast<float>(value);
    return true;
}

// One data line of the section into the field; "" when it reads, else why not.
std::string read_data_line(const char* line, SeasonField* field) {
    const char* at = line + std::strspn(line, " \t");
    const std::size_t n = key_length(at);
    // The key must end at a blank or at the line's end. "Pct" or "PCT," is therefore an error, not
    // an unknown key to keep.
    if (n == 0 || !(at[n] == '\0' || std::strchr(" \t\r\n", at[n])))
        return msg::FIELD_NOT_A_KEY;
    const std::string key(at, n);
    const char* values = at + n;
    if (key == "NAME" || key == "CROP") {
        std::string text = rest_of(values);
        const std::size_t most = key == "NAME" ? FIELD_NAME_MOST : CROP_NAME_MOST;
        if (text.size() > most) return format_text(msg::FIELD_TOO_LONG, key.c_str(), most);
        (key == "NAME" ? field->name : field->crop) = std::move(text);
        return "";
    }
    const std::vector<std::string> words = words_of(values);
    if (key == "AREA") {
        double area = 0.0;
        if (words.size() != 2 || !number_of(words[0], &area) || area <= 0.0 ||
            (words[1] != kAcres && words[1] != kHectares))
            return msg::FIELD_BAD_AREA;
        field->area = static_cast<float>(area);
        field->unit = words[1] == kAcres ? AreaUnit::ACRES : AreaUnit::HECTARES;
        return "";
    }
    if (key == "LASTIRR") {
        if (words.size() != 1 || !date_of(words[0], &field->last_irrigation))
            return format_text(msg::FIELD_BAD_DATE, key.c_str());
        return "";
    }
    if (key == "SYSTEM") {
        double value[3];
        // The order matters: all three words are parsed before any value is looked at. Efficiency
        // has no "not given" form and must lie above 0 and at most 100, as application_of divides
        // by it.
        if (words.size() != 3 || !number_of(words[0], &value[0]) ||
            !number_of(words[1], &value[1]) || !number_of(words[2], &value[2]) ||
            value[0] <= 0.0 || value[0] > EFFICIENCY_DEFAULT ||
            !optional_positive(value[1], &field->rate_in_h) ||
            !optional_positive(value[2], &field->pass_most_in))
            return msg::FIELD_BAD_SYSTEM;
        field->efficiency = static_cast<float>(value[0]);
        return "";
    }
    if (key == "PCT") {
        SoilReading reading{};
        double percent = 0.0;
        if (words.size() != 2 || !date_of(words[0], &reading.date) ||
            !number_of(words[1], &percent) || percent < 0.0 || percent > READING_PERCENT_MOST)
            return msg::FIELD_BAD_PERCENT;
        reading.percent = static_cast<float>(percent);
        put_reading(field, reading);
        return "";
    }
    if (key == "VWC") {
        SoilReading reading{};
        reading.percent = MISSING;
        // A date and whole pairs make an odd count: "26160 15.0 0.2500 30.0 0.2100" is five words,
        // two pairs. At least three words ensures one depth, without which at_depths() would take
        // the reading for a percent.
        if (words.size() < 3 || words.size() % 2 != 1 ||
            (words.size() - 1) / 2 > READING_DEPTHS_MOST || !date_of(words[0], &reading.date))
            return format_text(msg::FIELD_BAD_DEPTHS, READING_DEPTHS_MOST);
        for (std::size_t i = 1; i < words.size(); i += 2) {
            double depth = 0.0, water = 0.0;
            if (!number_of(words[i], &depth) || !number_of(words[i + 1], &water) || depth <= 0.0 ||
                depth > READING_DEPTH_MOST_CM || water < 0.0 || water > 1.0 ||
                (!reading.depths.empty() && depth <= reading.depths.back().depth_cm))
                return format_text(msg::FIELD_BAD_DEPTHS, READING_DEPTHS_MOST);
            reading.depths.push_back({static_cast<float>(depth), static_cast<float>(water)});
        }
        put_reading(field, reading);
        return "";
    }
    // A key of a later version: kept as it stands.
    field->kept.emplace_back(line, std::strcspn(line, "\r\n"));
    return "";
}

// A line that read_line cut at the buffer's end.
bool cut_short(const char* line) {
    const std::size_t n = std::strlen(line);
    // A full buffer without a newline at its end means the line may go on. Its remainder would
    // otherwise be read as a line of its own.
    return n == LINE_BUFFER - 1 && line[n - 1] != '\n';
}

} // namespace

// The reference is good until the season's field is released; do not hold it across set_field or
// release_field.
const SeasonField& season_field(const SeasonRecord* season) {
    return season->field ? *season->field : empty_field();
}

// The season owns the new object until release_field deletes it.
SeasonField* edit_field(SeasonRecord* season) {
    if (!season->field) season->field = new SeasonField;
    return season->field;
}

void set_field(SeasonRecord* season, const SeasonField& field) {
    if (field_is_empty(field)) {
        release_field(season);
        return;
    }
    *edit_field(season) = field;
}

void release_field(SeasonRecord* season) {
    delete season->field;
    // Back to null, so a second release does nothing and edit_field makes a new field.
    season->field = nullptr;
}

// A new member of SeasonField needs a test here, or a field holding nothing else would be dropped
// by set_field and left out of the file. The unit needs none, as it goes with the area.
bool field_is_empty(const SeasonField& f) {
    return f.name.empty() && f.crop.empty() && !given(f.area) && f.last_irrigation == 0 &&
           f.efficiency == EFFICIENCY_DEFAULT && !given(f.rate_in_h) && !given(f.pass_most_in) &&
           f.readings.empty() && f.kept.empty();
}

const std::string& field_name(const SeasonRecord* season) {
    return season_field(season).name;
}

int32_t last_irrigation_day(const SeasonRecord* season) {
    return season_field(season).last_irrigation;
}

std::string field_section_text(const SeasonField& f) {
    if (field_is_empty(f)) return "";
    std::string text = kSectionLine;
    if (!f.name.empty() || !f.crop.empty()) text += kNamesHeader;
    if (!f.name.empty()) append_text(&text, kNameLine, f.name.c_str());
    if (!f.crop.empty()) append_text(&text, kCropLine, f.crop.c_str());
    if (given(f.area)) {
        text += kAreaHeader;
        append_text(&text, kAreaLine, f.area, f.unit == AreaUnit::ACRES ? kAcres : kHectares);
    }
    if (f.last_irrigation) {
        text += kLastHeader;
        append_text(&text, kLastLine, static_cast<long>(f.last_irrigation));
    }
    // The three values share one line, so one that differs from its default brings the others
    // along: an efficiency of 85 alone is written as 85.00 -99.00 -99.00, and optional_positive
    // turns the -99.00 back into MISSING.
    if (f.efficiency != EFFICIENCY_DEFAULT || given(f.rate_in_h) || given(f.pass_most_in)) {
        text += kSystemHeader;
        append_text(&text, kSystemLine, f.efficiency, f.rate_in_h, f.pass_most_in);
    }
    // Each run of readings of one kind under its header.
    for (std::size_t i = 0; i < f.readings.size(); ++i) {
        const SoilReading& r = f.readings[i];
        // The list is in date order, so kinds can alternate: percent, percent, depths, percent
        // gives three headers.
        if (i == 0 || f.readings[i - 1].at_depths() != r.at_depths())
            text += r.at_depths() ? kDepthsHeader : kPercentHeader;
        if (r.at_depths()) {
            append_text(&text, kDepthsStart, static_cast<long>(r.date));
            for (const DepthWater& d : r.depths)
                append_text(&text, kDepthPair, d.depth_cm, d.water);
            text += "\r\n";
        } else {
            append_text(&text, kPercentLine, static_cast<long>(r.date), r.percent);
        }
    }
    // These must come last. A kept line starting with '*' makes the reader keep everything after
    // it unread, so a reading written below it would be lost to the field.
    for (const std::string& line : f.kept) {
        text += line;
        text += "\r\n";
    }
    return text;
}

bool is_field_section_line(const char* line) {
    if (line[0] != '*') return false;
    // Blanks around the name are ignored: "* FIELD" matches, "*FIELDS" does not.
    return rest_of(line + 1) == "FIELD";
}

bool read_field_section(TextFile* file, SeasonField* field, std::string* bad_line,
                        std::string* why) {
    *field = SeasonField{};
    why->clear();
    char line[LINE_BUFFER];
    bool later_section = false; // a section of a later version: kept line by line
    while (read_line(file, line)) {
        if (cut_short(line)) {
            *bad_line = line;
            *why = format_text(msg::FIELD_LINE_TOO_LONG, LINE_BUFFER - 2);
            return false;
        }
        // Never set back: from here to the end of the file each line is kept. The test stands
        // before the skip below so that '@', '!' and blank lines of a later section are kept too.
        if (line[0] == '*') later_section = true;
        if (later_section) {
            field->kept.emplace_back(line, std::strcspn(line, "\r\n"));
            continue;
        }
        // Headers are not stored, as field_section_text writes its own.
        if (line[0] == '!' || line[0] == '@' || line[std::strspn(line, " \t\n\v\f\r")] == '\0')
            continue;
        *why = read_data_line(line, field);
        if (!why->empty()) {
            *bad_line = line;
            return false;
        }
    }
    // read_line stops both at the end and on a read error; failed() tells them apart, with *why
    // still empty.
    return !file->failed();
}

void put_reading(SeasonField* field, const SoilReading& reading) {
    auto& list = field->readings;
    // A binary search for the first reading not before the new date. With 26150 and 26160 in the
    // list, 26155 goes between them, while 26160 replaces the second whole, even when one is a
    // percent and the other is at depths.
    const auto at = std::lower_bound(
        list.begin(), list.end(), reading.date,
        [](const SoilReading& r, int32_t date) { return r.date < date; });
    if (at != list.end() && at->date == reading.date)
        *at = reading;
    else
        list.insert(at, reading);
}

// The pointer goes into the list, so a later put_reading can leave it dangling.
const SoilReading* reading_on(const SeasonField& field, int32_t date) {
    for (const SoilReading& r : field.readings)
        if (r.date == date) return &r;
    return nullptr;
}

// The first rule broken gives the message. The year is tested first, which lets the planting test
// compare days of the year alone: planted on 26100, a reading of 26095 is refused because 95 is
// below 100.
std::string reading_refusal(const SeasonRecord* season, const SoilReading& r, int32_t today) {
    const std::string date = iso_date(r.date);
    if (year_of(r.date) != season->PYEAR)
        return format_text(msg::READING_OTHER_YEAR, date.c_str(), full_year(season->PYEAR));
    if (day_of_year(r.date) < day_of_year(season->PDATE))
        return format_text(msg::READING_BEFORE_PLANTING, date.c_str(),
                           iso_date(season->PDATE).c_str());
    // Full years, because two-digit ones do not sort across the century: 95 is 1995 and comes
    // before 26, which is 2026.
    const int today_year = full_year(year_of(today)), year = full_year(year_of(r.date));
    if (year > today_year || (year == today_year && day_of_year(r.date) > day_of_year(today)))
        return format_text(msg::READING_AFTER_TODAY, date.c_str(), iso_date(today).c_str());
    if (day_of_year(r.date) > kLastModelDay)
        return format_text(msg::READING_LAST_DAY, date.c_str());
    if (!r.at_depths()) {
        // Written as a negated range so that NaN, which fails every comparison, is refused as
        // well. The depth and water tests below do the same.
        if (!(r.percent >= 0.0f && r.percent <= READING_PERCENT_MOST))
            return format_text(msg::READING_PERCENT_RANGE, date.c_str(), r.percent);
        return "";
    }
    const SoilProfile& soil = season->soil;
    for (const DepthWater& d : r.depths) {
        // Layers count from 1, and 0 means none found. The first layer whose SLB reaches the depth
        // holds it: with 15 and 30, a depth of 15 is in layer 1, 15.1 in layer 2, and 31 in none.
        // Without SLB every depth is refused.
        int layer = 0;
        for (int i = 1; soil.SLB && i <= soil.NLAYR && layer == 0; ++i)
            if (d.depth_cm <= soil.SLB[i]) layer = i;
        if (layer == 0 || !(d.depth_cm > 0.0f))
            return format_text(msg::READING_DEPTH_OUTSIDE, date.c_str(), d.depth_cm);
        if (!(d.water >= 0.0f && d.water <= soil.SSAT[layer]))
            return format_text(msg::READING_WATER_RANGE, date.c_str(), d.water * 100.0,
                               d.depth_cm, soil.SSAT[layer] * 100.0);
    }
    return "";
}

// Efficiency must be above 0. For example, 0.85 in net at 85 % is 1.00 in gross; at 0.5 in/h that
// runs 2 hours, with at most 0.4 in a pass it takes 3 passes (2.5 rounded up) of 0.333 in, and on
// 40 acres it comes to 40 acre-inches. Parts the field does not give stay zero with their has_
// flag false.
Application application_of(const SeasonField& f, double net_in) {
    Application a{};
    a.net_in = net_in;
    a.efficiency = f.efficiency;
    a.gross_in = net_in / (a.efficiency / 100.0);
    a.has_run_time = given(f.rate_in_h);
    if (a.has_run_time) {
        a.rate_in_h = f.rate_in_h;
        a.hours = a.gross_in / a.rate_in_h;
    }
    a.passes = 1;
    a.has_passes = given(f.pass_most_in);
    if (a.has_passes && a.gross_in > 0.0)
        a.passes = static_cast<int>(std::ceil(a.gross_in / f.pass_most_in - kPassTolerance));
    // A gross amount so small that the tolerance brings it to zero or below would give no pass,
    // and the next line divides by the count.
    if (a.passes < 1) a.passes = 1;
    a.pass_in = a.gross_in / a.passes;
    a.has_volume = given(f.area);
    if (a.has_volume) {
        // Both units become acres first, so the two volumes below share one area: 10 ha is about
        // 24.71 acres.
        const double acres = f.unit == AreaUnit::HECTARES ? f.area * kAcresPerHectare : f.area;
        a.acre_inches = a.gross_in * acres;
        a.cubic_metres = a.gross_in * CM_PER_INCH / kCmPerMetre * acres * kSquareMetresPerAcre;
    }
    return a;
}

// For example, 0.25004 at 4 decimals becomes 2500.4, rounds to 2500 and returns 0.25. Halves round
// away from zero, and MISSING comes through unchanged.
float at_file_precision(double value, int decimals) {
    const double scale = std::pow(10.0, decimals);
    return static_cast<float>(std::round(value * scale) / scale);
}
