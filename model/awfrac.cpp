#include "model/awfrac.h"

#include "model/daily.h"
#include "model/profile.h"

namespace wbm {

WBM_DAILY
float AWFRAC(const ModelState& s) {
    float S_SW = 0.0f, S_LL = 0.0f, S_DUL = 0.0f;
    const int32_t taken = AWLAYERS(s.IRDEP, s.NL, s.DLAYR);
    for (int32_t L = 1; L <= taken; ++L) {
        S_SW = S_SW + s.SW[L] * s.DLAYR[L];
        S_LL = S_LL + s.LL[L] * s.DLAYR[L];
        S_DUL = S_DUL + s.DUL[L] * s.DLAYR[L];
    }
    // Special case: no available water to hold (DUL = LL, or IRDEP <= 0.0).
    if (S_DUL == S_LL) return 0.0f;
    return (S_SW - S_LL) / (S_DUL - S_LL);
}

} // namespace wbm
