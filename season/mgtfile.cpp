#include "season/mgtfile.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>

#include "io/common.h"
#include "io/safesave.h"
#include "io/textfile.h"
#include "io/utf8.h"
#include "season/calendar.h"
#include "season/field.h"
#include "season/messages.h"
#include "season/soilfile.h"
#include "season/weatherfile.h"

namespace {

// SWCX is saved but not read back: a reopened season rebuilds it as a quarter
// of SSKS, while loading the soil from the library gives a third of SSKS
// (soilfile.cpp). Both are the files' own rules, so a season runs with another
// matrix conductivity after a save and reopen; that is deliberate.
constexpr float kSavedMatrixShare = 0.25f;

// The stored file's lines; the line ends are CR LF on disk.
constexpr char kGeneralHeader[] = "*GENERAL\r\n\r\n"
                                  "@PDATE IRDEP TRGGR ROWSP   PLD PLDEP BSTMP  PHYL   NAO   COK  "
                                  "   B   RUE  RPF1  RPF2   RLC  RDF1  RDF2 PNDMX\r\n";
constexpr char kGeneralLine[] = " %5ld %5.2f %5.2f %5.2f %5.2f %5.2f %5.2f %5.2f %5.2f %5.2f"
                                " %5.2f %5.2f %5.2f %5.2f %5.2f %5.2f %5.2f %5.2f";
constexpr char kWeatherHeader[] = "\r\n\r\n*WEATHER\r\n";
constexpr char kSiteLine[] = "%.40s\r\n";
constexpr char kDayHeader[] = "@DOY  TMIN  TMAX  RAIN   IRR COVER SOLRD\r\n";
constexpr char kDayLine[] = " %3d %5.0f %5.0f %5.2f %5.2f %5c %5.2f\r\n";
constexpr char kSoilHeader[] = "\r\n*SOIL\r\n"
                               "@IDEN...... DESC.................\r\n";
constexpr char kIdentityLine[] = " %10.10s %.50s\r\n";
constexpr char kProfileHeader[] = "@NLAYR  SALB   SWF\r\n";
constexpr char kProfileLine[] = " %5d %5.2f %5.2f\r\n";
constexpr char kLayerHeader[] = "@  SLB  SLLL  SDUL  SSAT RWUCN  SSKS  SBDM  SWCX\r\n";
constexpr char kLayerLine[] = " %5.0f %5.3f %5.3f %5.3f %5.3f %5.2f %5.3f %5.2f\r\n";

constexpr char kReadGeneral[] = " %ld%f%f%f%f%f%f%f%f%f%f%f%f%f%f%f%f%f";
constexpr char kReadDayNumber[] = "%d";
constexpr char kReadDay[] = "%d%f%f%f%f     %c%f";
constexpr char kReadIdentifier[] = "%10s%n";
constexpr char kReadProfile[] = "%d%f%f";
constexpr char kReadLayer[] = "%f%f%f%f%f%f%f%f";

// A blank or a terminator written as the cover code would make the day line
// unreadable; such a day has no cover.
char saved_cover(char cover) {
    return (cover == '\0' || std::strchr(" \t\n\v\f\r", cover)) ? COVER_NONE : cover;
}

} // namespace

