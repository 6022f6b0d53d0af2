// The Fields dialog: the season files of a folder in urgency order, with
// their status, due date, refill and flags, and the folder they come from.
#include "resources/ids.h"
#include "resources/resources.h"

#include <iterator>

namespace {

// The column headings stand over the columns the dialog draws in the list
// (screens/farmdlg.cpp): the list starts at x = 6, two pixels per unit.
const ControlTemplate controls[] = {
    {ControlKind::Static, IDC_FARM_FOLDER, "Folder:", 6, 7, 300, 8, 0},
    {ControlKind::Static, IDC_STATIC, "Field", 8, 24, 110, 8, 0},
    {ControlKind::Static, IDC_STATIC, "Status", 118, 24, 50, 8, 0},
    {ControlKind::Static, IDC_STATIC, "Due", 168, 24, 50, 8, 0},
    {ControlKind::Static, IDC_STATIC, "Refill", 218, 24, 40, 8, 0},
    {ControlKind::Static, IDC_STATIC, "Flags", 258, 24, 100, 8, 0},
    {ControlKind::ListBox, IDC_FARM_LIST, "", 6, 34, 360, 150,
     WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS},
    // After the list, so that the list has the focus first and Enter opens its row.
    {ControlKind::PushButton, IDC_FARM_CHOOSE, "&Folder...", 312, 4, 54, 14, WS_TABSTOP},
    {ControlKind::Static, IDC_FARM_COUNT, "", 6, 188, 360, 8, 0},
    {ControlKind::DefPushButton, ID_OK, "&Open", 6, 202, 50, 18, WS_TABSTOP},
    {ControlKind::PushButton, IDC_FARM_REFRESH, "&Refresh", 62, 202, 50, 18, WS_TABSTOP},
    {ControlKind::PushButton, ID_CANCEL, "Close", 118, 202, 50, 18, WS_TABSTOP},
};

} // namespace

const DialogTemplate FARMDLG = {
    "FarmDlg", "Fields", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
    20,        20,       372,
    226,       controls, static_cast<int>(std::size(controls))};
