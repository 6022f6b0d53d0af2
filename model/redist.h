// Redistribution of a day: the day's infiltration passes down the profile in
// one pass from the top. A layer wetter than its drained upper limit drains
// towards it, the faster the slower water arrives; no layer passes down more
// than its macropore conductivity, and the excess backs up into the layers
// above, filling them to saturation; what the top layer cannot hold is
// rejected at the surface.
#pragma once

#include "model/state.h"

namespace wbm {

// Reads INF (cm, a negative value taken as 0.0), SWCON and the layers (DLAYR,
// DUL, SAT, KSMTRX, KSMACRO, NL). Updates SW; FLUX(0) = the water that entered
// after the rejection, FLUX(L) = the water leaving the bottom of layer L, cm.
void REDIST(ModelState& s);

} // namespace wbm
