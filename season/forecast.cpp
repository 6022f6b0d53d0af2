#include "season/forecast.h"

#include <sys/stat.h>

#include <cerrno>

#include "io/common.h"
#include "season/calendar.h"
#include "season/messages.h"
#include "season/weather_import.h"

std::string forecast_name(const char* site) {
    std::string name = site;
    while (!name.empty() && name.back() == ' ') name.pop_back();
    for (char& c : name)
        if (c == '/') c = '_';
    return "forecasts/" + name + ".csv";
}

ForecastRead read_forecast(const char* path, const SeasonRecord& season, int32_t today,
                           bool required, Forecast* out) {
    *out = Forecast{};
    struct stat info;
    if (!required && ::stat(path, &info) != 0 && errno == ENOENT) return {ForecastState::NONE, ""};

    // The weather import's reader, in the units a header names (else the program's own).
    const WeatherImport read = read_weather_csv(path, season, ImportOptions{});
    if (!read.error.empty())
        return {ForecastState::BAD, format_text(msg::FORECAST_BAD, path, read.error.c_str())};

    const DailyBlock* daily = season.daily;
    const int season_year = full_year(season.PYEAR);
    const int today_year = full_year(year_of(today));
    // Days of the season's year after today; all of them when today is in an earlier year.
    const int after = today_year < season_year   ? 0
                      : today_year > season_year ? days_in_year(season_year)
                                                 : day_of_year(today);
    for (const ImportedDay& row : read.days) {
        if (row.day <= after) continue;
        ForecastDay& day = out->days[row.day];
        day.given = true;
        day.tmin = row.tmin > MISSING ? row.tmin : daily->NTMIN[row.day];
        day.tmax = row.tmax > MISSING ? row.tmax : daily->NTMAX[row.day];
        day.rain = row.rain > MISSING ? row.rain : 0.0f;
        day.solar = row.solar;
        day.cover = row.cover == COVER_USER_SOLAR || row.cover == COVER_NONE ? '\0' : row.cover;
        if (!out->first) out->first = row.day;
        out->last = row.day;
    }
    if (out->last) return {ForecastState::USED, ""};
    if (read.days.empty())
        return {ForecastState::OUT_OF_DATE,
                format_text(msg::FORECAST_NO_DAYS, path, season_year)};
    const int32_t last = make_yyddd(season.PYEAR, read.days.back().day);
    return {ForecastState::OUT_OF_DATE, format_text(msg::FORECAST_OUT_OF_DATE, path,
                                                    iso_date(last).c_str(),
                                                    iso_date(today).c_str())};
}
