// The runner has no windowing: refused, on the line it is on.
#include "io/common.h"
#include "outlook/outlook.h"
#include "platform/win.h"
