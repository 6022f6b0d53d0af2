// The days a season lists, planting to 31 December, as the Water Balance
// dialog shows them and the runner prints them: one builder for both.
#pragma once

#include <cstdint>

#include "season/forecast.h"
#include "season/record.h"

struct SeasonDay {
    int32_t date;     // YYDDD
    int16_t year;     // two-digit year
    int16_t month;    // 1..12
    int16_t day;      // day of month
    bool observed;    // the working day has data (its WTMIN is present); else predicted
    bool forecast;    // a day without data that the forecast gives (not observed)
    float rain;       // inches; 0.0 on a predicted day
    float tmin;       // deg F; a predicted day holds the normal, without the offset
    float tmax;       // deg F; likewise
    float irr;        // inches entered; 0.0 on a predicted day (a planned one is not listed)
    char cover;       // the day's cover code; a predicted day (and a forecast day
                      // without one) holds the predicted cover
    float user_solar; // MJ/m2/day; MISSING = none (always on a predicted day)
};

// The working days of the season from planting to 31 December into days[]
// (room for DAY_SLOTS); returns how many. A planting day outside the year (a
// corrupt record) lists nothing rather than reading outside the daily arrays.
// With a forecast, its days after today that have no data list its values.
int season_days(const SeasonRecord* season, char predicted_cover, SeasonDay* days,
                const Forecast* forecast = nullptr);

// A temperature of the day as shown: a predicted day adds the offset (deg F).
inline float shown_temp(const SeasonDay& day, float temp, float predicted_temp_offset) {
    return day.observed || day.forecast ? temp : temp + predicted_temp_offset;
}
