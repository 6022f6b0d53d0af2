#include "season/weatherfile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <utility>

#include "io/common.h"
#include "io/textfile.h"
#include "season/messages.h"

namespace {

constexpr char kWeatherFile[] = "WEATHER.WTH";
constexpr std::size_t kNameColumn = 47; // column 48 on (0-based index)
constexpr std::size_t kListNameLength = 39;
constexpr std::size_t kSiteLength = sizeof(DailyBlock::SITE) - 1;
constexpr int kDaysWithNormals = 365;
constexpr double kMinutesToDegrees = 1.0 / 60;
constexpr double kPoleDegrees = 90.0;
constexpr double kRadiansPerDay = 0.0172; // one year as an angle, per day
constexpr int kWarmestDay = 200;

// The clear-sky radiation estimate: the sun's position from the day, the
// radiation above the atmosphere from the latitude, and the share reaching
// the ground on a clear day.
constexpr double kOrbitEccentricity = 0.034;    // the Earth-Sun distance's swing over the year
constexpr double kAnomalyStartDay = 3.244;      // day of year of the perihelion
constexpr double kAnomalyPerDay = 0.017202;     // the orbit's mean anomaly, radians per day
constexpr double kCentreEquation = 0.03344;     // true less mean anomaly, first term
constexpr double kCentreCorrection = 0.15;      // and its correction
constexpr double kPerihelionLongitude = 1.3526; // less a whole turn, radians
constexpr double kSinObliquity = 0.3978;        // sine of the Earth's axial tilt
constexpr double kDegreesToRadians = 0.01745;
constexpr double kDailyRadiation = 37.5;  // MJ/m2/day: the solar constant over a day, / pi
constexpr double kClearShare = 0.845;     // share reaching the ground, the year's mean
constexpr double kClearShareSwing = 0.09; // its swing over the year
constexpr int kLowestShareDay = 185;      // the day the share is lowest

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

namespace {

// What a site line gives the daily block.
struct SiteValues {
    bool readable;
    float ELEV, LATITUDE; // as read, also from an unreadable line
    float NTMAX[DAY_SLOTS], NTMIN[DAY_SLOTS], CLRAD[DAY_SLOTS];
};

void read_site_line(const char* line, SiteValues* site) {
    site->ELEV = 10.0f;
    site->LATITUDE = 40.0f;
    float a2, a4, a5, a6, a7;
    int read =
        std::sscanf(line, "%f%f%f%f%f%f%f", &site->LATITUDE, &a2, &site->ELEV, &a4, &a5, &a6, &a7);
    // Non-finite numbers, a latitude past a pole and normals beyond 16 bits
    // make the line as unreadable as a missing number.
    site->readable = read == 7 && std::isfinite(site->LATITUDE) && std::isfinite(a2) &&
                     std::isfinite(site->ELEV) &&
                     std::fabs(site->LATITUDE * kMinutesToDegrees * a2) <= kPoleDegrees;
    for (int d = 1; site->readable && d <= kDaysWithNormals; ++d) {
        const float w = static_cast<float>(std::cos((d - kWarmestDay) * kRadiansPerDay));
        site->readable = whole_normal(a5 * w + a4, &site->NTMAX[d]) &&
                         whole_normal(a7 * w + a6, &site->NTMIN[d]);
    }
    if (!site->readable) return;
    site->LATITUDE = static_cast<float>(site->LATITUDE * kMinutesToDegrees * a2);
    for (int d = 1; d <= kDaysWithNormals; ++d)
        site->CLRAD[d] = clear_sky_radiation(static_cast<int16_t>(d), site->LATITUDE);
    // The normals describe a 365-day year; 31 December of a leap year is
    // shown and predicted with day 365's, never with the missing marker.
    const int leap_day = kDaysWithNormals + 1;
    site->NTMAX[leap_day] = site->NTMAX[kDaysWithNormals];
    site->NTMIN[leap_day] = site->NTMIN[kDaysWithNormals];
    site->CLRAD[leap_day] = site->CLRAD[kDaysWithNormals];
}

// Loads a site line's values as the site `wanted`; 0 with the message for an
// unreadable line, which still leaves the elevation and latitude it gave.
int load_site(DailyBlock* daily, const SiteValues& site, const std::string& wanted) {
    daily->ELEV = site.ELEV;
    daily->LATITUDE = site.LATITUDE;
    if (!site.readable) {
        show_errorf(msg::BAD_SITE_LINE, wanted.c_str());
        return 0;
    }
    for (int d = 1; d < DAY_SLOTS; ++d) {
        daily->NTMAX[d] = site.NTMAX[d];
        daily->NTMIN[d] = site.NTMIN[d];
        daily->CLRAD[d] = site.CLRAD[d];
    }
    std::memset(daily->SITE, 0, sizeof daily->SITE);
    std::memcpy(daily->SITE, wanted.data(), wanted.size());
    return 1;
}

// The weather file read once and kept (keep_weather_file): its significant
// lines with their names, an index by name, and the values of the sites last
// loaded.
class KeptWeather {
  public:
    // Reads the file at path unless it is kept already; false (nothing kept,
    // no message) when it cannot be read to its end.
    bool hold(const std::string& path) {
        if (held_ && path == path_) return true;
        *this = KeptWeather{};
        TextFile file;
        file.keep_failures_quiet();
        std::string reason;
        if (!file.open(path.c_str(), &reason)) return false;
        char line[LINE_BUFFER];
        while (read_significant_line(&file, line) != LINE_END) lines_.emplace_back(line);
        if (file.failed()) {
            *this = KeptWeather{};
            return false;
        }
        for (std::size_t i = 0; i < lines_.size(); ++i)
            by_name_.emplace_back(site_name(lines_[i].c_str()), i);
        std::sort(by_name_.begin(), by_name_.end());
        path_ = path;
        held_ = true;
        return true;
    }

