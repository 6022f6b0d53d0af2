#include "cli/import.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "io/common.h"
#include "io/utf8.h"
#include "season/calendar.h"
#include "season/field.h"
#include "season/messages.h"
#include "season/mgtfile.h"
#include "season/readings_import.h"
#include "season/soilfile.h"
#include "season/weather_import.h"

namespace {

// A site name as compared: without surrounding blanks, letters without
// regard to case (the weather file's names are typed by people).
std::string site_key(const std::string& name) {
    const std::size_t first = name.find_first_not_of(" \t");
    const std::size_t last = name.find_last_not_of(" \t");
    std::string key = first == std::string::npos ? "" : name.substr(first, last - first + 1);
    for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return key;
}

// The file's site: --site, else the one its site or station column names.
// False (after the message) when the season is of another site or the file
// names several.
bool same_site(const RunOptions& options, const WeatherImport& import, const SeasonRecord& season,
               const char* path) {
    const std::string season_site = season.daily->SITE;
    std::string file_site = options.site;
    if (file_site.empty()) {
        std::vector<std::string> keys;
        std::string names;
        for (const std::string& s : import.sites)
            if (std::find(keys.begin(), keys.end(), site_key(s)) == keys.end()) {
                keys.push_back(site_key(s));
                names += (names.empty() ? "" : ", ") + s;
            }
        if (keys.size() > 1) {
            show_errorf(msg::RUNNER_IMPORT_SITES, path, keys.size(), as_utf8(names).c_str());
            return false;
        }
        if (import.sites.empty()) return true; // the file does not say
        file_site = import.sites.front();
    }
    if (site_key(file_site) == site_key(season_site)) return true;
    show_errorf(msg::RUNNER_IMPORT_OTHER_SITE, path, as_utf8(season_site).c_str(),
                as_utf8(file_site).c_str());
    return false;
}

// One season from the weather file's text (or the reason it could not be
// read): 0 when saved (or nothing to change, or a dry run), 1 when it cannot
// be: the file on disk is then as it was.
int import_season(const RunOptions& options, const std::string& text,
                  const std::string& read_error, const char* path, std::FILE* out) {
    SeasonRecord season{};
    season.daily = static_cast<DailyBlock*>(alloc_or_exit(sizeof(DailyBlock)));
    int status = 1;
    if (read_season_file(&season, path)) {
        // Each season takes the days of its own year.
        WeatherImport import;
        if (read_error.empty())
            import = parse_weather_csv(text, season, options.import);
        else
            import.error = read_error;
        if (!import.error.empty()) {
            show_errorf(msg::IMPORT_NOTHING_IMPORTED, import.error.c_str());
        } else if (same_site(options, import, season, path)) {
            for (const std::string& line : import_preview(import, season, options.keep_existing))
                std::fprintf(out, "%s\n", line.c_str());
            if (import.days.empty()) {
                show_errorf(msg::IMPORT_NOTHING_IMPORTED, msg::IMPORT_NO_DAYS);
            } else if (std::fflush(out) != 0 || std::ferror(out)) {
                // A preview nobody could read: nothing is saved (the caller
                // says why standard output failed).
            } else if (options.dry_run) {
                std::fprintf(out, msg::RUNNER_IMPORT_DRY_RUN, path);
                std::fputc('\n', out);
                status = 0;
            } else if (const int days =
                           apply_weather_import(import, options.keep_existing, &season)) {
                // Not over a save another program made since the read.
                const int saved = write_season_file(&season, path, true);
                if (saved == SEASON_FILE_CHANGED) {
                    show_errorf(msg::RUNNER_SEASON_CHANGED, path);
                } else if (saved == 1) {
                    std::fprintf(out, msg::RUNNER_IMPORT_SAVED, path, days);
                    std::fputc('\n', out);
                    status = 0;
                }
            } else {
                std::fprintf(out, msg::RUNNER_IMPORT_UNCHANGED, path);
                std::fputc('\n', out);
                status = 0;
            }
        }
    }
    set_default_soil(&season.soil); // releases the layer arrays
    release_field(&season);
    release(season.daily);
    return status;
}

} // namespace

int import_weather(const RunOptions& options, std::FILE* out) {
    int status = 0;
    const bool several = options.files.size() > 1;
    // The weather file is read once for all the seasons.
    std::string read_error;
    const std::string text = read_weather_file(options.import_weather.c_str(), &read_error);
    for (const std::string& file : options.files) {
        if (several) {
            std::fflush(out);
            std::fprintf(out, msg::RUNNER_IMPORT_SEASON, file.c_str());
            std::fputc('\n', out);
            std::fflush(out); // the heading before any message about the season
        }
        // One season that cannot be imported does not stop the others.
        if (import_season(options, text, read_error, file.c_str(), out) != 0) status = 1;
    }
    return status;
}

int import_readings(const RunOptions& options, std::FILE* out) {
    const char* path = options.files.front().c_str();
    SeasonRecord season{};
    season.daily = static_cast<DailyBlock*>(alloc_or_exit(sizeof(DailyBlock)));
    int status = 1;
    if (read_season_file(&season, path)) {
        get_today(&today.year, &today.month, &today.day, &today.date);
        const ReadingsImport import =
            read_readings_csv(options.import_readings.c_str(), season, today.date);
        if (!import.error.empty()) {
            show_errorf(msg::IMPORT_NOTHING_IMPORTED, import.error.c_str());
        } else {
            for (const std::string& line : readings_preview(import, season))
                std::fprintf(out, "%s\n", line.c_str());
            if (import.readings.empty()) {
                show_errorf(msg::IMPORT_NOTHING_IMPORTED, msg::READINGS_NONE);
            } else if (std::fflush(out) != 0 || std::ferror(out)) {
                // A preview nobody could read: nothing is saved.
            } else if (options.dry_run) {
                std::fprintf(out, msg::RUNNER_IMPORT_DRY_RUN, path);
                std::fputc('\n', out);
                status = 0;
            } else {
                const int count = apply_readings_import(import, &season);
                if (write_management_file(&season, path)) {
                    std::fprintf(out, msg::RUNNER_READINGS_SAVED, path, count);
                    std::fputc('\n', out);
                    status = 0;
                }
            }
        }
    }
    set_default_soil(&season.soil); // releases the layer arrays
    release_field(&season);
    release(season.daily);
    return status;
}
