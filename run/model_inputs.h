// One day of the season in the model's units: the conversion that the model
// run applies to every day, kept apart so that the command-line runner shows
// exactly the inputs the model received.
#pragma once

#include "season/record.h"

// The Water Balance screen's opening step: the committed daily arrays copied
// into the working ones, all DAY_SLOTS slots.
void copy_committed_to_working(DailyBlock* daily);

// The fraction of the clear-sky radiation CLRAD that reaches the ground under
// a cloud-cover code; observed days and predicted days have different tables
// ('L' is 0.6 on a day with data, 0.7 on a predicted day).
double cover_factor(char code, bool observed);

struct DayInputs {
    bool observed; // the day has data (its working minimum temperature is present)
    float TMIN;    // minimum temperature, deg C
    float TMAX;    // maximum temperature, deg C
    float WINP;    // rain plus irrigation, cm (0.0 on a predicted day)
    float SRAD;    // solar radiation, MJ/m2/day
};

// Day `day` (0..DAY_SLOTS-1) of the working arrays in model units. Predicted
// days take the normals plus predicted_temp_offset (deg F), no water, and
// predicted_cover's factor; a user solar value wins on a day with data. Each
// value is computed in double precision and rounded once to float32.
DayInputs compute_day_inputs(const DailyBlock* daily, int day, char predicted_cover,
                             float predicted_temp_offset);
