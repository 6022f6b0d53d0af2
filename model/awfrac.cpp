#include "model/awfrac.h"

#include "model/daily.h"
#include "model/profile.h"

namespace wbm {

void AWHELD(ModelState& s) {
    const ManagedWater held = held_water(s.IRDEP, s.NL, s.DLAYR, s.DUL, s.LL);
    s.AWLAYR = held.layers;
    s.AWBOTTOM = held.layers_bottom_cm;
    s.AWLL = held.ll_cm;
    s.AWDUL = held.dul_cm;
}

WBM_DAILY
float AWFRAC(const ModelState& s) {
    float S_SW = 0.0f;
    for (int32_t L = 1; L <= s.AWLAYR; ++L) S_SW = S_SW + s.SW[L] * s.DLAYR[L];
    // Special case: no available water to hold (DUL = LL, or IRDEP <= 0.0).
    if (s.AWDUL == s.AWLL) return 0.0f;
    return (S_SW - s.AWLL) / (s.AWDUL - s.AWLL);
}

} // namespace wbm
