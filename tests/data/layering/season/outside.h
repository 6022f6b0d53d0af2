// Reaches up into run/: refused.
#include "run/run_model.h"
