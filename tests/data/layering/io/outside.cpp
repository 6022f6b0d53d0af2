// Reaches up into season/: refused.
#include "season/record.h"