std::string management_file_text(const SeasonRecord* season) {
    std::string text;
    text += kGeneralHeader;
    append_text(&text, kGeneralLine, static_cast<long>(season->PDATE), season->IRDEP, season->TRGGR,
                season->ROWSP, season->PLD, season->PLDEP, season->BSTMP, season->PHYL, season->NAO,
                season->COK, season->B, season->RUE, season->RPF1, season->RPF2, season->RLC,
                season->RDF1, season->RDF2, season->PNDMX);
    const DailyBlock* daily = season->daily;
    text += kWeatherHeader;
    append_text(&text, kSiteLine, daily->SITE);
    text += kDayHeader;
    // Every day the reader takes back, 31 December of a leap year included.
    // The format writes a day by its TMAX, not by has_data(): a file's line
    // with only a high comes back as it was, and the program sets both.
    for (int d = 1; d < DAY_SLOTS; ++d)
        if (daily->TMAX[d] > MISSING)
            append_text(&text, kDayLine, d, daily->TMIN[d], daily->TMAX[d], daily->RAIN[d],
                        daily->IRR[d], saved_cover(daily->COVER[d]), daily->SOLRD[d]);
    const SoilProfile& soil = season->soil;
    text += kSoilHeader;
    append_text(&text, kIdentityLine, soil.IDEN, soil.DESC);
    text += kProfileHeader;
    append_text(&text, kProfileLine, soil.NLAYR, soil.SALB, soil.SWF);
    text += kLayerHeader;
    for (int i = 1; i <= soil.NLAYR; ++i)
        append_text(&text, kLayerLine, soil.SLB[i], soil.SLLL[i], soil.SDUL[i], soil.SSAT[i],
                    soil.RWUCN[i], soil.SSKS[i], soil.SBDM[i], soil.SWCX[i]);
    text += field_section_text(season_field(season));
    return text;
}

