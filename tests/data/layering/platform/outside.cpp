// The windowing layer includes nothing of ours: refused.
#include "resources/ids.h"
