// Reaches up into shell/: refused.
#include "shell/mainwin.h"
