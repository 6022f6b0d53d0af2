#include "model/soilinit.h"

#include <initializer_list>

#include "model/fmath.h"
#include "model/report.h"

namespace wbm {

namespace {

// Standard bottoms of the model layers, cm: thin near the surface, 25 cm below 100 cm.
constexpr float STANDARD_DEPTH[MAXL + 1] = {0.0f,   2.0f,   7.0f,   15.0f,  26.0f,  40.0f,  57.0f,
                                            77.0f,  100.0f, 125.0f, 150.0f, 175.0f, 200.0f, 225.0f,
                                            250.0f, 275.0f, 300.0f, 325.0f, 350.0f, 375.0f, 400.0f};
constexpr float THIN_LAST_LAYER = 15.0f; // cm: a thinner last layer is merged with the one above
constexpr float DRAINAGE_COEFFICIENT = 0.4f; // SWCON, fraction of the water above DUL per day

} // namespace

int32_t LAYERGRID(int32_t NLAYR, const float* SLB, float* DEPTH, float* DLAYR) {
    int32_t J = 1;
    for (int32_t I = 1; I <= NLAYR; ++I) {
        while (DEPTH[J] < SLB[I] && J < MAXL) ++J;
    }
    const int32_t NL = J;
    DEPTH[NL] = SLB[NLAYR] < DEPTH[MAXL] ? SLB[NLAYR] : DEPTH[MAXL];
    DLAYR[1] = DEPTH[1];
    if (NL > 1) {
        for (int32_t K = 2; K <= NL; ++K) DLAYR[K] = DEPTH[K] - DEPTH[K - 1];
        if (DLAYR[NL - 1] > DLAYR[NL] && DLAYR[NL] < THIN_LAST_LAYER) {
            DLAYR[NL] = (DLAYR[NL - 1] + DLAYR[NL]) / 2.0f;
            DLAYR[NL - 1] = DLAYR[NL];
            DEPTH[NL - 1] = DEPTH[NL - 2] + DLAYR[NL - 1];
        }
    }
    return NL;
}

// The soil-file index only moves forward. Results are kept apart until the end
// because P's slots still hold the soil-file values being read.
int32_t REMAP(int32_t NLAYR, const float* SLB, float* P, const float* DEPTH) {
    if (NLAYR < 1) return 0;
    float result[MAXL + 1];
    int32_t NL = MAXL;
    int32_t I = 1;
    float ZI = 0.0f, ZJ = 0.0f;
    for (int32_t J = 1; J <= MAXL; ++J) {
        float THK = 0.0f, SUM = 0.0f;
        bool last = false;
        for (;;) {
            float ZT = ZJ > ZI ? ZJ : ZI;
            float ZB = DEPTH[J] < SLB[I] ? DEPTH[J] : SLB[I];
            THK = THK + (ZB - ZT);
            SUM = SUM + P[I] * (ZB - ZT);
            if (DEPTH[J] < SLB[I]) break;
            if (I == NLAYR) {
                last = true;
                break;
            }
            ZI = SLB[I];
            ++I;
        }
        result[J] = THK > 0.0f ? SUM / THK : P[I];
        ZJ = DEPTH[J];
        if (last) {
            NL = J;
            break;
        }
    }
    for (int32_t J = 1; J <= NL; ++J) P[J] = result[J];
    return NL;
}

void SOILINIT(ModelState& s, const SoilFile& soil, float ELEV, float* SWFRAC) {
    const int32_t NLAYR = soil.NLAYR;
    s.ROOTPH = 0.0f;
    s.POND = 0.0f;
    s.SWCON = DRAINAGE_COEFFICIENT;
    soil.SLB[0] = 0.0f;
    for (int J = 0; J <= MAXL; ++J) s.DEPTH[J] = STANDARD_DEPTH[J];

    Report report;
    report_begin(report);

    // Until REMAP the model arrays hold soil-file layers.
    for (int32_t L = 1; L <= NLAYR; ++L) {
        s.DUL[L] = soil.SDUL[L];
        s.KSMACRO[L] = soil.SSKS[L];
        s.KSMTRX[L] = soil.SWCX[L];
        s.LL[L] = soil.SLLL[L];
        s.RWUCON[L] = soil.RWUCN[L];
        s.SAT[L] = soil.SSAT[L];
        s.SW[L] = soil.InitSW[L];
    }
    s.NL = LAYERGRID(NLAYR, soil.SLB, s.DEPTH, s.DLAYR);
    report_grid(report, NLAYR, soil.SLB, s);

    for (float* P : {s.DUL, s.KSMACRO, s.KSMTRX, s.LL, s.RWUCON, s.SAT, s.SW}) {
        s.NL = REMAP(NLAYR, soil.SLB, P, s.DEPTH);
    }
    report_layers(report, s);
    report_append(report);

    const int32_t NL = s.NL;
    for (int32_t L = 0; L <= NL; ++L) {
        s.FLUX[L] = 0.0f;
        s.EVFLX[L] = 0.0f;
    }
    for (int d = 0; d <= LAST_DAY; ++d) SWFRAC[d] = 0.0f;

    float Z = 0.0f;
    for (int32_t L = 1; L <= NL; ++L) {
        s.SWEMIN[L] = 0.44f * (s.DUL[L] * s.DUL[L]);
        Z = Z + s.DLAYR[L];
        float ZM = ((Z - s.DLAYR[L]) + Z) / 2.0f;
        s.EVCOEF[L] = (fexp(2.804f - 10.76f * s.DUL[L]) + 0.495f) * 0.63f / (ZM * ZM);
    }
    float dev = 0.45f - s.DUL[1]; // top layer: 0.45 is where the scaling is greatest
    s.EVCOEF[1] = s.EVCOEF[1] * (0.82f - 4.7f * (dev * dev));

    s.CUMDTT = 0.0f;
    s.LROOT = 1;
    for (int32_t L = 1; L <= NL; ++L) s.RLD[L] = 0.0f;
    s.PA = 101.0f - 0.0107f * ELEV;
}

} // namespace wbm