namespace {

// The description is the rest of the identifier's line, so a description of
// several words comes back whole: leading and trailing blanks dropped, cut to
// the 50 characters DESC holds. A soil saved without one gives "".
void read_description(const char* rest, char desc[sizeof SoilProfile::DESC]) {
    constexpr char blanks[] = " \t\n\v\f\r";
    rest += std::strspn(rest, blanks);
    std::size_t n = strnlen(rest, sizeof SoilProfile::DESC - 1);
    while (n > 0 && std::strchr(blanks, rest[n - 1])) --n;
    std::memset(desc, 0, sizeof SoilProfile::DESC);
    std::memcpy(desc, rest, n);
}

// The site line is read back as the first line after the weather section that
// is not a comment, header or blank: a name that would be one cannot be saved.
bool site_reads_back(const char* site) {
    return site[std::strspn(site, " \t\v\f\r")] != '\0' && !std::strchr("!@*", site[0]);
}

// "nan" and "inf" read as numbers, but no season holds them: they make a
// line as unreadable as a missing number.
bool all_finite(std::initializer_list<float> values) {
    for (float v : values)
        if (!std::isfinite(v)) return false;
    return true;
}

// A line as a refusal quotes it: without its line end, cut to a few words.
std::string quoted(const char* line) {
    return excerpt(std::string_view(line, std::strcspn(line, "\r\n")));
}

// A refusal: false, with the reason for the caller.
bool refuse(std::string* why, std::string reason) {
    *why = std::move(reason);
    return false;
}

// The next significant line is of `kind`; else false with the reason: the
// read that failed, the end of the file, or what stands there instead.
bool expect_line(TextFile* file, char line[LINE_BUFFER], int kind, const char* what,
                 std::string* why) {
    const int got = read_significant_line(file, line);
    if (got == kind) return true;
    if (file->failed()) return refuse(why, msg::MGT_NOT_READ);
    if (got == LINE_END) return refuse(why, format_text(msg::MGT_ENDS_BEFORE, what));
    return refuse(why, format_text(got == LINE_SECTION ? msg::MGT_SECTION_INSTEAD
                                                       : msg::MGT_DATA_INSTEAD,
                                   quoted(line).c_str(), what));
}

// The steps of reading; each false means the file is not a season, and why.
bool read_general(TextFile* file, char line[LINE_BUFFER], SeasonRecord* season,
                  std::string* why) {
    if (!expect_line(file, line, LINE_SECTION, msg::MGT_GENERAL_SECTION, why)) return false;
    if (!expect_line(file, line, LINE_DATA, msg::MGT_GENERAL_LINE, why)) return false;
    long date = 0;
    const int read =
        std::sscanf(line, kReadGeneral, &date, &season->IRDEP, &season->TRGGR, &season->ROWSP,
                    &season->PLD, &season->PLDEP, &season->BSTMP, &season->PHYL, &season->NAO,
                    &season->COK, &season->B, &season->RUE, &season->RPF1, &season->RPF2,
                    &season->RLC, &season->RDF1, &season->RDF2, &season->PNDMX);
    // Like the other values, the date stays in the record once read, even when
    // the line or the date is refused.
    if (read >= 1) season->PDATE = static_cast<int32_t>(date);
    if (read != 18)
        return refuse(why, format_text(msg::MGT_GENERAL_COUNT, read < 0 ? 0 : read));
    if (!is_yyddd_date(date)) return refuse(why, format_text(msg::MGT_PLANTING_DATE, date));
    if (!all_finite({season->IRDEP, season->TRGGR, season->ROWSP, season->PLD, season->PLDEP,
                     season->BSTMP, season->PHYL, season->NAO, season->COK, season->B, season->RUE,
                     season->RPF1, season->RPF2, season->RLC, season->RDF1, season->RDF2,
                     season->PNDMX}))
        return refuse(why, msg::MGT_GENERAL_NOT_NUMBER);
    yyddd_to_date(season->PDATE, &season->PYEAR, &season->PMONTH, &season->PDAY);
    return true;
}

// A day line's seven fields (kReadDay) when every number is a whole token
// that strtol or strtof takes entirely: sscanf then reads the same characters
// to the same values, at many times the cost. False leaves the line to
// sscanf, which decides what any other line gives.
struct DayLine {
    int number;
    float tmin, tmax, rain, irr;
    char cover;
    float solrd;
};

bool ends_token(const char* at) {
    return *at == '\0' || std::isspace(static_cast<unsigned char>(*at));
}

// The line's first `count` fields are numbers written whole: "0.-25" is no
// number, though scanf reads it as two ("0." and "-25") and shifts every
// later field of the line.
bool whole_numbers(const char* line, int count) {
    const char* at = line;
    for (int i = 0; i < count; ++i) {
        char* end;
        std::strtof(at, &end);
        if (end == at || !ends_token(end)) return false;
        at = end;
    }
    return true;
}

bool read_day_line(const char* line, DayLine* day) {
    char* end;
    errno = 0;
    const long number = std::strtol(line, &end, 10);
    if (end == line || !ends_token(end) || errno == ERANGE || number < INT_MIN || number > INT_MAX)
        return false;
    day->number = static_cast<int>(number);
    const char* at = end;
    for (float* value : {&day->tmin, &day->tmax, &day->rain, &day->irr}) {
        *value = std::strtof(at, &end);
        if (end == at || !ends_token(end)) return false;
        at = end;
    }
    while (std::isspace(static_cast<unsigned char>(*at))) ++at;
    if (*at == '\0') return false;
    day->cover = *at++;
    day->solrd = std::strtof(at, &end);
    return end != at && ends_token(end);
}

bool read_weather(TextFile* file, char line[LINE_BUFFER], DailyBlock* daily, std::string* why) {
    reset_daily_block(daily);
    if (!expect_line(file, line, LINE_SECTION, msg::MGT_WEATHER_SECTION, why)) return false;
    if (!expect_line(file, line, LINE_DATA, msg::MGT_SITE_LINE, why)) return false;
    // A longer name is cut to what SITE holds, as the weather file's names are.
    std::memset(daily->SITE, 0, sizeof daily->SITE);
    std::memcpy(daily->SITE, line, strnlen(line, sizeof daily->SITE - 1));
    strip_newline(daily->SITE);
    if (!read_weather_data(daily, daily->SITE))
        return refuse(why, format_text(msg::MGT_SITE_NOT_LOADED, daily->SITE));
    for (;;) {
        const int kind = read_significant_line(file, line);
        if (kind == LINE_SECTION) return true;
        if (kind == LINE_END)
            return refuse(why, file->failed() ? std::string(msg::MGT_NOT_READ)
                                              : format_text(msg::MGT_ENDS_BEFORE,
                                                            msg::MGT_SOIL_SECTION));
        DayLine day;
        const bool whole = read_day_line(line, &day);
        int d = whole ? day.number : 0;
        if (!whole && std::sscanf(line, kReadDayNumber, &d) != 1)
            return refuse(why, format_text(msg::MGT_BAD_DAY_LINE, quoted(line).c_str()));
        if (d < 1 || d >= DAY_SLOTS)
            return refuse(why, format_text(msg::MGT_DAY_OUTSIDE, quoted(line).c_str(), d));
        if (whole) {
            daily->TMIN[d] = day.tmin;
            daily->TMAX[d] = day.tmax;
            daily->RAIN[d] = day.rain;
            daily->IRR[d] = day.irr;
            daily->COVER[d] = day.cover;
            daily->SOLRD[d] = day.solrd;
        } else {
            // Straight into the day's slots: a short line leaves what it gave.
            int again;
            if (std::sscanf(line, kReadDay, &again, &daily->TMIN[d], &daily->TMAX[d],
                            &daily->RAIN[d], &daily->IRR[d], &daily->COVER[d],
                            &daily->SOLRD[d]) != 7)
                return refuse(why, format_text(msg::MGT_BAD_DAY_LINE, quoted(line).c_str()));
        }
        if (!all_finite(
                {daily->TMIN[d], daily->TMAX[d], daily->RAIN[d], daily->IRR[d], daily->SOLRD[d]}))
            return refuse(why, format_text(msg::MGT_DAY_NOT_NUMBER, quoted(line).c_str()));
    }
}

bool read_soil(TextFile* file, char line[LINE_BUFFER], SoilProfile* soil, std::string* why) {
    set_default_soil(soil);
    if (!expect_line(file, line, LINE_DATA, msg::MGT_SOIL_LINE, why)) return false;
    char iden[sizeof soil->IDEN] = "";
    int used = 0;
    // A data line always holds a word, so the identifier always reads.
    std::sscanf(line, kReadIdentifier, iden, &used);
    std::memcpy(soil->IDEN, iden, sizeof iden);
    read_description(line + used, soil->DESC);
    if (!expect_line(file, line, LINE_DATA, msg::MGT_PROFILE_LINE, why)) return false;
    int layers;
    if (std::sscanf(line, kReadProfile, &layers, &soil->SALB, &soil->SWF) != 3 ||
        !whole_numbers(line, 3))
        return refuse(why, format_text(msg::MGT_BAD_PROFILE_LINE, quoted(line).c_str()));
    if (!all_finite({soil->SALB, soil->SWF})) return refuse(why, msg::MGT_PROFILE_NOT_NUMBER);
    if (layers < 0) return refuse(why, format_text(msg::MGT_NEGATIVE_LAYERS, layers));
    if (layers > MAX_SOIL_LAYERS)
        return refuse(why, format_text(msg::MGT_TOO_MANY_LAYERS, layers, MAX_SOIL_LAYERS));
    allocate_soil_layers(soil, layers);
    for (int i = 1; i <= layers; ++i) {
        const std::string what = format_text(msg::MGT_LAYER_LINE, i, layers);
        if (!expect_line(file, line, LINE_DATA, what.c_str(), why)) return false;
        if (std::sscanf(line, kReadLayer, &soil->SLB[i], &soil->SLLL[i], &soil->SDUL[i],
                        &soil->SSAT[i], &soil->RWUCN[i], &soil->SSKS[i], &soil->SBDM[i],
                        &soil->SWCX[i]) != 8 ||
            !whole_numbers(line, 8))
            return refuse(why, format_text(msg::MGT_BAD_LAYER_LINE, i, quoted(line).c_str()));
        if (!all_finite({soil->SLB[i], soil->SLLL[i], soil->SDUL[i], soil->SSAT[i], soil->RWUCN[i],
                         soil->SSKS[i], soil->SBDM[i], soil->SWCX[i]}))
            return refuse(why, format_text(msg::MGT_LAYER_NOT_NUMBER, i));
        soil->SWCX[i] = soil->SSKS[i] * kSavedMatrixShare;
        soil->InitSW[i] = (soil->SDUL[i] - soil->SLLL[i]) * soil->SWF + soil->SLLL[i];
    }
    return true;
}

// The data lines after the last layer line that read as layer lines, up to
// the next section line, a line of another kind or the end; the reader takes
// none of them, and a failed read there is not a fault of the season.
int count_layer_lines(TextFile* file, char line[LINE_BUFFER]) {
    file->keep_failures_quiet();
    int count = 0;
    float v[8];
    while (read_significant_line(file, line) == LINE_DATA &&
           std::sscanf(line, kReadLayer, &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6],
                       &v[7]) == 8)
        ++count;
    return count;
}

