/*
 * Picks the soil readings a run may use and writes them over the engine's layer water. A run looks
 * up the day's reading after stepping that day and passes it to apply_reading, which fills layers
 * from a percent or from depths. Both ways limit each layer through held, and the changed engine
 * state carries into the next day.
 */
#include "run/readings.h"

#include <algorithm>
#include <cmath>

#include "run/soil_water.h"
#include "season/calendar.h"

namespace {

// The water a layer can take: within 0 and its saturation.
float held(const wbm::Engine& engine, int32_t layer, float water, bool* capped) {
    const float sat = engine.state().SAT[layer];
    const float kept = std::clamp(water, 0.0f, sat);
    // Only ever set, never cleared, so one flag gathers the result over a caller's whole layer
    // loop.
    if (kept != water) *capped = true;
    return kept;
}

// With limits 0.10 and 0.30, a share of 0.5 sets a layer to 0.20.
float apply_percent(wbm::Engine* engine, float percent) {
    const float share = fraction_showing(percent);
    const wbm::ModelState& s = engine->state();
    bool capped = false;
    for (int32_t L = 1; L <= engine->managed_water().layers; ++L)
        engine->set_layer_water(L, held(*engine, L, s.LL[L] + share * (s.DUL[L] - s.LL[L]), &capped));
    // A capped layer no longer holds the share, so the fraction must then come from the engine.
    return capped ? engine->fraction() : share;
}

// The model layer holding a depth (cm below the surface); 0 below the profile.
int32_t layer_holding(const wbm::Engine& engine, float depth) {
    // Searching downwards with <= gives a depth exactly on a boundary to the upper layer.
    for (int32_t L = 1; L <= engine.layers(); ++L)
        if (depth <= engine.layer_bottom(L)) return L;
    return 0;
}

float apply_depths(wbm::Engine* engine, const std::vector<DepthWater>& depths) {
    const int32_t layers = engine->layers();
    // Each layer's new water, or NAN where the reading leaves it.
    std::vector<float> water(static_cast<std::size_t>(layers) + 1, NAN);
    std::vector<int> held_depths(water.size(), 0);
    int32_t deepest = 0;
    for (const DepthWater& d : depths) {
        const int32_t L = layer_holding(*engine, d.depth_cm);
        if (L == 0) continue;
        // The first value must replace the NAN, since adding to it would stay NAN; later ones
        // build a sum, so 0.20 and 0.30 average to 0.25 below.
        water[L] = held_depths[L]++ ? water[L] + d.water : d.water;
        deepest = std::max(deepest, L);
    }
    for (int32_t L = 1; L <= layers; ++L)
        if (held_depths[L] > 1) water[L] /= static_cast<float>(held_depths[L]);
    // Above the shallowest reading its value; between two, the line between them.
    std::size_t next = 0; // the first depth below the layer's middle
    // Stopping short of the deepest layer read guarantees a depth below every middle, so
    // depths[next] exists. This relies on depths in ascending order.
    for (int32_t L = 1; L < deepest; ++L) {
        if (held_depths[L]) continue;
        const float middle = engine->layer_bottom(L) - engine->layer_thickness(L) / 2.0f;
        while (next < depths.size() && depths[next].depth_cm <= middle) ++next;
        if (next == 0) {
            water[L] = depths.front().water;
        } else {
            const DepthWater& above = depths[next - 1];
            const DepthWater& below = depths[next];
            // Readings of 0.20 at 15 cm and 0.30 at 45 cm give 0.25 at a middle of 30 cm.
            water[L] = above.water + (below.water - above.water) * (middle - above.depth_cm) /
                                         (below.depth_cm - above.depth_cm);
        }
    }
    bool capped = false;
    for (int32_t L = 1; L <= layers; ++L)
        if (!std::isnan(water[L])) engine->set_layer_water(L, held(*engine, L, water[L], &capped));
    return engine->fraction();
}

} // namespace

ReadingDays readings_to_apply(const SeasonRecord* season, int32_t today) {
    ReadingDays days;
    for (const SoilReading& r : season_field(season).readings) {
        const std::string refusal = reading_refusal(season, r, today);
        if (!refusal.empty()) {
            days.refused.push_back(refusal);
            continue;
        }
        // Points into the season's list, which must stay unchanged while the result is used; a
        // later accepted reading for the same day replaces an earlier one.
        days.on[day_of_year(r.date)] = &r;
        days.any = true;
    }
    return days;
}

const SoilReading* reading_of_day(const SeasonRecord* season, int day, int32_t today) {
    if (!season->field) return nullptr;
    const SoilReading* r = reading_on(*season->field, make_yyddd(season->PYEAR, day));
    // The same refusal test as in readings_to_apply keeps stepwise and whole runs in agreement.
    return r && reading_refusal(season, *r, today).empty() ? r : nullptr;
}

float apply_reading(wbm::Engine* engine, const SoilReading& reading) {
    return reading.at_depths() ? apply_depths(engine, reading.depths)
                               : apply_percent(engine, reading.percent);
}
