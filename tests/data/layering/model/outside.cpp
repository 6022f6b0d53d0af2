// Reaches up into io/: refused.
#include "io/common.h"
