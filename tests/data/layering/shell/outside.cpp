// Reaches across into cli/: refused.
#include "cli/options.h"
