/*
 * Turns the season's daily arrays into one row per day from planting to the year's end. Each day
 * takes its values from the forecast, the entered data or the normals, in that order of testing.
 */
#include "run/day_rows.h"

#include "run/days_ahead.h"
#include "season/calendar.h"

int season_days(const SeasonRecord* season, char predicted_cover, SeasonDay* days,
                const Forecast* forecast) {
    const DailyBlock* d = season->daily;
    const int first = day_of_year(season->PDATE);
    const int last = days_in_year(season->PYEAR);
    // Day 366 of a 365-day year is refused here too.
    if (first < 1 || first > last) return 0;

    int count = 0;
    for (int doy = first; doy <= last; ++doy) {
        SeasonDay& day = days[count++];
        day.date = make_yyddd(season->PYEAR, doy);
        int16_t month_index = 0;
        yyddd_to_date(day.date, &day.year, &month_index, &day.day);
        day.month = static_cast<int16_t>(month_index + 1);
        day.observed = has_data(d->WTMIN, doy);
        day.forecast = is_forecast_day(d, doy, forecast);
        if (day.forecast) {
            const ForecastDay& f = forecast->days[doy];
            day.tmin = f.tmin;
            day.tmax = f.tmax;
            day.rain = f.rain;
            day.irr = 0.0f;
            // A zero cover code means the forecast names none.
            day.cover = f.cover ? f.cover : predicted_cover;
            day.user_solar = f.solar;
        } else if (day.observed) {
            day.tmin = d->WTMIN[doy];
            day.tmax = d->WTMAX[doy];
            day.rain = d->WRAIN[doy];
            day.irr = d->WIRR[doy];
            day.cover = d->WCOVER[doy];
            day.user_solar = d->WSOLRD[doy];
        } else {
            // The normals go in without the temperature offset; shown_temp adds it, so adding it
            // here would count it twice.
            day.tmin = d->NTMIN[doy];
            day.tmax = d->NTMAX[doy];
            day.rain = 0.0f;
            day.irr = 0.0f;
            day.cover = predicted_cover;
            day.user_solar = MISSING;
        }
    }
    return count;
}
