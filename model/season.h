// A day of the model in its fixed order: thermal time, leaf number and leaf
// area, then the water processes and the day's result.
#pragma once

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

} // namespace wbm
