// View > Metric Units: the units every screen shows, read from the user's
// settings when the program starts and remembered when the user switches.
#pragma once

#include "platform/win.h"

// The remembered units (US when none can be read, without a message).
void load_display_units();

// Metric Units chosen: switches every screen to the other units and
// remembers the choice. When it cannot be remembered the user is told once a
// session, and the choice holds until the program ends.
void switch_display_units(HMENU menu);

// The item's check mark, by the units shown.
void check_units_item(HMENU menu);
