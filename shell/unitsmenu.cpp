/*
 * Keeps the units state, the menu's check mark and the user's settings in step: a switch sets the
 * units first, then mark and settings are taken from them.
 */
#include "shell/unitsmenu.h"

#include <string>

#include "io/common.h"
#include "resources/ids.h"
#include "season/messages.h"
#include "season/units.h"

namespace {

bool told_not_remembered = false;

} // namespace

void load_display_units() {
    set_display_units(remembered_units());
}

void switch_display_units(HMENU menu) {
    set_display_units(display_units() == Units::METRIC ? Units::US : Units::METRIC);
    check_units_item(menu);
    std::string error;
    // Called before the flag is tested, so each switch tries to store.
    if (!remember_units(display_units(), &error) && !told_not_remembered) {
        told_not_remembered = true;
        show_errorf(msg::UNITS_NOT_REMEMBERED, error.c_str());
    }
}

void check_units_item(HMENU menu) {
    CheckMenuItem(menu, CMD_METRIC_UNITS,
                  MF_BYCOMMAND | (display_units() == Units::METRIC ? MF_CHECKED : MF_UNCHECKED));
}
