// A bare name: refused.
#include "options.h"
