// Template OUTLOOKDLG of the Irrigation Outlook dialog: the outlook sentence,
// the refill and the management depth, the season so far, the due day under
// each of the nine prediction settings, and the season chart.
#include <iterator>

#include "resources/ids.h"
#include "resources/resources.h"

namespace {

// The chart: 628 x 300 pixels at 2 pixels per unit.
constexpr int CHART_WIDTH = 314;
constexpr int CHART_HEIGHT = 150;

// The sentence has room for five lines and the refill for two: a field's
// name, its system's amounts and the last reading make them longer.
const ControlTemplate controls[] = {
    {ControlKind::Static, IDC_OUTLOOK_STATUS, "", 8, 6, 314, 40, SS_WRAP},
    {ControlKind::Static, IDC_OUTLOOK_REFILL, "", 8, 50, 314, 18, SS_WRAP},
    {ControlKind::Static, IDC_OUTLOOK_DEPTH, "", 8, 70, 314, 18, SS_WRAP},
    {ControlKind::Static, IDC_OUTLOOK_SO_FAR, "", 8, 90, 314, 8, 0},
    {ControlKind::Static, IDC_STATIC, "Due day under each prediction setting:", 8, 104, 200, 8, 0},
    {ControlKind::ListBox, IDC_OUTLOOK_SETTINGS, "", 8, 114, 220, 78, WS_VSCROLL | WS_BORDER},
    {ControlKind::Static, IDC_STATIC,
     "The sentence and the chart take days without data as mostly cloudy and mild.", 236, 114, 86,
     50, SS_WRAP},
    {ControlKind::Picture, IDC_OUTLOOK_CHART, "", 8, 198, CHART_WIDTH, CHART_HEIGHT, 0},
    {ControlKind::DefPushButton, ID_OK, "OK", 272, 354, 50, 14, WS_TABSTOP},
};

} // namespace

const DialogTemplate OUTLOOKDLG = {
    "OutlookDlg",
    "Irrigation Outlook",
    WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
    -40,
    -40,
    330,
    374,
    controls,
    static_cast<int>(std::size(controls)),
};
