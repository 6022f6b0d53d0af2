// Potential evapotranspiration of a day, by a Penman-type combination of a
// radiation term and a drying-power term; the dew point is estimated from the
// minimum temperature.
#pragma once

namespace wbm {

// SRAD in MJ/m2/day, TMAX and TMIN in deg C, PA in kPa -> PET in cm/day.
// Not clamped: a dull day may give a negative value.
float PETCALC(float SRAD, float TMAX, float TMIN, float PA);

} // namespace wbm
