// Soil-water readings in a run of the season: each replaces the model's
// soil water at the end of its day, on the engine that runs the season, and
// the days after go on from it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/engine.h"
#include "season/field.h"
#include "season/record.h"

// The readings a run of the season applies on `today` (YYDDD), by day of
// year (null on the other days), and why each other one is not applied.
struct ReadingDays {
    const SoilReading* on[DAY_SLOTS] = {};
    bool any = false;
    std::vector<std::string> refused; // reading_refusal of each reading not applied
};
ReadingDays readings_to_apply(const SeasonRecord* season, int32_t today);

// The reading a run applies at the end of day `day` (day of year) of the
// season on `today`, or null: for runs that step a day at a time.
const SoilReading* reading_of_day(const SeasonRecord* season, int day, int32_t today);

// Sets the engine's soil water to the reading; the engine has just stepped
// the reading's day. A percent sets every model layer of the management depth
// to that share between its lower limit and drained upper limit. Water at
// depths sets the model layer holding each depth (the mean of the depths it
// holds), the layers between two depths to the value at their middle on the
// line between them, the layers above the shallowest to its value, and
// leaves the layers below the deepest as they are. A layer's water is held
// within 0 and its saturation. Returns the day's fraction: for a percent,
// one that shows as the reading's whole percent (unless saturation held a
// layer back), else the engine's fraction.
float apply_reading(wbm::Engine* engine, const SoilReading& reading);
