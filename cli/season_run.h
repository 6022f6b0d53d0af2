// One season file through the runner: read as the desktop program's Open
// does, working days prepared as the Water Balance screen does on opening,
// one model run, and the days as that screen shows them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "outlook/farm.h"
#include "outlook/outlook.h"
#include "run/day_rows.h"
#include "run/model_inputs.h"
#include "run/soil_water.h"

// A listed day (tmin and tmax of a predicted day are the normals: shown_temp
// adds the offset) with the model's result.
struct DayRow : SeasonDay {
    float fraction;   // the model's fraction of available water, unclamped
    bool has_water;   // simulated (day 366 is not) and finite; if not, the next four mean nothing
    float shown;      // the fraction clamped to 0..1
    int percent;      // trunc(shown x 100)
    WaterBand band;   // against the trigger
    double deficit_cm; // water that would refill the management depth that day, cm
    bool reading;     // a soil-water reading replaced the day's water
    DayInputs inputs; // what the model received for the day
};

struct SeasonRun {
    std::string path;         // the season file as given
    std::string field;        // the field name of the season file's field section; empty: none
    std::string site;         // weather site
    std::string soil;         // soil identifier
    int32_t planting;         // planting date, YYDDD
    int32_t today;            // today's date, YYDDD
    char cover;               // predicted cover code
    float temp_offset;        // predicted temperature offset, deg F
    Outlook outlook;          // status, refill, the nine settings, the season so far
    std::vector<DayRow> rows; // planting to 31 December; none when the season cannot run
    int due_row;              // the row of the outlook's refill day if it has soil water; -1 none
    bool forecast_failed;     // the forecast could not be read (said on standard error)
    bool season_plan;         // the season's plan was asked for (outlook.season_plan)
};

// How the runner runs each season.
struct RunSettings {
    PredictionSetting chosen; // the setting of the rows
    bool scenarios;           // run the other eight settings too
    const char* trace_dir;    // folder the model's trace files OUT and wbmodel.out go to
    // The days ahead: a forecast file for every season (empty: each site's
    // own in the data folder), or none; planned irrigations, the season's plan
    // and the end of irrigation.
    std::string forecast;
    bool no_forecast;
    std::vector<PlannedIrrigation> plan;
    bool season_plan;
    int32_t until;
};

// The season file at `path` holds soil-water readings (read quietly: a file
// that cannot be read holds none, and says so when it is run).
bool season_file_has_readings(const char* path);

// Runs the season file at `path`. 1 when it was read (the outlook may still
// say it cannot run); 0 when it cannot be read, after the reader's own
// messages and "Invalid format - %s" (show_error), when the trace folder
// cannot be entered, or when the plan is refused for it (said on standard
// error). A forecast that cannot be used is said there too, and the season
// runs without it.
int run_season_file(const char* path, const RunSettings& settings, SeasonRun* out);

// What the urgency order (outlook/farm.h) looks at in each run.
std::vector<FieldRank> field_ranks(const std::vector<SeasonRun>& runs);

// "above", "near" or "below".
const char* band_name(WaterBand band);
