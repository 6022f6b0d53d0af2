#include "cli/import.h"

#include <string>

#include "io/common.h"
#include "season/calendar.h"
#include "season/field.h"
#include "season/messages.h"
#include "season/mgtfile.h"
#include "season/readings_import.h"
#include "season/soilfile.h"
#include "season/weather_import.h"

int import_weather(const RunOptions& options, std::FILE* out) {
    const char* path = options.files.front().c_str();
    SeasonRecord season{};
    season.daily = static_cast<DailyBlock*>(alloc_or_exit(sizeof(DailyBlock)));
    int status = 1;
    if (read_season_file(&season, path)) {
        const WeatherImport import =
            read_weather_csv(options.import_weather.c_str(), season, options.import);
        if (!import.error.empty()) {
            show_errorf(msg::IMPORT_NOTHING_IMPORTED, import.error.c_str());
        } else {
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
