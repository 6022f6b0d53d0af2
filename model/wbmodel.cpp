// The entry: refuses what the model cannot run on, then builds the state and
// runs the season.
#include "model/wbmodel.h"

#include "model/messages.h"
#include "model/profile.h"
#include "model/report.h"
#include "model/season.h"
#include "model/soilinit.h"

namespace wbm {

namespace {

ModelState state; // the library's one model state, rebuilt by every run

// Special case: inputs the model is not defined for (model/profile.h). The
// layer report gets the heading and the reason, the result is all 0.0, and
// nothing else is read or written.
bool refuse(const RunProfile& profile, float* SWFRAC) {
    const ProfileCheck check = check_profile(profile);
    if (check.fault == ProfileFault::NONE) return false;

    Report report;
    report_begin(report);
    switch (check.fault) {
    case ProfileFault::LAYER_COUNT:
        report_linef(report, msg::BAD_NLAYR, profile.NLAYR);
        break;
    case ProfileFault::BOTTOM:
        report_linef(report, msg::BAD_SLB, check.layer, double(profile.SLB[check.layer]));
        break;
    case ProfileFault::SOIL_VALUE:
        report_linef(report, msg::BAD_SOIL_VALUE, check.layer);
        break;
    case ProfileFault::MANAGEMENT_DEPTH:
        report_linef(report, msg::BAD_IRDEP, double(profile.IRDEP));
        break;
    case ProfileFault::PHYLLOCHRON:
        report_linef(report, msg::BAD_PHYL, double(profile.PHYL));
        break;
    case ProfileFault::NO_AVAILABLE_WATER:
        report_linef(report, msg::NO_AVAILABLE_WATER);
        break;
    case ProfileFault::PLANTING_DAY:
    case ProfileFault::NONE:
        report_linef(report, msg::BAD_PLDAY, profile.PLDAY);
        break;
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
    const RunProfile profile{.NLAYR = *NLAYR,
                             .SLB = SLB,
                             .SDUL = SDUL,
                             .SLLL = SLLL,
                             .SSAT = SSAT,
                             .RWUCN = RWUCN,
                             .SSKS = SSKS,
                             .SWCX = SWCX,
                             .InitSW = InitSW,
                             .IRDEP = *IRDEP,
                             .PHYL = *PHYL,
                             .PLDAY = *PLDAY};
    if (refuse(profile, SWFRAC)) return;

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
