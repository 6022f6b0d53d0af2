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

// The steps of reading; each false means the file is not a season.
bool read_general(TextFile* file, char line[LINE_BUFFER], SeasonRecord* season) {
    if (read_significant_line(file, line) != LINE_SECTION) return false;
    if (read_significant_line(file, line) != LINE_DATA) return false;
    long date = 0;
    const int read =
        std::sscanf(line, kReadGeneral, &date, &season->IRDEP, &season->TRGGR, &season->ROWSP,
                    &season->PLD, &season->PLDEP, &season->BSTMP, &season->PHYL, &season->NAO,
                    &season->COK, &season->B, &season->RUE, &season->RPF1, &season->RPF2,
                    &season->RLC, &season->RDF1, &season->RDF2, &season->PNDMX);
    // Like the other values, the date stays in the record once read, even when
    // the line or the date is refused.
    if (read >= 1) season->PDATE = static_cast<int32_t>(date);
    if (read != 18 || !is_yyddd_date(date)) return false;
    if (!all_finite({season->IRDEP, season->TRGGR, season->ROWSP, season->PLD, season->PLDEP,
                     season->BSTMP, season->PHYL, season->NAO, season->COK, season->B, season->RUE,
                     season->RPF1, season->RPF2, season->RLC, season->RDF1, season->RDF2,
                     season->PNDMX}))
        return false;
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

bool read_weather(TextFile* file, char line[LINE_BUFFER], DailyBlock* daily) {
    reset_daily_block(daily);
    if (read_significant_line(file, line) != LINE_SECTION) return false;
    if (read_significant_line(file, line) != LINE_DATA) return false;
    // A longer name is cut to what SITE holds, as the weather file's names are.
    std::memset(daily->SITE, 0, sizeof daily->SITE);
    std::memcpy(daily->SITE, line, strnlen(line, sizeof daily->SITE - 1));
    strip_newline(daily->SITE);
    if (!read_weather_data(daily, daily->SITE)) return false;
    for (;;) {
        const int kind = read_significant_line(file, line);
        if (kind == LINE_SECTION) return true;
        if (kind == LINE_END) return false;
        DayLine day;
        const bool whole = read_day_line(line, &day);
        int d = whole ? day.number : 0;
        if (!whole && std::sscanf(line, kReadDayNumber, &d) != 1) return false;
        if (d < 1 || d >= DAY_SLOTS) return false;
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
                return false;
        }
        if (!all_finite(
                {daily->TMIN[d], daily->TMAX[d], daily->RAIN[d], daily->IRR[d], daily->SOLRD[d]}))
            return false;
    }
}

bool read_soil(TextFile* file, char line[LINE_BUFFER], SoilProfile* soil) {
    set_default_soil(soil);
    if (read_significant_line(file, line) != LINE_DATA) return false;
    char iden[sizeof soil->IDEN] = "";
    int used = 0;
    if (std::sscanf(line, kReadIdentifier, iden, &used) < 1) return false;
    std::memcpy(soil->IDEN, iden, sizeof iden);
    read_description(line + used, soil->DESC);
    if (read_significant_line(file, line) != LINE_DATA) return false;
    int layers;
    if (std::sscanf(line, kReadProfile, &layers, &soil->SALB, &soil->SWF) != 3) return false;
    if (!all_finite({soil->SALB, soil->SWF})) return false;
    if (layers < 0 || layers > MAX_SOIL_LAYERS) return false;
    allocate_soil_layers(soil, layers);
    for (int i = 1; i <= layers; ++i) {
        if (read_significant_line(file, line) != LINE_DATA) return false;
        if (std::sscanf(line, kReadLayer, &soil->SLB[i], &soil->SLLL[i], &soil->SDUL[i],
                        &soil->SSAT[i], &soil->RWUCN[i], &soil->SSKS[i], &soil->SBDM[i],
                        &soil->SWCX[i]) != 8)
            return false;
        if (!all_finite({soil->SLB[i], soil->SLLL[i], soil->SDUL[i], soil->SSAT[i], soil->RWUCN[i],
                         soil->SSKS[i], soil->SBDM[i], soil->SWCX[i]}))
            return false;
        soil->SWCX[i] = soil->SSKS[i] * kSavedMatrixShare;
        soil->InitSW[i] = (soil->SDUL[i] - soil->SLLL[i]) * soil->SWF + soil->SLLL[i];
    }
    return true;
}

// Our own section after the last layer line, when the file has one: what
// stands between is not read, as before the section existed.
bool read_field(TextFile* file, char line[LINE_BUFFER], SeasonRecord* season) {
    for (;;) {
        const int kind = read_significant_line(file, line);
        if (kind == LINE_END) return !file->failed();
        if (kind == LINE_SECTION && is_field_section_line(line)) break;
    }
    std::string error;
    if (!read_field_section(file, edit_field(season), &error)) {
        if (!error.empty())
            show_errorf(msg::FIELD_SECTION_UNREADABLE, file->path().c_str(), error.c_str());
        return false;
    }
    if (field_is_empty(*season->field)) release_field(season);
    return true;
}

} // namespace

int read_management_file(SeasonRecord* season, const char* path) {
    TextFile file;
    std::string reason;
    if (!file.open(path, &reason)) {
        show_errorf(msg::CANNOT_OPEN_FILE, path, reason.c_str());
        return 0;
    }
    release_field(season);
    char line[LINE_BUFFER];
    const bool ok = read_general(&file, line, season) && read_weather(&file, line, season->daily) &&
                    read_soil(&file, line, &season->soil) && read_field(&file, line, season);
    return ok ? 1 : 0;
}

int write_management_file(const SeasonRecord* season, const char* path) {
    if (!site_reads_back(season->daily->SITE)) {
        show_errorf(msg::UNSAVED_SITE_NAME, path, season->daily->SITE);
        return 0;
    }
    std::string reason;
    switch (save_file(path, management_file_text(season), &reason)) {
    case SaveResult::SAVED:
        return 1;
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
