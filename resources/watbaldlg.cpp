// The Water Balance dialog: the day list, its four buttons, the two groups of
// prediction radio buttons with their icons, and the column headings.
#include "resources/ids.h"
#include "resources/resources.h"

#include <iterator>

namespace {

// Icons are 32 x 32 pixels: 16 x 16 dialog units.
constexpr int ICON_SIZE = 16;

// WS_GROUP on the first radio button of each set starts a new group. Without it on
// IDC_PREDICT_HOT, choosing a temperature would clear the cloud cover choice. Each icon stands two
// units right of its button: 18 + 7 + 2 = 27. The day list is owner-drawn without LBS_HASSTRINGS,
// so under Windows it keeps a value per row and the dialog must draw the text. Both visible group
// boxes share IDC_GROUP, so an id lookup cannot tell them apart. Edit Day is the default button,
// so Enter edits a day and does not close the dialog.
const ControlTemplate controls[] = {
    {ControlKind::ListBox, IDC_DAY_LIST, "", 13, 59, 267, 130,
     LBS_OWNERDRAWFIXED | LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP},
    {ControlKind::DefPushButton, IDC_EDIT_DAY, "Edit Day", 15, 192, 53, 14, WS_TABSTOP},
    {ControlKind::PushButton, ID_OK, "Keep Changes", 80, 192, 53, 14, WS_TABSTOP},
    {ControlKind::PushButton, ID_CANCEL, "Cancel", 147, 192, 53, 14, WS_TABSTOP},
    {ControlKind::PushButton, IDC_RUN_MODEL, "Run Model", 213, 192, 53, 14, WS_TABSTOP},
    {ControlKind::RadioButton, IDC_PREDICT_SUNNY, "", 18, 23, 7, 12, WS_GROUP | WS_TABSTOP},
    {ControlKind::RadioButton, IDC_PREDICT_MOSTLY_CLOUDY, "", 50, 23, 7, 12, 0},
    {ControlKind::RadioButton, IDC_PREDICT_CLOUDY, "", 80, 23, 8, 12, 0},
    {ControlKind::GroupBox, IDC_GROUP, "Predicted Cloud Cover", 14, 9, 98, 29, 0},
    {ControlKind::RadioButton, IDC_PREDICT_HOT, "", 124, 24, 7, 12, WS_GROUP | WS_TABSTOP},
    {ControlKind::RadioButton, IDC_PREDICT_MILD, "", 156, 24, 7, 12, 0},
    {ControlKind::RadioButton, IDC_PREDICT_COLD, "", 186, 24, 8, 12, 0},
    {ControlKind::GroupBox, IDC_GROUP, "Predicted Temperatures", 120, 9, 98, 29, 0},
    // Never shown: the current day's date and leaf area are written here only.
    {ControlKind::Static, IDC_CURRENT_DATE, "Date :", 78, 117, 97, 8, WS_HIDDEN},
    {ControlKind::Static, IDC_CURRENT_LAI, "LAI :", 78, 125, 87, 8, WS_HIDDEN},
    {ControlKind::GroupBox, IDC_CURRENT_GROUP, "Current Day and Crop Data", 70, 106, 100, 29,
     WS_HIDDEN},
    {ControlKind::Icon, IDC_STATIC, "SUNNY_ICON", 27, 19, ICON_SIZE, ICON_SIZE, 0},
    {ControlKind::Icon, IDC_STATIC, "MCLOUDY_ICON", 59, 19, ICON_SIZE, ICON_SIZE, 0},
    {ControlKind::Icon, IDC_STATIC, "CLOUDY_ICON", 90, 19, ICON_SIZE, ICON_SIZE, 0},
    // Column headings: second line at y 49, first line at y 41.
    {ControlKind::Static, IDC_STATIC, "Date", 14, 49, 16, 8, 0},
    {ControlKind::Static, IDC_RAIN_UNIT, "(inches)", 47, 49, 28, 8, 0},
    {ControlKind::Static, IDC_TMIN_UNIT, "(F)", 92, 49, 11, 8, 0},
    {ControlKind::Static, IDC_TMAX_UNIT, "(F)", 130, 49, 11, 8, 0},
    {ControlKind::Static, IDC_IRR_UNIT, "(inches)", 159, 49, 26, 8, 0},
    {ControlKind::Static, IDC_STATIC, "Cover", 195, 49, 21, 8, 0},
    {ControlKind::Static, IDC_STATIC, "% Soil Water", 229, 49, 46, 8, 0},
    {ControlKind::Static, IDC_STATIC, "Rain", 51, 41, 16, 8, 0},
    {ControlKind::Static, IDC_STATIC, "Min. Temp", 78, 41, 38, 8, 0},
    {ControlKind::Static, IDC_STATIC, "Irrigation", 157, 41, 29, 8, 0},
    {ControlKind::Static, IDC_STATIC, "Max. Temp", 117, 41, 36, 8, 0},
    {ControlKind::Static, IDC_STATIC, "Cloud", 195, 41, 20, 8, 0},
    {ControlKind::Icon, IDC_STATIC, "HOT_ICON", 133, 20, ICON_SIZE, ICON_SIZE, 0},
    {ControlKind::Icon, IDC_STATIC, "MILD_ICON", 165, 20, ICON_SIZE, ICON_SIZE, 0},
    {ControlKind::Icon, IDC_STATIC, "COLD_ICON", 196, 20, ICON_SIZE, ICON_SIZE, 0},
};

} // namespace

// The position is signed. By the Windows rules for dialog templates it counts from the owner's
// client area, so -105 and -12 put the corner left of and above it. The width of 287 leaves seven
// units beside the day list (13 + 267 = 280), and the height of 210 leaves four below the buttons
// (192 + 14 = 206).
const DialogTemplate WATBALDLG = {
    "WatbalDlg",
    "Water Balance",
    WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
    -105,
    -12,
    287,
    210,
    controls,
    static_cast<int>(std::size(controls)),
};
