/*
 * Names a site's forecast file and loads its days after today into slots by day of the year.
 * read_forecast uses the weather import's reader, then keeps rows of the season's own year that
 * lie ahead, filling gaps from the season's normals. The result pairs a state with a message,
 * empty when the file is used or absent. The output is emptied first and holds days only when the
 * state is USED.
 */
#include "season/forecast.h"

#include <sys/stat.h>

#include <cerrno>
#include <cmath>

#include "io/common.h"
#include "season/calendar.h"
#include "season/messages.h"
#include "season/weather_csv.h"

std::string forecast_name(const char* site) {
    std::string name = site;
    while (!name.empty() && name.back() == ' ') name.pop_back();
    // A slash in the site name would otherwise point into another folder.
    for (char& c : name)
        if (c == '/') c = '_';
    return "forecasts/" + name + ".csv";
}

ForecastRead read_forecast(const char* path, const SeasonRecord& season, int32_t today,
                           bool required, Forecast* out) {
    *out = Forecast{};
    struct stat info;
    // Only a file that does not exist counts as no forecast. Any other stat failure goes on to the
    // reader, as does a missing file that is required.
    if (!required && ::stat(path, &info) != 0 && errno == ENOENT) return {ForecastState::NONE, ""};

    // The weather import's reader, checked against the site as an import is.
    std::string error;
    const std::string text = read_weather_file(path, &error);
    WeatherTable table;
    if (error.empty()) {
        table = read_weather_table(text, WeatherCsvOptions{}, season.daily);
        error = table.error;
    }
    if (!error.empty())
        return {ForecastState::BAD, format_text(msg::FORECAST_BAD, path, error.c_str())};

    const DailyBlock* daily = season.daily;
    const int season_year = full_year(season.PYEAR);
    const int today_year = full_year(year_of(today));
    // Days of the season's year after today; all of them when today is in an earlier year.
    const int after = today_year < season_year   ? 0
                      : today_year > season_year ? days_in_year(season_year)
                                                 : day_of_year(today);
    // The last row of the season's year, past days included, to tell a stale file from one for
    // another year. With today 26150 and rows ending at 26148, no day is stored and the message
    // names 26148.
    int32_t last_given = 0;
    for (const WeatherDay& row : table.days) {
        if (row.year != season_year) continue;
        const int doy = day_of_year(date_to_yyddd(static_cast<int16_t>(row.year % 100),
                                                  static_cast<int16_t>(row.month - 1),
                                                  static_cast<int16_t>(row.day)));
        last_given = make_yyddd(season.PYEAR, doy);
        if (doy <= after) continue;
        // The values as the file gives them; one it does not give takes the
        // day's normal (temperatures) or none.
        const double* v = row.value;
        ForecastDay& day = out->days[doy];
        day.given = true;
        day.tmin = std::isnan(v[W_TMIN]) ? daily->NTMIN[doy] : static_cast<float>(v[W_TMIN]);
        day.tmax = std::isnan(v[W_TMAX]) ? daily->NTMAX[doy] : static_cast<float>(v[W_TMAX]);
        day.rain = std::isnan(v[W_RAIN]) ? 0.0f : static_cast<float>(v[W_RAIN]);
        day.solar = std::isnan(v[W_SOLAR]) ? MISSING : static_cast<float>(v[W_SOLAR]);
        day.cover = row.cover == COVER_USER_SOLAR || row.cover == COVER_NONE ? '\0' : row.cover;
        // Days of the year start at 1, so 0 in first or last means no day stored yet.
        if (!out->first) out->first = doy;
        out->last = doy;
    }
    if (out->last) return {ForecastState::USED, ""};
    if (!last_given)
        return {ForecastState::OUT_OF_DATE, format_text(msg::FORECAST_NO_DAYS, path, season_year)};
    return {ForecastState::OUT_OF_DATE,
            format_text(msg::FORECAST_OUT_OF_DATE, path, iso_date(last_given).c_str(),
                        iso_date(today).c_str())};
}
