/*
 * Turns the model's daily fraction into what the screen shows, a clamped value, its whole
 * percentage and its band against the trigger, and turns a percentage back into a fraction.
 */
#include "run/soil_water.h"

#include <cmath>

bool clamp_soil_water(float fraction, float* shown) {
    if (!std::isfinite(fraction)) return false;
    *shown = fraction < 0.0f ? 0.0f : (fraction > 1.0f ? 1.0f : fraction);
    return true;
}

int soil_water_percent(float shown) {
    return static_cast<int>(static_cast<double>(shown) * 100.0);
}

// The bottom of the band is 0.9 x TRGGR to the bit, as it has always been.
static_assert(1.0 - NEAR_BAND == 0.9);

float fraction_showing(float percent) {
    const double whole = std::floor(static_cast<double>(percent));
    float fraction = static_cast<float>(static_cast<double>(percent) / 100.0);
    // 48 / 100 as a float lies just under 0.48 and would show 47; the next float up shows 48.
    while (static_cast<double>(fraction) * 100.0 < whole)
        fraction = std::nextafter(fraction, INFINITY);
    return fraction;
}

WaterBand soil_water_band(float shown, float trigger) {
    if (shown >= trigger) return WaterBand::ABOVE;
    // With a trigger of 0.5 the band runs from 0.45: 0.46 is NEAR, 0.44 BELOW.
    if (shown < (1.0 - NEAR_BAND) * trigger) return WaterBand::BELOW;
    return WaterBand::NEAR;
}

double near_band_depth(float shown, float trigger) {
    return (trigger - shown) / (NEAR_BAND * trigger);
}
