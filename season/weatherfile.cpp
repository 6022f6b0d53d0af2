#include "season/weatherfile.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "season/common.h"
#include "season/messages.h"
#include "season/textfile.h"

namespace {

constexpr char kWeatherFile[] = "WEATHER.WTH";
constexpr std::size_t kNameColumn = 47; // column 48 on (0-based index)
constexpr std::size_t kListNameLength = 39;
constexpr std::size_t kSiteLength = sizeof(DailyBlock::SITE) - 1;
constexpr int kDaysWithNormals = 365;
constexpr double kMinutesToDegrees = 1.0 / 60;
constexpr double kRadiansPerDay = 0.0172; // one year of the normals' cosine
constexpr int kWarmestDay = 200;

bool open_weather_file(TextFile* file) {
    const std::string path = startup_path(kWeatherFile);
    std::string reason;
    if (file->open(path.c_str(), &reason)) return true;
    show_errorf(msg::CANNOT_OPEN_WEATHER_FILE, path.c_str(), reason.c_str());
    return false;
}

// The site name of a line: column 48 up to the line feed, "" for a short line.
std::string site_name(const char* line) {
    if (std::strlen(line) <= kNameColumn) return "";
    const char* name = line + kNameColumn;
    return std::string(name, std::strcspn(name, "\n"));
}

// A normal truncated toward zero to 16 bits; false where that is not possible.
bool whole_normal(float value, float* normal) {
    if (!(value > -32769.0f && value < 32768.0f)) return false;
    *normal = static_cast<float>(static_cast<int16_t>(value));
    return true;
}

} // namespace

int count_weather_sites(int* count) {
    *count = 0;
    TextFile file;
    if (!open_weather_file(&file)) return 0;
    char line[LINE_BUFFER];
    while (*count < INT_MAX && read_significant_line(&file, line) != LINE_END) ++*count;
    if (!file.failed()) return 1;
    *count = 0;
    return 0;
}

int list_weather_sites(int count, std::vector<std::string>* names) {
    names->clear();
    TextFile file;
    if (!open_weather_file(&file)) return 0;
    char line[LINE_BUFFER];
    for (int i = 0; i < count && read_significant_line(&file, line) != LINE_END; ++i)
        names->push_back(site_name(line).substr(0, kListNameLength));
    if (!file.failed()) return 1;
    names->clear();
    return 0;
}

int read_weather_data(DailyBlock* daily, const char* name) {
    // The name is matched as SITE will hold it, so that the site saved with a
    // season is the one it loads again. A copy: name may be daily->SITE.
    const std::string wanted = std::string(name).substr(0, kSiteLength);
    TextFile file;
    if (!open_weather_file(&file)) return 0;
    char line[LINE_BUFFER];
    bool found = false;
    while (!found && read_significant_line(&file, line) != LINE_END)
        found = site_name(line).compare(0, wanted.size(), wanted) == 0;
    if (!found) {
        // A file that could not be read to its end has said so already.
        if (!file.failed()) show_errorf(msg::CANNOT_FIND_SITE, wanted.c_str());
        return 0;
    }

    daily->ELEV = 10.0f;
    daily->LATITUDE = 40.0f;
    float a2, a4, a5, a6, a7;
    int read = std::sscanf(line, "%f%f%f%f%f%f%f", &daily->LATITUDE, &a2, &daily->ELEV, &a4, &a5,
                           &a6, &a7);
    // Non-finite numbers and normals beyond 16 bits make the line as unreadable
    // as a missing number.
    float ntmax[kDaysWithNormals + 1], ntmin[kDaysWithNormals + 1];
    bool readable = read == 7 && std::isfinite(daily->LATITUDE) && std::isfinite(a2) &&
                    std::isfinite(daily->ELEV);
    for (int d = 1; readable && d <= kDaysWithNormals; ++d) {
        const float w = static_cast<float>(std::cos((d - kWarmestDay) * kRadiansPerDay));
        readable = whole_normal(a5 * w + a4, &ntmax[d]) && whole_normal(a7 * w + a6, &ntmin[d]);
    }
    if (!readable) {
        show_errorf(msg::BAD_SITE_LINE, wanted.c_str());
        return 0;
    }
    daily->LATITUDE = static_cast<float>(daily->LATITUDE * kMinutesToDegrees * a2);
    for (int d = 1; d <= kDaysWithNormals; ++d) {
        daily->NTMAX[d] = ntmax[d];
        daily->NTMIN[d] = ntmin[d];
        daily->CLRAD[d] = clear_sky_radiation(static_cast<int16_t>(d), daily->LATITUDE);
    }
    // The normals describe a 365-day year; 31 December of a leap year is
    // shown and predicted with day 365's, never with the missing marker.
    const int leap_day = kDaysWithNormals + 1;
    daily->NTMAX[leap_day] = daily->NTMAX[kDaysWithNormals];
    daily->NTMIN[leap_day] = daily->NTMIN[kDaysWithNormals];
    daily->CLRAD[leap_day] = daily->CLRAD[kDaysWithNormals];
    std::memset(daily->SITE, 0, sizeof daily->SITE);
    std::memcpy(daily->SITE, wanted.data(), wanted.size());
    return 1;
}

float clear_sky_radiation(int16_t day, float latitude) {
    const float R = static_cast<float>(1 + 0.034 * std::cos(0.0172 * (day - 1)));
    const float M = static_cast<float>((day - 3.244) * 0.017202);
    const double sin_m = std::sin(static_cast<double>(M));
    const float L = static_cast<float>(0.03344 * sin_m * (1 - 0.15 * sin_m) + M - 1.3526);
    const float sin_decl = static_cast<float>(0.3978 * std::sin(static_cast<double>(L)));
    const float cos_decl =
        static_cast<float>(std::sqrt(static_cast<double>(1 - sin_decl * sin_decl)));
    const float lat = static_cast<float>(latitude * 0.01745);
    const float a = static_cast<float>(std::sin(static_cast<double>(lat)) * sin_decl);
    const float b = static_cast<float>(std::cos(static_cast<double>(lat)) * cos_decl);
    // Beyond the polar circles the sun does not set (ratio below -1) or not
    // rise (above 1): the hour angle is then a whole half day or none.
    double ratio = -a / b;
    if (ratio < -1) ratio = -1;
    if (ratio > 1) ratio = 1;
    const float sunset = static_cast<float>(std::acos(ratio));
    const float Ra = static_cast<float>((std::sin(static_cast<double>(sunset)) * b + sunset * a) *
                                        37.5 / (R * R));
    const float f = static_cast<float>(0.845 - 0.09 * std::cos(0.0172 * (day - 185)));
    return Ra * f;
}
