// Walks past the rule with "..": refused.
#include "outlook/../screens/dialogs.h"
