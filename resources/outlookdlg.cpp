// Template OUTLOOKDLG of the Irrigation Outlook dialog: the outlook sentence,
// the refill and the management depth, the season so far, the due day under
// each of the nine prediction settings, and the season chart; on the right
// the days ahead: a planned irrigation and the end of irrigation with Apply,
// the forecast, and the season's irrigation plan.
#include <iterator>

#include "resources/ids.h"
#include "resources/resources.h"

namespace {

// The chart: 628 x 300 pixels at 2 pixels per unit.
constexpr int CHART_WIDTH = 314;
constexpr int CHART_HEIGHT = 150;

const ControlTemplate controls[] = {
    {ControlKind::Static, IDC_OUTLOOK_STATUS, "", 8, 6, 314, 48, SS_WRAP},
    {ControlKind::Static, IDC_OUTLOOK_REFILL, "", 8, 56, 314, 16, SS_WRAP},
    {ControlKind::Static, IDC_OUTLOOK_DEPTH, "", 8, 74, 314, 16, SS_WRAP},
    {ControlKind::Static, IDC_OUTLOOK_SO_FAR, "", 8, 92, 314, 16, SS_WRAP},
    {ControlKind::Static, IDC_STATIC, "Due day under each prediction setting:", 8, 110, 200, 8, 0},
    {ControlKind::ListBox, IDC_OUTLOOK_SETTINGS, "", 8, 120, 220, 52, WS_VSCROLL | WS_BORDER},
    {ControlKind::Static, IDC_STATIC,
     "The sentence and the chart take days without data as mostly cloudy and mild, with no "
     "rain.",
     236, 120, 86, 52, SS_WRAP},
    {ControlKind::Picture, IDC_OUTLOOK_CHART, "", 8, 176, CHART_WIDTH, CHART_HEIGHT, 0},
    {ControlKind::Static, IDC_OUTLOOK_PLAN_LABEL, "", 330, 6, 142, 8, 0},
    {ControlKind::Edit, IDC_OUTLOOK_PLAN_DATE, "", 330, 16, 56, 12,
     WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL},
    {ControlKind::Edit, IDC_OUTLOOK_PLAN_AMOUNT, "", 390, 16, 30, 12,
     WS_BORDER | WS_TABSTOP | ES_RIGHT},
    {ControlKind::PushButton, IDC_OUTLOOK_APPLY, "Apply", 426, 15, 46, 14, WS_TABSTOP},
    {ControlKind::Static, IDC_STATIC, "End of irrigation:", 330, 34, 60, 8, 0},
    {ControlKind::Edit, IDC_OUTLOOK_UNTIL, "", 390, 32, 56, 12,
     WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL},
    {ControlKind::Static, IDC_OUTLOOK_FORECAST, "", 330, 50, 142, 34, SS_WRAP},
    {ControlKind::Static, IDC_STATIC, "Season plan:", 330, 88, 142, 8, 0},
    {ControlKind::ListBox, IDC_OUTLOOK_PLAN, "", 330, 98, 142, 130, WS_VSCROLL | WS_BORDER},
    {ControlKind::Static, IDC_OUTLOOK_PLAN_TOTAL, "", 330, 232, 142, 92, SS_WRAP},
    {ControlKind::DefPushButton, ID_OK, "OK", 422, 332, 50, 14, WS_TABSTOP},
};

} // namespace

const DialogTemplate OUTLOOKDLG = {
    "OutlookDlg",
    "Irrigation Outlook",
    WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
    -40,
    -40,
    480,
    352,
    controls,
    static_cast<int>(std::size(controls)),
};
