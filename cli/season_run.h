// One season file through the runner: read as the desktop program's Open
// does, working days prepared as the Water Balance screen does on opening,
// one model run, and the days as that screen shows them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "screens/day_rows.h"
#include "screens/model_inputs.h"
#include "screens/soil_water.h"

// A listed day (tmin and tmax of a predicted day are the normals: shown_temp
// adds the offset) with the model's result.
struct DayRow : SeasonDay {
    float fraction;   // the model's fraction of available water, unclamped
    bool has_water;   // a simulated day (not day 366) with a finite fraction; else the next three mean nothing
    float shown;      // the fraction clamped to 0..1
    int percent;      // trunc(shown x 100)
    WaterBand band;   // against the trigger
    DayInputs inputs; // what the model received for the day
};

struct SeasonRun {
    std::string path;         // the season file as given
    std::string site;         // weather site
    int32_t planting;         // planting date, YYDDD
    int32_t today;            // today's date, YYDDD
    float trigger;            // TRGGR, fraction
    char cover;               // predicted cover code
    float temp_offset;        // predicted temperature offset, deg F
    std::vector<DayRow> rows; // planting to 31 December
    int due_row;              // first simulated row on or after today below the trigger; -1 none
};

// Runs the season file at `path`. 1 on success; 0 when it cannot be read,
// after the reader's own messages and "Invalid format - %s" (show_error).
// Writes OUT and appends to wbmodel.out in the current directory.
int run_season_file(const char* path, char predicted_cover, float predicted_temp_offset,
                    SeasonRun* out);

// A YYDDD date as YYYY-MM-DD; two-digit years above 94 are 19xx, the others
// 20xx, as the Water Balance screen writes today's date.
std::string iso_date(int32_t yyddd);

// "above", "near" or "below".
const char* band_name(WaterBand band);
