// Reaches up into screens/: refused.
#include "screens/dialogs.h"
