/*
 * Turns a day of the working arrays into the model's metric inputs. Its working minimum
 * temperature decides the source: the day's own weather, or normals shifted by the caller's
 * offset. The working arrays must be filled beforehand, because the conversion does not read the
 * committed ones.
 */
#include "run/model_inputs.h"

#include "season/units.h"

void copy_committed_to_working(DailyBlock* daily) {
    for (int d = 0; d < DAY_SLOTS; ++d) {
        daily->WRAIN[d] = daily->RAIN[d];
        daily->WTMIN[d] = daily->TMIN[d];
        daily->WTMAX[d] = daily->TMAX[d];
        daily->WIRR[d] = daily->IRR[d];
        daily->WCOVER[d] = daily->COVER[d];
        daily->WSOLRD[d] = daily->SOLRD[d];
    }
}

double cover_factor(char code, bool observed) {
    switch (code) {
    case COVER_SUNNY:
        return 0.9;
    case COVER_MOSTLY_SUNNY:
        return observed ? 0.8 : 1.0;
    case COVER_MOSTLY_CLOUDY:
        return observed ? 0.6 : 0.7;
    case COVER_CLOUDY:
        return 0.4;
    case COVER_VERY_CLOUDY:
        return observed ? 0.2 : 1.0;
    default:
        return observed ? 0.8 : 1.0;
    }
}

DayInputs compute_day_inputs(const DailyBlock* daily, int day, char predicted_cover,
                             float predicted_temp_offset) {
    DayInputs in;
    in.observed = has_data(daily->WTMIN, day);
    if (in.observed) {
        in.TMIN = static_cast<float>(fahrenheit_to_celsius(daily->WTMIN[day]));
        in.TMAX = static_cast<float>(fahrenheit_to_celsius(daily->WTMAX[day]));
        // Widening the rain first makes the whole sum double, so WINP is rounded just once.
        in.WINP = static_cast<float>((static_cast<double>(daily->WRAIN[day]) + daily->WIRR[day]) *
                                     CM_PER_INCH);
        in.SRAD = static_cast<float>(daily->CLRAD[day] * cover_factor(daily->WCOVER[day], true));
        // A value above MISSING replaces the cover estimate as it stands, with no factor applied.
        if (daily->WSOLRD[day] > MISSING) in.SRAD = daily->WSOLRD[day];
    } else {
        // A normal of 60 with an offset of +10 becomes 70 deg F, about 21.1 deg C.
        const double offset = predicted_temp_offset;
        in.TMIN = static_cast<float>(fahrenheit_to_celsius(daily->NTMIN[day] + offset));
        in.TMAX = static_cast<float>(fahrenheit_to_celsius(daily->NTMAX[day] + offset));
        in.WINP = 0.0f;
        in.SRAD = static_cast<float>(daily->CLRAD[day] * cover_factor(predicted_cover, false));
    }
    return in;
}
