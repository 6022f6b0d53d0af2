// Below itself, and the chart's header alone: allowed.
#include "chart/chart.h"
#include "io/common.h"
#include "outlook/outlook.h"
#include "platform/win.h"
