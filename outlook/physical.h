// Values no field can have. The model runs on them (the Water Balance dialog
// runs it as it always does, and says so once), but an outlook built on them
// would state nonsense as an answer, so the outlook refuses them with the
// reason. The ranges:
// - each soil layer: 0 <= lower limit < drained upper limit <= saturation <= 1;
//   root water uptake, macropore and matrix conductivity not below 0; initial
//   soil water from 0 to saturation;
// - the trigger from 0 to 100 %;
// - the crop: plant density above 0 and at most 1000; planting depth 0 to
//   50 cm; base temperature -10 to 30 deg C; phyllochron above 0 and at most
//   500 deg C day per leaf; radiation use efficiency 0 to 10; the shares of
//   growth going to roots 0 to 1; leaf-area scale, rate and coefficient, root
//   length per growth, root deepening factors and the ponding depth not
//   below 0;
// - each day the model takes as observed, from planting to day 365: minimum
//   and maximum temperature from -90 to 150 deg F, rain and irrigation not
//   below 0;
// - a planting date that leaves the model a day to simulate (not 31 December
//   of a leap year).
#pragma once

#include "outlook/outlook.h"
#include "season/record.h"

// The season's values against those ranges, its days from the working copies:
// ok, or the reasons (a day's values in the display's units), one for each
// rule broken (the first layer or day that breaks it, and how many more), at
// most a few and then how many more.
SeasonCheck check_physical(const SeasonRecord* season);
