// Reaches into screens/: refused.
#include "screens/run_model.h"
