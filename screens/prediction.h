// Program-wide values of the Water Balance screens: the prediction settings
// for days without data, and the day being edited.
#pragma once

#include <cstdint>

// 'S', 'L' or 'C'; the Water Balance dialog sets 'L' each time it opens.
extern char predicted_cover;
// Deg F added to the normals of predicted days: +10.0 hot, 0.0 mild, -10.0 cold.
extern float predicted_temp_offset;

// The day the Edit Daily Weather dialog works on.
struct EditDay {
    int16_t month;    // 1..12
    int16_t day;      // day of month
    int16_t year;     // two-digit year
    float rain;       // inches
    float irr;        // inches
    float tmin;       // deg F
    float tmax;       // deg F
    float user_solar; // MJ/m2/day; -99.0 = none
    char cover;       // cloud-cover code
};
extern EditDay edit_day;