// Our own section after the last layer line, when the file has one, from
// the line the layer lines' count stopped at: what stands between is not
// read, as before the section existed, and neither is a failed read there.
bool read_field(TextFile* file, char line[LINE_BUFFER], SeasonRecord* season, std::string* why) {
    while (!is_field_section_line(line))
        if (read_significant_line(file, line) == LINE_END) return true;
    std::string bad_line, reason;
    if (!read_field_section(file, edit_field(season), &bad_line, &reason)) {
        if (reason.empty()) return refuse(why, msg::MGT_NOT_READ);
        return refuse(why, format_text(msg::MGT_BAD_FIELD_LINE, quoted(bad_line.c_str()).c_str(),
                                       reason.c_str()));
    }
    if (field_is_empty(*season->field)) release_field(season);
    return true;
}

} // namespace

int read_management_file(SeasonRecord* season, const char* path, MgtRead* report) {
    MgtRead ignored;
    MgtRead* r = report ? report : &ignored;
    *r = MgtRead{};
    TextFile file;
    std::string reason;
    if (!file.open(path, &reason)) {
        show_errorf(msg::CANNOT_OPEN_FILE, path, reason.c_str());
        r->fault = msg::MGT_NOT_OPENED;
        return 0;
    }
    release_field(season);
    season->file_identity = file.identity();
    char line[LINE_BUFFER];
    const bool ok = read_general(&file, line, season, &r->fault) &&
                    read_weather(&file, line, season->daily, &r->fault) &&
                    read_soil(&file, line, &season->soil, &r->fault);
    if (!ok) return 0;
    r->extra_layer_lines = count_layer_lines(&file, line);
    return read_field(&file, line, season, &r->fault) ? 1 : 0;
}

