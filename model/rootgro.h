// Root growth of a day: the root front deepens with thermal time, and new root
// length is shared out over the layers whose mid-depth lies above it.
#pragma once

#include "model/state.h"

namespace wbm {

// Reads DTT, LAI, ROOTPH, the root parameters and the layers (DLAYR, ZMID, SW,
// LL, RWUCON, NL); SRAD in MJ/m2/day. Advances RTDEP and LROOT, adds to RLD.
void ROOTGRO(ModelState& s, float SRAD);

} // namespace wbm
