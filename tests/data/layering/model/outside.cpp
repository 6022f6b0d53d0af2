// Reaches into season/: refused.
#include "model/state.h"
#include "season/record.h"
