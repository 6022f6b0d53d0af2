#include "model/transp.h"

#include "model/daily.h"
#include "model/fmath.h"

namespace wbm {

namespace {

constexpr float LEAF_SHARE = 0.4f;   // EPP per unit of PET and LAI
constexpr float DAILY_SHARE = 0.25f; // most of a layer's available water taken in a day

} // namespace

WBM_DAILY
void TRANSP(ModelState& s) {
    if (s.LAI <= 0.0f) {
        s.EP = 0.0f;
        return;
    }
    float TRU = 0.0f;
    s.EPP = s.PET * s.LAI * LEAF_SHARE;
    if (s.EPP > s.PET) s.EPP = s.PET;
    if (s.EPP + s.ES > s.PET) s.EPP = s.PET - s.ES;

    float RWUMX[MAXL + 1]; // water each layer can supply today, cm
    for (int L = 1; L <= s.NL; ++L) {
        if (s.SW[L] < s.LL[L]) {
            RWUMX[L] = 0.0f;
        } else {
            // exp(-0.0) is 1.0 exactly: an unrooted layer needs no exponential.
            float rooted = 1.0f - (s.RLD[L] == 0.0f ? 1.0f : fexp(-s.RLD[L]));
            RWUMX[L] = (s.SW[L] - s.LL[L]) * rooted * s.DLAYR[L] * DAILY_SHARE;
            if (RWUMX[L] > s.RWUCON[L]) RWUMX[L] = s.RWUCON[L];
        }
        TRU = TRU + RWUMX[L];
    }
    // Special case: nothing to take (TRU 0.0) under a negative demand: no uptake.
    float WUF = 1.0f;
    if (TRU > s.EPP && TRU != 0.0f) {
        WUF = s.EPP / TRU;
        s.EP = s.EPP;
    } else {
        s.EP = TRU;
    }
    for (int L = 1; L <= s.NL; ++L) s.SW[L] = s.SW[L] - RWUMX[L] * WUF / s.DLAYR[L];
}

} // namespace wbm