    // The first line, in file order, whose name begins with wanted; -1 none.
    long find(const std::string& wanted) const {
        long first = -1;
        auto it = std::lower_bound(by_name_.begin(), by_name_.end(),
                                   std::make_pair(wanted, std::size_t{0}));
        for (; it != by_name_.end() && it->first.compare(0, wanted.size(), wanted) == 0; ++it) {
            if (first < 0 || static_cast<long>(it->second) < first)
                first = static_cast<long>(it->second);
        }
        return first;
    }

    // The values of line i, read from it on first use.
    const SiteValues& values(long i) {
        auto known = loaded_.find(i);
        if (known != loaded_.end()) return *known->second;
        // The few sites a batch uses are kept; a batch over more starts afresh.
        if (loaded_.size() >= kLoadedAtMost) loaded_.clear();
        auto site = std::make_unique<SiteValues>();
        read_site_line(lines_[static_cast<std::size_t>(i)].c_str(), site.get());
        return *loaded_.emplace(i, std::move(site)).first->second;
    }

  private:
    static constexpr std::size_t kLoadedAtMost = 256;
    bool held_ = false;
    std::string path_;
    std::vector<std::string> lines_;
    std::vector<std::pair<std::string, std::size_t>> by_name_; // (name, line), sorted
    std::unordered_map<long, std::unique_ptr<SiteValues>> loaded_;
};

bool keeping = false;
KeptWeather kept;

} // namespace

void keep_weather_file(bool keep) {
    keeping = keep;
    if (!keep) kept = KeptWeather{};
}

int read_weather_data(DailyBlock* daily, const char* name) {
    // The name is matched as SITE will hold it, so that the site saved with a
    // season is the one it loads again. A copy: name may be daily->SITE.
    const std::string wanted = std::string(name).substr(0, kSiteLength);
    if (keeping && kept.hold(startup_path(kWeatherFile))) {
        const long i = kept.find(wanted);
        if (i < 0) {
            show_errorf(msg::CANNOT_FIND_SITE, wanted.c_str());
            return 0;
        }
        return load_site(daily, kept.values(i), wanted);
    }
    // Read afresh: a file that cannot be kept says why here.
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
    SiteValues site;
    read_site_line(line, &site);
    return load_site(daily, site, wanted);
}

float clear_sky_radiation(int16_t day, float latitude) {
    const float R =
        static_cast<float>(1 + kOrbitEccentricity * std::cos(kRadiansPerDay * (day - 1)));
    const float M = static_cast<float>((day - kAnomalyStartDay) * kAnomalyPerDay);
    const double sin_m = std::sin(static_cast<double>(M));
    const float L = static_cast<float>(kCentreEquation * sin_m * (1 - kCentreCorrection * sin_m) +
                                       M - kPerihelionLongitude);
    const float sin_decl = static_cast<float>(kSinObliquity * std::sin(static_cast<double>(L)));
    const float cos_decl =
        static_cast<float>(std::sqrt(static_cast<double>(1 - sin_decl * sin_decl)));
    const float lat = static_cast<float>(latitude * kDegreesToRadians);
    const float a = static_cast<float>(std::sin(static_cast<double>(lat)) * sin_decl);
    const float b = static_cast<float>(std::cos(static_cast<double>(lat)) * cos_decl);
    // Beyond the polar circles the sun does not set (ratio below -1) or not
    // rise (above 1): the hour angle is then a whole half day or none.
    double ratio = -a / b;
    if (ratio < -1) ratio = -1;
    if (ratio > 1) ratio = 1;
    const float sunset = static_cast<float>(std::acos(ratio));
    const float Ra = static_cast<float>((std::sin(static_cast<double>(sunset)) * b + sunset * a) *
                                        kDailyRadiation / (R * R));
    const float f = static_cast<float>(
        kClearShare - kClearShareSwing * std::cos(kRadiansPerDay * (day - kLowestShareDay)));
    return Ra * f;
}
