#include "model/awfrac.h"

namespace wbm {

float AWFRAC(const ModelState& s) {
    float Z = 0.0f, S_SW = 0.0f, S_LL = 0.0f, S_DUL = 0.0f;
    for (int L = 1; s.IRDEP > Z && L <= s.NL; ++L) {
        Z = Z + s.DLAYR[L];
        S_SW = S_SW + s.SW[L] * s.DLAYR[L];
        S_LL = S_LL + s.LL[L] * s.DLAYR[L];
        S_DUL = S_DUL + s.DUL[L] * s.DLAYR[L];
    }
    // Special case: no available water to hold (DUL = LL, or IRDEP <= 0.0).
    if (S_DUL == S_LL) return 0.0f;
    return (S_SW - S_LL) / (S_DUL - S_LL);
}

} // namespace wbm
