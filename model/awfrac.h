// The day's result: the fraction of plant-available water in the irrigation
// management depth, taken over whole model layers from the top down.
#pragma once

#include "model/state.h"

namespace wbm {

// Takes the layers the fraction is taken over and the water they can hold
// (AWLAYR, AWBOTTOM, AWLL, AWDUL) from IRDEP and the layers (DLAYR, LL, DUL, NL). None
// of these changes from day to day: SOILINIT does this once for the season.
void AWHELD(ModelState& s);

// Reads SW over the layers AWHELD took. The layer that reaches or passes
// IRDEP counts whole; the value is not clamped (below 0.0 drier than LL,
// above 1.0 wetter than DUL), and it is 0.0 when DUL equals LL over the
// layers taken (or none is taken).
float AWFRAC(const ModelState& s);

} // namespace wbm
