// One model run of a season: the working daily arrays turned into the model's
// units, the trace file "OUT", and one call of the model entry.
#pragma once

#include "season/record.h"

// The model simulates from the planting day to day 365: 31 December of a leap
// year has no soil water, and is shown without one.
constexpr int LAST_SIMULATED_DAY = 365;
// The soil profile holds layers and every array the model reads.
bool has_soil_arrays(const SoilProfile& soil);

// Called just before and just after the model call (the running notice).
using NoticeHook = void (*)();

// Runs the model on the season's working arrays, with predicted days taking
// the normals plus predicted_temp_offset (deg F) and the radiation factor of
// predicted_cover. Returns the daily fractions of available water (DAY_SLOTS
// floats by day of year, 0.0 outside planting..365), from alloc_or_exit: the
// caller releases it. Either hook may be null.
float* run_model(SeasonRecord* season, char predicted_cover, float predicted_temp_offset,
                 NoticeHook show_notice, NoticeHook remove_notice);
