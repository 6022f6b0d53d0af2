/*
 * Runs one day on the shared state, where each step reads what earlier ones left there, so the
 * calls cannot be reordered freely.
 */
#include "model/season.h"

#include "model/awfrac.h"
#include "model/daily.h"
#include "model/fmath.h"
#include "model/infil.h"
#include "model/petcalc.h"
#include "model/redist.h"
#include "model/rootgro.h"
#include "model/soilevap.h"
#include "model/transp.h"

namespace wbm {

namespace {

constexpr float LAI_MAX = 3.5f; // leaf area index, -

} // namespace

WBM_DAILY
void CROPDAY(ModelState& s, float TMAX, float TMIN) {
    s.DTT = (TMAX + TMIN) / 2.0f - s.BSTMP;
    // A cold day counts as zero, so CUMDTT never falls.
    if (s.DTT < 0.0f) s.DTT = 0.0f;
    s.CUMDTT = s.CUMDTT + s.DTT;
    // Special case: without a phyllochron no leaf appears (leaf number 0.0).
    s.LN = s.PHYL != 0.0f ? s.CUMDTT / s.PHYL : 0.0f;
    s.LAI = s.NAO * s.PLD * fexp(-s.B * fexp(-s.COK * s.LN));
    if (s.LAI > LAI_MAX) s.LAI = LAI_MAX;
}

float MODELDAY(ModelState& s, const DayWeather& w) {
    CROPDAY(s, w.TMAX, w.TMIN);
    s.PET = PETCALC(w.SRAD, w.TMAX, w.TMIN, s.PA);
    // Roots respond to the soil water before today's infiltration is added.
    ROOTGRO(s, w.SRAD);
    INFIL(s, w.WINP);
    REDIST(s);
    SOILEVAP(s);
    TRANSP(s);
    return AWFRAC(s);
}

} // namespace wbm
