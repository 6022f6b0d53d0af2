#include "model/infil.h"

#include <cstdio>

#include "model/daily.h"
#include "model/fmath.h"
#include "model/messages.h"

namespace wbm {

namespace {

constexpr int NSTEP = 10;                        // time steps of the event
constexpr float HOUR = 0.041666668f;             // day; the event lasts an hour for 1 cm of water
constexpr float CM_DAY_TO_MM_HOUR = 0.41666666f; // conductivity, cm/day to mm/hour
constexpr float MATRIX_SHARE = 0.2f; // share of KSMTRX in the pond's drainage after the event
constexpr float MACRO_SHARE = 0.8f;  // share of KSMACRO

// Rain intensity of the event at time t, cm/day; H is half the duration.
float intensity(float IMAX, float H, float t) {
    if (t <= H) return IMAX * t / H;
    return IMAX - (t - H) * IMAX / H;
}

} // namespace

float STEPRAIN(float DUR, float IMAX, float T, float DT) {
    float H = DUR * 0.5f;
    return (intensity(IMAX, H, T) + intensity(IMAX, H, T - DT)) * DT * 0.5f;
}

float TPFUNC(float K, float SATV, float SWV, float F, float P, float DT, bool quiet) {
    if (SATV > SWV) {
        float A = K * CM_DAY_TO_MM_HOUR;
        float RA = fsqrt(A); // A to the power 0.5
        // Special case: where the formula has no finite value (no conductivity,
        // or no water yet), the capacity is the conductivity itself, its limit
        // as the wetting front deepens.
        float front = 7.0f * RA * (SATV - SWV);
        float CAP = A;
        if (front != 0.0f) {
            float rise = 1.0f - fexp(-(10.0f * F + 10.0f * P) / front);
            if (rise != 0.0f) CAP = A / rise;
        }
        return DT * CAP / CM_DAY_TO_MM_HOUR;
    }
    if (SATV == SWV) return DT * K;
    if (!quiet) std::puts(msg::TPFUNC_ERROR);
    return 0.0f;
}

WBM_DAILY
void INFIL(ModelState& s, float W) {
    const float KSMTRX = s.KSMTRX[1];
    const float KSMACRO = s.KSMACRO[1];
    float T = 0.0f;
    float DUR = (W - 1.0f) * 0.5f * HOUR + HOUR;
    if (DUR > 1.0f) DUR = 1.0f;
    const float DT = DUR / NSTEP;
    // Special case: only W = -1 cm gives no duration; its peak is taken as 0.0.
    const float IMAX = DUR != 0.0f ? W / DUR * 2.0f : 0.0f;

    if (KSMTRX > IMAX && s.POND == 0.0f) {
        s.INF = W; // the soil takes the whole event
    } else if (W <= 0.0f) {
        s.INF = 0.0f;
    } else {
        s.INF = 0.0f;
        for (int step = 0; step < NSTEP; ++step) {
            T = T + DT;
            float RAINST = STEPRAIN(DUR, IMAX, T, DT);
            float INFCAP = TPFUNC(KSMTRX, s.SAT[1], s.SW[1], s.INF, RAINST, DT, s.QUIET);
            float INFST;
            if (RAINST < INFCAP && s.POND == 0.0f) {
                INFST = RAINST;
            } else {
                if (KSMACRO * DT < INFCAP) {
                    INFST = INFCAP;
                } else {
                    // Special case: no room to pond (PNDMX 0.0) counts as a full pond.
                    float R = s.PNDMX != 0.0f ? s.POND / s.PNDMX : 1.0f;
                    INFST = (KSMACRO * DT - INFCAP) * (R * R) + INFCAP;
                }
                s.POND = s.POND + RAINST - INFST;
                if (s.POND > s.PNDMX) {
                    s.POND = s.PNDMX; // the excess runs off the field
                } else if (s.POND < 0.0f) {
                    INFST = INFST + s.POND; // only the water present enters
                    s.POND = 0.0f;
                }
            }
            s.INF = s.INF + INFST;
        }
    }

    // The pond soaks in for the rest of the day (a whole day when there was no event).
    if (s.POND > 0.0f) {
        float Q = (MATRIX_SHARE * KSMTRX + MACRO_SHARE * KSMACRO) * (1.0f - T);
        if (Q <= s.POND) {
            s.INF = s.INF + Q;
            s.POND = s.POND - Q;
        } else {
            s.INF = s.INF + s.POND;
            s.POND = 0.0f;
        }
    }
}

} // namespace wbm