int read_management_file(SeasonRecord* season, const char* path) {
    return read_management_file(season, path, nullptr);
}

int read_season_file(SeasonRecord* season, const char* path) {
    MgtRead report;
    if (!read_management_file(season, path, &report)) {
        show_errorf(msg::INVALID_FORMAT, path, report.fault.c_str());
        return 0;
    }
    if (report.extra_layer_lines > 0) {
        const int layers = season->soil.NLAYR;
        show_errorf(msg::EXTRA_LAYER_LINES, path, layers + report.extra_layer_lines, layers,
                    layers);
    }
    return 1;
}

namespace {

// The save of both writers; CHANGED only with options.read_as.
int write_with(const SeasonRecord* season, const char* path, const SaveOptions& options) {
    if (!site_reads_back(season->daily->SITE)) {
        show_errorf(msg::UNSAVED_SITE_NAME, path, season->daily->SITE);
        return 0;
    }
    std::string reason;
    switch (save_file(path, management_file_text(season), &reason, options)) {
    case SaveResult::SAVED:
        return 1;
    case SaveResult::CHANGED:
        return SEASON_FILE_CHANGED;
    case SaveResult::NOT_CREATED:
        show_errorf(msg::CANNOT_CREATE_FILE, path, reason.c_str());
        break;
    case SaveResult::NOT_WRITTEN:
        show_errorf(msg::CANNOT_WRITE_FILE, path, reason.c_str());
        break;
    case SaveResult::DAMAGED:
        show_errorf(msg::SAVE_DAMAGED, path, reason.c_str());
        break;
    }
    return 0;
}

} // namespace

int write_management_file(const SeasonRecord* season, const char* path) {
    return write_with(season, path, SaveOptions{});
}

int write_season_file(SeasonRecord* season, const char* path, bool unless_changed) {
    SaveOptions options;
    FileIdentity written;
    options.saved_as = &written;
    if (unless_changed && season->file_identity.known()) options.read_as = &season->file_identity;
    const int result = write_with(season, path, options);
    if (result == 1) season->file_identity = written;
    return result;
}
