// The daily soil water as the Water Balance screen shows it: clamped to 0..1,
// a whole percentage cut towards zero, and a band against the trigger.
#pragma once

// The model's fraction clamped to 0..1; false (and *shown untouched) when it
// is not a finite number, which the screen shows as no value.
bool clamp_soil_water(float fraction, float* shown);

// trunc(shown x 100), in double precision: a float32 0.48 shows 47, not 48.
int soil_water_percent(float shown);

// The width of the band just below the trigger, as a share of the trigger.
constexpr double NEAR_BAND = 0.1;

// The fraction a reading of `percent` % stands for: the float nearest
// percent / 100 that soil_water_percent shows as the reading's whole percent
// (0.48 as a float32 is a hair below and would show 47).
float fraction_showing(float percent);

// Where a shown value stands against the trigger TRGGR (a fraction).
enum class WaterBand {
    ABOVE, // >= TRGGR (green)
    NEAR,  // below TRGGR but not below (1 - NEAR_BAND) x TRGGR (yellow to orange)
    BELOW, // < (1 - NEAR_BAND) x TRGGR (red)
};
WaterBand soil_water_band(float shown, float trigger);

// How deep a NEAR value lies in the band: 0 at the trigger, 1 at its bottom.
double near_band_depth(float shown, float trigger);
