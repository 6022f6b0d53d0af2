#include "model/rootgro.h"

#include "model/daily.h"
#include "model/fmath.h"

namespace wbm {

namespace {

constexpr float SECOND_PHASE = 275.0f; // ROOTPH above which the second root phase holds
constexpr float WET_MARGIN = 0.03f;    // SW - LL at which water no longer limits rooting
constexpr float WET_SLOPE = 33.33f;    // water factor per unit of SW - LL below that margin
constexpr float DRY_FACTOR = 0.00001f; // water factor of a rooted layer at its lower limit

} // namespace

WBM_DAILY
void ROOTGRO(ModelState& s, float SRAD) {
    const bool second = s.ROOTPH > SECOND_PHASE;
    const float RDF = second ? s.RDF2 : s.RDF1;
    const float RPF = second ? s.RPF2 : s.RPF1;

    s.RTDEP = s.RTDEP + 2.0f * RDF * s.DTT * fsqrt(s.RWUCON[s.LROOT]);
    float GRT = s.RUE * SRAD * RPF * 0.5f * (1.0f - fexp(-0.6f * s.LAI));
    float RLNEW = s.RLC * GRT;

    // Each layer's share first, in a loop of its own that takes whole vectors
    // of layers; then the sum, in layer order.
    float RLDF[MAXL + 1];
    for (int L = 1; L <= s.NL; ++L) {
        float avail = s.SW[L] - s.LL[L];
        float F = avail >= WET_MARGIN ? 1.0f : s.SW[L] <= s.LL[L] ? DRY_FACTOR : avail * WET_SLOPE;
        RLDF[L] = s.ZMID[L] < s.RTDEP ? s.RWUCON[L] * s.DLAYR[L] * F : 0.0f;
    }
    float SUMF = 0.0f;
    for (int L = 1; L <= s.NL; ++L) {
        if (s.ZMID[L] < s.RTDEP) {
            s.LROOT = L;
            SUMF = SUMF + RLDF[L];
        }
    }
    // Special case: no rooted layer can take root length (none rooted, or
    // RWUCON 0.0 in all): the day adds none rather than dividing by zero.
    if (SUMF == 0.0f) return;
    const float share = RLNEW / SUMF;
    for (int L = 1; L <= s.NL; ++L) s.RLD[L] = s.RLD[L] + RLDF[L] * share / s.DLAYR[L];
}

} // namespace wbm
