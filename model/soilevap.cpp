#include "model/soilevap.h"

#include "model/daily.h"
#include "model/fmath.h"

namespace wbm {

namespace {

constexpr float CANOPY_EXTINCTION = 0.4f; // share of PET under the canopy = exp(-0.4 LAI)
constexpr float WET_GAIN = 200.0f;        // rise of a layer's offer per unit of SW above DUL
constexpr float BELOW_SHARE = 0.5f;       // share of the bottom layer's rate drawn from below

} // namespace

WBM_DAILY
void SOILEVAP(ModelState& s) {
    const int N = s.NL;
    float EVLOSS[MAXL + 1]; // volumetric loss of each layer

    s.ESP = s.PET * fexp(-CANOPY_EXTINCTION * s.LAI);
    float bottom = s.SW[N] - s.SWEMIN[N];
    s.EVFLX[N] = s.EVCOEF[N] * (bottom > 0.0f ? bottom : 0.0f) * BELOW_SHARE;
    for (int K = N; K >= 2; --K) {
        float M = s.SW[K] - s.SWEMIN[K];
        if (M < 0.0f) M = 0.0f;
        if (s.SW[K] > s.DUL[K]) {
            EVLOSS[K] = ((s.SW[K] - s.DUL[K]) * WET_GAIN + 1.0f) * s.EVCOEF[K] * M;
        } else {
            EVLOSS[K] = s.EVCOEF[K] * M;
        }
        s.EVFLX[K - 1] = s.DLAYR[K] * EVLOSS[K] + s.EVFLX[K];
    }
    // The top layer has no floor at air-dry and no wetness factor.
    EVLOSS[1] = (s.SW[1] - s.SWEMIN[1]) * s.EVCOEF[1];
    s.EVFLX[0] = s.DLAYR[1] * EVLOSS[1] + s.EVFLX[1];

    const float E0 = s.EVFLX[0];
    // Special case: an offer of exactly 0.0 (above a negative potential) is
    // left unscaled rather than divided by.
    if (E0 > s.ESP && E0 != 0.0f) {
        // The scaling first, in a loop of its own: its divisions do not wait
        // on one another.
        const float ESP = s.ESP;
        for (int K = N; K >= 1; --K) EVLOSS[K] = EVLOSS[K] * ESP / E0;
        for (int K = N; K >= 1; --K) {
            s.EVFLX[K - 1] = s.DLAYR[K] * EVLOSS[K] + s.EVFLX[K];
            s.SW[K] = s.SW[K] - EVLOSS[K];
        }
        s.EVFLX[0] = s.ESP;
    } else {
        for (int K = 1; K <= N; ++K) s.SW[K] = s.SW[K] - EVLOSS[K];
    }
    s.ES = s.EVFLX[0];
}

} // namespace wbm
