// The model library's one entry: a whole season of the crop and soil water
// model, from the planting day to day 365, in one call. Every argument is
// passed by reference. Daily arrays have 367 slots, slot d = day of year d
// (slots 0..365 used); soil-file arrays have slots 1..NLAYR for soil-file
// layers top down (SLB also slot 0). The model does not recognise the missing
// value -99.0: the caller converts every value it passes. The run appends its
// layer report to wbmodel.out in the current directory. Inputs the model is
// not defined for (no layers, bottoms not increasing, a soil value that is not
// a number, IRDEP not above 0, PHYL 0, no available water in IRDEP, PLDAY
// negative) are refused: the report says why and SWFRAC is all 0.0. Not
// re-entrant: one run at a time. The header is C as well as C++.
#pragma once

#include <stdint.h>

#define WBMODEL_API __attribute__((visibility("default")))

#ifdef __cplusplus
extern "C" {
#endif

WBMODEL_API void
WBMODEL(float* ELEV,    // in: site elevation, m
        float* B,       // in: leaf-area curve coefficient
        float* BSTMP,   // in: base temperature of thermal time, deg C
        float* COK,     // in: leaf-area curve rate per leaf
        float* SLB,     // in: soil-file layer bottoms, cm, increasing; slot 0 set to 0.0
        float* SDUL,    // in: soil-file drained upper limit, cm3/cm3
        float* SWFRAC,  // out: daily fraction of available water in IRDEP; 0.0 before PLDAY
        float* InitSW,  // in: soil-file water content at the start, cm3/cm3
        float* SSKS,    // in: soil-file macropore conductivity, cm/day
        float* SWCX,    // in: soil-file matrix conductivity, cm/day
        float* SLLL,    // in: soil-file lower limit, cm3/cm3
        float* IRDEP,   // in: irrigation management depth, cm
        float* NAO,     // in: leaf-area scale
        int32_t* NLAYR, // in: soil-file layers, 1..20; another value (-99: no soil) is refused
        float* PHYL,    // in: phyllochron, deg C day per leaf
        float* PLD,     // in: plant density
        int32_t* PLDAY, // in: planting day of year, first day simulated; negative is refused
        float* PNDMX,   // in: greatest depth of ponded water, cm
        float* WINP,    // in: daily water reaching the surface (rain plus irrigation), cm
        float* RDF1,    // in: root deepening factor, first root phase
        float* RDF2,    // in: root deepening factor, second root phase
        float* RLC,     // in: root length per unit of root growth
        float* RPF1,    // in: fraction of growth to roots, first root phase
        float* RPF2,    // in: fraction of growth to roots, second root phase
        float* RTDEP,   // in/out: root depth, cm: the planting depth in, day 365's depth out
        float* RUE,     // in: radiation use efficiency
        float* RWUCN,   // in: soil-file greatest root water uptake, cm/day
        float* SSAT,    // in: soil-file saturated water content, cm3/cm3
        float* SRAD,    // in: daily solar radiation, MJ/m2/day
        float* TMAX,    // in: daily maximum temperature, deg C
        float* TMIN);   // in: daily minimum temperature, deg C

#ifdef __cplusplus
}
#endif
