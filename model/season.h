// The season loop: a day of the model in its fixed order (thermal time, leaf
// number and leaf area, then the water processes and the day's result), and
// the run of days from planting to day 365.
#pragma once

#include <cstdint>

#include "model/state.h"

namespace wbm {

// The day's weather: SRAD MJ/m2/day, TMAX and TMIN deg C, WINP cm (rain plus irrigation).
struct DayWeather {
    float SRAD, TMAX, TMIN, WINP;
};

// Thermal time, leaf number and leaf area index of the day (DTT, CUMDTT, LN, LAI).
void CROPDAY(ModelState& s, float TMAX, float TMIN);

// One day on a state built by SOILINIT: CROPDAY, PETCALC, ROOTGRO, INFIL,
// REDIST, SOILEVAP, TRANSP. Returns the day's AWFRAC.
float MODELDAY(ModelState& s, const DayWeather& w);

// Days PLDAY..365 (none when PLDAY > 365; PLDAY >= 0) from the daily arrays
// (slot d = day d); writes SWFRAC[d] for each.
void SEASON(ModelState& s, int32_t PLDAY, const float* SRAD, const float* TMAX, const float* TMIN,
            const float* WINP, float* SWFRAC);

} // namespace wbm
