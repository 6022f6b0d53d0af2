// Infiltration, ponding and runoff of a day. The day's water is a rain event
// with a triangular intensity, followed in ten steps; what cannot enter ponds
// up to PNDMX and the rest runs off; a pond left after the event soaks in for
// the rest of the day. Only the top model layer is looked at.
#pragma once

#include "model/state.h"

namespace wbm {

// W: water reaching the surface today, cm. Reads PNDMX and KSMACRO, KSMTRX,
// SAT, SW of layer 1 (and QUIET); sets INF (cm) and carries POND (cm).
void INFIL(ModelState& s, float W);

// Rain of the event (duration DUR days, peak IMAX cm/day at DUR / 2) between
// T - DT and T, cm.
float STEPRAIN(float DUR, float IMAX, float T, float DT);

// Most water that can infiltrate in a step of DT days, cm: K the saturated
// conductivity (cm/day), SATV and SWV the saturated and current water content,
// F the water infiltrated so far in the event (cm), P the step's rain (cm).
// A layer wetter than saturation takes nothing (0.0) and, unless `quiet`,
// writes the TPFUNC error line to standard output.
float TPFUNC(float K, float SATV, float SWV, float F, float P, float DT, bool quiet);

} // namespace wbm
