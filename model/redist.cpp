#include "model/redist.h"

#include "model/daily.h"

namespace wbm {

namespace {

// Backs up EXC cm above layer L: layers L, L - 1, ..., 1 fill to saturation
// from the bottom up; what even the top layer cannot hold leaves FLUX(0).
void back_up(ModelState& s, int L, float EXC) {
    for (int K = L; K >= 1; --K) {
        float H = EXC / s.DLAYR[K] + s.SW[K];
        if (H <= s.SAT[K]) {
            s.FLUX[K] = s.FLUX[K] - (H - s.SW[K]) * s.DLAYR[K];
            s.SW[K] = H;
            EXC = 0.0f;
        } else {
            float rest = (H - s.SAT[K]) * s.DLAYR[K];
            s.FLUX[K] = s.FLUX[K] - (s.SAT[K] - s.SW[K]) * s.DLAYR[K] - rest;
            s.SW[K] = s.SAT[K];
            EXC = rest;
        }
    }
    s.FLUX[0] = s.FLUX[0] - EXC;
}

} // namespace

WBM_DAILY
void REDIST(ModelState& s) {
    s.FLUX[0] = s.INF > 0.0f ? s.INF : 0.0f;
    for (int L = 1; L <= s.NL; ++L) {
        const float inflow = s.FLUX[L - 1];
        const float SWOLD = s.SW[L];
        const float HOLD = inflow / s.DLAYR[L] + SWOLD;
        if (s.DUL[L] < HOLD) {
            // Special case: no matrix conductivity counts as inflow at least as
            // fast as it (R = 1).
            float R = s.KSMTRX[L] != 0.0f ? inflow / s.KSMTRX[L] : 1.0f;
            if (R > 1.0f) R = 1.0f;
            float C = s.SWCON - R * s.SWCON;
            float ST = (s.SAT[L] - s.DUL[L]) * R + s.DUL[L];
            if (ST < SWOLD) ST = SWOLD;
            s.SW[L] = ST - (ST - s.DUL[L]) * C;
            s.FLUX[L] = inflow - (s.SW[L] - SWOLD) * s.DLAYR[L];
        } else {
            s.SW[L] = HOLD;
            s.FLUX[L] = 0.0f;
        }
        if (s.FLUX[L] < 0.0f) { // the layer would give more than it received
            s.SW[L] = s.SW[L] + s.FLUX[L] / s.DLAYR[L];
            s.FLUX[L] = 0.0f;
        }
        if (s.FLUX[L] > s.KSMACRO[L]) back_up(s, L, s.FLUX[L] - s.KSMACRO[L]);
    }
}

} // namespace wbm
