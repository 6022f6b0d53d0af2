// The model state: everything one season run computes on. The engine
// (model/engine.h) holds one and SOILINIT rebuilds it from the inputs at the
// start of every run; the operations take it by reference, so a test can run
// any of them on a small state of its own.
//
// Every real quantity is a 32-bit float. Per-layer arrays hold model layer L in
// slot L (1..NL); slot 0 is unused except in DEPTH, FLUX and EVFLX.
#pragma once

#include <cstdint>

namespace wbm {

constexpr int MAXL = 20;          // most model layers (and most soil-file layers taken)
constexpr int32_t LAST_DAY = 365; // a run ends with this day of year; SWFRAC slots 0..365

struct ModelState {
    // --- parameters of the run (set before the first day, fixed for the season) ---
    float BSTMP; // base temperature of thermal time, deg C
    float B;     // leaf-area curve coefficient, -
    float COK;   // leaf-area curve rate, per leaf
    float PHYL;  // phyllochron, deg C day per leaf
    float NAO;   // leaf-area scale, -
    float PLD;   // plant density, -
    float RDF1;  // root deepening factor, first root phase, -
    float RDF2;  // root deepening factor, second root phase, -
    float RPF1;  // fraction of growth to roots, first root phase, -
    float RPF2;  // fraction of growth to roots, second root phase, -
    float RLC;   // root length per unit of root growth, -
    float RUE;   // radiation use efficiency, -
    float IRDEP; // irrigation management depth, cm
    float PNDMX; // greatest ponded depth, cm
    bool QUIET;  // the run writes no message (the TPFUNC error line)
    float PA;    // air pressure, kPa
    float SWCON; // drainage coefficient, fraction of the water above DUL per day

    int32_t NL;              // number of model layers, 1..MAXL
    float DEPTH[MAXL + 1];   // bottom of each model layer, cm (slot 0 = 0.0)
    float DLAYR[MAXL + 1];   // thickness, cm
    float LL[MAXL + 1];      // lower limit, cm3/cm3
    float DUL[MAXL + 1];     // drained upper limit, cm3/cm3
    float SAT[MAXL + 1];     // saturated water content, cm3/cm3
    float RWUCON[MAXL + 1];  // greatest root water uptake, cm/day
    float KSMACRO[MAXL + 1]; // macropore conductivity, cm/day
    float KSMTRX[MAXL + 1];  // matrix conductivity, cm/day
    float SWEMIN[MAXL + 1];  // air-dry water content, cm3/cm3
    float EVCOEF[MAXL + 1];  // soil evaporation coefficient, per day
    float ZMID[MAXL + 1];    // depth of each layer's middle, cm
    // The layers the day's fraction is taken over and the water they hold
    // (AWHELD), fixed as IRDEP, the grid, LL and DUL are.
    int32_t AWLAYR; // model layers taken
    float AWBOTTOM; // bottom of the last of them (their DLAYR summed), cm
    float AWLL;     // sum of LL x DLAYR over them, cm
    float AWDUL;    // sum of DUL x DLAYR over them, cm

    // --- carried from day to day ---
    float SW[MAXL + 1];  // water content, cm3/cm3
    float RLD[MAXL + 1]; // root length density, -
    float RTDEP;         // root depth, cm (the caller's argument, copied in and back out)
    int32_t LROOT;       // root front layer: deepest layer with mid-depth above RTDEP
    float ROOTPH;        // root phase value (second phase above 275)
    float CUMDTT;        // thermal time since planting, deg C day
    float POND;          // water ponded on the surface, cm

    // --- values of the day ---
    float DTT;             // thermal time of the day, deg C day
    float LN;              // leaf number, -
    float LAI;             // leaf area index, -
    float PET;             // potential evapotranspiration, cm/day
    float INF;             // infiltration into the top of the profile, cm
    float FLUX[MAXL + 1];  // water through the bottom of each layer, cm (0: entering the top)
    float ESP;             // potential soil evaporation, cm
    float ES;              // soil evaporation, cm
    float EVFLX[MAXL + 1]; // upward flux through the top of each layer, cm (0: ES)
    float EPP;             // potential transpiration, cm
    float EP;              // transpiration, cm
};

} // namespace wbm
