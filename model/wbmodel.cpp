// The entry: refuses what the model cannot run on, then builds the state and
// runs the season.
#include "model/wbmodel.h"

#include <cmath>

#include "model/messages.h"
#include "model/report.h"
#include "model/season.h"
#include "model/soilinit.h"

namespace wbm {

namespace {

ModelState state; // the library's one model state, rebuilt by every run

// The first soil-file layer whose bottom is not a finite depth below the
// layer above (the surface for layer 1), or 0 when all are.
int32_t first_bad_bottom(int32_t NLAYR, const float* SLB) {
    float above = 0.0f;
    for (int32_t L = 1; L <= NLAYR; ++L) {
        if (!std::isfinite(SLB[L]) || !(SLB[L] > above)) return L;
        above = SLB[L];
    }
    return 0;
}

// Special case: a profile the grid cannot be built on, or a planting day
// before the arrays begin. The layer report gets the heading and the reason,
// the result is all 0.0, and nothing else is read or written.
bool refuse(int32_t NLAYR, const float* SLB, int32_t PLDAY, float* SWFRAC) {
    const bool bad_count = NLAYR < 1 || NLAYR > MAXL;
    const int32_t bad_layer = bad_count ? 0 : first_bad_bottom(NLAYR, SLB);
    if (!bad_count && bad_layer == 0 && PLDAY >= 0) return false;

    Report report;
    report_begin(report);
    if (bad_count) {
        report_linef(report, msg::BAD_NLAYR, NLAYR);
    } else if (bad_layer != 0) {
        report_linef(report, msg::BAD_SLB, bad_layer, double(SLB[bad_layer]));
    } else {
        report_linef(report, msg::BAD_PLDAY, PLDAY);
    }
    report_append(report);
    for (int d = 0; d <= LAST_DAY; ++d) SWFRAC[d] = 0.0f;
    return true;
}

} // namespace

} // namespace wbm

extern "C" void WBMODEL(float* ELEV, float* B, float* BSTMP, float* COK, float* SLB, float* SDUL,
                        float* SWFRAC, float* InitSW, float* SSKS, float* SWCX, float* SLLL,
                        float* IRDEP, float* NAO, int32_t* NLAYR, float* PHYL, float* PLD,
                        int32_t* PLDAY, float* PNDMX, float* WINP, float* RDF1, float* RDF2,
                        float* RLC, float* RPF1, float* RPF2, float* RTDEP, float* RUE,
                        float* RWUCN, float* SSAT, float* SRAD, float* TMAX, float* TMIN) {
    using namespace wbm;
    if (refuse(*NLAYR, SLB, *PLDAY, SWFRAC)) return;

    ModelState& s = state;
    s = ModelState{};
    s.BSTMP = *BSTMP;
    s.B = *B;
    s.COK = *COK;
    s.PHYL = *PHYL;
    s.NAO = *NAO;
    s.PLD = *PLD;
    s.RDF1 = *RDF1;
    s.RDF2 = *RDF2;
    s.RPF1 = *RPF1;
    s.RPF2 = *RPF2;
    s.RLC = *RLC;
    s.RUE = *RUE;
    s.IRDEP = *IRDEP;
    s.PNDMX = *PNDMX;
    s.RTDEP = *RTDEP;

    const SoilFile soil{*NLAYR, SLB, SDUL, SLLL, SSAT, RWUCN, SSKS, SWCX, InitSW};
    SOILINIT(s, soil, *ELEV, SWFRAC);
    SEASON(s, *PLDAY, SRAD, TMAX, TMIN, WINP, SWFRAC);
    *RTDEP = s.RTDEP;
}
