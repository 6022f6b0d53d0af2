/*
 * Fills a daily block so that no day counts as observed: has_data compares a minimum temperature
 * with MISSING.
 */
#include "season/record.h"

#include <algorithm>
#include <cstring>

void reset_daily_block(DailyBlock* daily) {
    daily->ELEV = 0.0f;
    std::fill_n(daily->COVER, DAY_SLOTS, COVER_NONE);
    std::fill_n(daily->WCOVER, DAY_SLOTS, COVER_NONE);
    for (float* array : {daily->NTMIN, daily->NTMAX, daily->CLRAD, daily->SOLRD, daily->TMIN,
                         daily->TMAX, daily->RAIN, daily->IRR, daily->WSOLRD, daily->WTMIN,
                         daily->WTMAX, daily->WRAIN, daily->WIRR})
        std::fill_n(array, DAY_SLOTS, MISSING);
    static_assert(sizeof DEFAULT_SITE <= sizeof daily->SITE);
    // Cleared first, so the 13 bytes copied next leave no tail of a longer site name.
    std::memset(daily->SITE, 0, sizeof daily->SITE);
    std::memcpy(daily->SITE, DEFAULT_SITE, sizeof DEFAULT_SITE);
}
