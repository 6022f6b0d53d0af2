#include "model/petcalc.h"

#include "model/daily.h"
#include "model/fmath.h"

namespace wbm {

namespace {

constexpr float TMAX_WEIGHT = 0.7f; // weight of TMAX in the day's temperature
constexpr float TMIN_WEIGHT = 0.3f; // weight of TMIN
constexpr float KELVIN = 273.0f;    // deg C to K
constexpr float MM_PER_CM = 10.0f;  // both terms are in mm/day

// Saturated vapour pressure at T deg C, kPa.
float saturated_vp(float T) {
    float TK = T + KELVIN;
    return 0.1f * fexp(18.7209f - 3806.0f / TK - 222153.0f / (TK * TK));
}

} // namespace

WBM_DAILY
float PETCALC(float SRAD, float TMAX, float TMIN, float PA) {
    float TD = TMAX_WEIGHT * TMAX + TMIN_WEIGHT * TMIN;
    float RN = 0.61f * SRAD - 1.5f;      // net radiation, MJ/m2/day
    float LAMBDA = 2.501f - TD / 423.0f; // latent heat, MJ/kg
    float dew = TMIN - 44.0f;
    float TDEW = 20.5f - 0.01184f * (dew * dew); // deg C, highest at TMIN = 44
    float EA = saturated_vp(TD);
    float ED = saturated_vp(TDEW);
    float VPD = EA - ED;
    float WC = 0.598f - 0.00003f * PA + 0.000149f * (TD * TD) - 0.017f * TD;
    float RAD = (1.0f - WC) * RN / LAMBDA;
    float AERO = (3.0f * VPD + 2.8f) * VPD * WC;
    return (AERO + RAD) / MM_PER_CM;
}

} // namespace wbm
