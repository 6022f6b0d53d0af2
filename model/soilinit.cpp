#include "model/soilinit.h"

#include <initializer_list>

#include "model/awfrac.h"
#include "model/fmath.h"

namespace wbm {

namespace {

constexpr float DRAINAGE_COEFFICIENT = 0.4f; // SWCON, fraction of the water above DUL per day

} // namespace

void SOILINIT(ModelState& s, const SoilFile& soil, float ELEV, Report* report) {
    const int32_t NLAYR = soil.NLAYR;
    s.ROOTPH = 0.0f;
    s.POND = 0.0f;
    s.SWCON = DRAINAGE_COEFFICIENT;
    // The bottoms with the surface in slot 0, which the grid report shows.
    float SLB[MAXL + 1];
    SLB[0] = 0.0f;
    for (int32_t L = 1; L <= NLAYR; ++L) SLB[L] = soil.SLB[L];
    for (int J = 0; J <= MAXL; ++J) s.DEPTH[J] = STANDARD_DEPTH[J];

    if (report) report_begin(*report);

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
    s.NL = LAYERGRID(NLAYR, SLB, s.DEPTH, s.DLAYR);
    if (report) report_grid(*report, NLAYR, SLB, s);

    for (float* P : {s.DUL, s.KSMACRO, s.KSMTRX, s.LL, s.RWUCON, s.SAT, s.SW}) {
        s.NL = REMAP(NLAYR, SLB, P, s.DEPTH);
    }
    if (report) report_layers(*report, s);

    const int32_t NL = s.NL;
    for (int32_t L = 0; L <= NL; ++L) {
        s.FLUX[L] = 0.0f;
        s.EVFLX[L] = 0.0f;
    }

    float Z = 0.0f;
    for (int32_t L = 1; L <= NL; ++L) {
        s.SWEMIN[L] = 0.44f * (s.DUL[L] * s.DUL[L]);
        Z = Z + s.DLAYR[L];
        s.ZMID[L] = Z - s.DLAYR[L] / 2.0f;
        float ZM = ((Z - s.DLAYR[L]) + Z) / 2.0f;
        s.EVCOEF[L] = (fexp(2.804f - 10.76f * s.DUL[L]) + 0.495f) * 0.63f / (ZM * ZM);
    }
    float dev = 0.45f - s.DUL[1]; // top layer: 0.45 is where the scaling is greatest
    s.EVCOEF[1] = s.EVCOEF[1] * (0.82f - 4.7f * (dev * dev));

    s.CUMDTT = 0.0f;
    s.LROOT = 1;
    for (int32_t L = 1; L <= NL; ++L) s.RLD[L] = 0.0f;
    s.PA = 101.0f - 0.0107f * ELEV;
    AWHELD(s);
}

} // namespace wbm
