/*
 * Starts a season and lets a layer's water be corrected between days. An accepted profile gets a
 * fresh state, filled from the inputs, completed by SOILINIT and measured by AWFRAC. A correction
 * writes into that same state and renews the stored fraction, so the two stay in step.
 */
#include "model/engine.h"

#include <cmath>

#include "model/awfrac.h"
#include "model/messages.h"
#include "model/report.h"
#include "model/soilinit.h"

namespace wbm {

namespace {

// The layer report of a refused run: the heading and the reason.
void report_refusal(const RunProfile& profile, const ProfileCheck& check) {
    Report report;
    report_begin(report);
    switch (check.fault) {
    case ProfileFault::LAYER_COUNT:
        report_linef(report, msg::BAD_NLAYR, profile.soil.NLAYR);
        break;
    case ProfileFault::BOTTOM:
        report_linef(report, msg::BAD_SLB, check.layer, double(profile.soil.SLB[check.layer]));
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
    // Listed to complete the switch: start calls this only with a real fault.
    case ProfileFault::NONE:
        report_linef(report, msg::BAD_PLDAY, profile.PLDAY);
        break;
    }
    report_append(report);
}

} // namespace

ProfileCheck Engine::start(const EngineInputs& in, Recording recording) {
    // Set before the check, so that a refusal leaves done() true even on an engine that was in
    // mid-season. The earlier state itself is not cleared then.
    next_day_ = LAST_DAY + 1;
    fraction_ = 0.0f;
    const ProfileCheck check = check_profile(in.profile);
    if (check.fault != ProfileFault::NONE) {
        if (recording == Recording::RECORDED) report_refusal(in.profile, check);
        return check;
    }

    ModelState& s = s_;
    // Wipes what an earlier season left; it must come before the inputs are copied in.
    s = ModelState{};
    s.BSTMP = in.BSTMP;
    s.B = in.B;
    s.COK = in.COK;
    s.PHYL = in.profile.PHYL;
    s.NAO = in.NAO;
    s.PLD = in.PLD;
    s.RDF1 = in.RDF1;
    s.RDF2 = in.RDF2;
    s.RPF1 = in.RPF1;
    s.RPF2 = in.RPF2;
    s.RLC = in.RLC;
    s.RUE = in.RUE;
    s.IRDEP = in.profile.IRDEP;
    s.PNDMX = in.PNDMX;
    s.RTDEP = in.RTDEP;
    // Held in the state, so the daily steps and copies of the engine follow it without being told
    // again.
    s.QUIET = recording == Recording::QUIET;
    if (recording == Recording::RECORDED) {
        Report text;
        SOILINIT(s, in.profile.soil, in.ELEV, &text);
        report_append(text);
    } else {
        SOILINIT(s, in.profile.soil, in.ELEV, nullptr);
    }
    next_day_ = in.profile.PLDAY;
    // Comes after SOILINIT, which settles the layers and water limits that AWFRAC divides by.
    fraction_ = AWFRAC(s);
    return check;
}

bool Engine::set_layer_water(int32_t L, float water) {
    // L is checked first because it then indexes SAT. NaN needs the isfinite test, since both
    // comparisons after it would be false and let it through. Exactly 0 and exactly saturation are
    // accepted.
    if (L < 1 || L > s_.NL || !std::isfinite(water) || water < 0.0f || water > s_.SAT[L])
        return false;
    s_.SW[L] = water;
    fraction_ = AWFRAC(s_);
    return true;
}

} // namespace wbm
