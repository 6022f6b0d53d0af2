// The Edit Daily Weather dialog: one day's temperatures, rain, irrigation and
// cloud cover. The user-solar button and field are created hidden: they only
// carry the day's values through the dialog.
#include "resources/ids.h"
#include "resources/resources.h"

#include <iterator>

namespace {

constexpr UINT FIELD_STYLE = WS_BORDER | WS_TABSTOP; // no scrolling: holds what fits

const ControlTemplate controls[] = {
    {ControlKind::Static, IDC_EDIT_DATE, "Date:", 9, 5, 82, 8, 0},
    {ControlKind::Static, IDC_STATIC, "Minimum Temperature", 3, 84, 75, 8, SS_RIGHT},
    {ControlKind::Edit, IDC_EDIT_TMIN, "", 82, 81, 24, 12, FIELD_STYLE},
    {ControlKind::Static, IDC_STATIC, "Maximum Temperature", 3, 102, 75, 8, SS_RIGHT},
    {ControlKind::Edit, IDC_EDIT_TMAX, "", 82, 99, 24, 12, FIELD_STYLE},
    {ControlKind::Static, IDC_STATIC, "Rain", 136, 83, 19, 8, SS_RIGHT},
    {ControlKind::Edit, IDC_EDIT_RAIN, "", 159, 80, 24, 12, FIELD_STYLE},
    {ControlKind::Static, IDC_STATIC, "Irrigation", 123, 101, 32, 8, SS_RIGHT},
    {ControlKind::Edit, IDC_EDIT_IRR, "", 159, 98, 24, 12, FIELD_STYLE},
    {ControlKind::DefPushButton, ID_OK, "Ok", 3, 118, 37, 20, WS_TABSTOP},
    {ControlKind::PushButton, ID_CANCEL, "Cancel", 63, 118, 37, 20, WS_TABSTOP},
    {ControlKind::PushButton, IDC_DEFAULT_VALUES, "Default Values", 120, 118, 71, 20, WS_TABSTOP},
    // One group of six: checking one cover unchecks the others.
    {ControlKind::RadioButton, IDC_COVER_SUNNY, "", 13, 32, 7, 12, WS_GROUP | WS_TABSTOP},
    {ControlKind::RadioButton, IDC_COVER_MOSTLY_SUNNY, "", 51, 32, 7, 12, 0},
    {ControlKind::RadioButton, IDC_COVER_MOSTLY_CLOUDY, "", 91, 32, 7, 12, 0},
    {ControlKind::RadioButton, IDC_COVER_CLOUDY, "", 128, 32, 8, 12, 0},
    {ControlKind::RadioButton, IDC_COVER_VERY_CLOUDY, "", 165, 31, 8, 12, 0},
    {ControlKind::RadioButton, IDC_COVER_USER_SOLAR, "User Solar Radiation Value", 30, 137, 101, 12,
     WS_HIDDEN},
    // The first control after the covers ends their group.
    {ControlKind::Icon, IDC_STATIC, "SUNNY_ICON", 22, 30, 16, 16, WS_GROUP},
    {ControlKind::Icon, IDC_STATIC, "PSUNNY_ICON", 60, 30, 16, 16, 0},
    {ControlKind::Icon, IDC_STATIC, "MCLOUDY_ICON", 100, 30, 16, 16, 0},
    {ControlKind::Icon, IDC_STATIC, "CLOUDY_ICON", 138, 30, 16, 16, 0},
    {ControlKind::Icon, IDC_STATIC, "VCLOUDY_ICON", 175, 29, 16, 16, 0},
    {ControlKind::Edit, IDC_EDIT_SOLAR, "", 134, 138, 32, 12, FIELD_STYLE | WS_HIDDEN},
    {ControlKind::GroupBox, IDC_CONDITIONS_GROUP, "Daily Conditions", 6, 17, 192, 35, 0},
    {ControlKind::Static, IDC_EDIT_TMIN_UNIT, "F", 108, 84, 5, 8, 0},
    {ControlKind::Static, IDC_EDIT_TMAX_UNIT, "F", 108, 101, 6, 8, 0},
    // As wide as the irrigation unit's below, so that "mm" is not cut.
    {ControlKind::Static, IDC_EDIT_RAIN_UNIT, "in", 185, 83, 16, 8, 0},
    {ControlKind::Static, IDC_EDIT_IRR_UNIT, "in", 185, 101, 16, 8, 0},
};

} // namespace

const DialogTemplate EDITDAYDLG = {"EditDayDlg",
                                   "Edit Daily Weather",
                                   WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
                                   14,
                                   26,
                                   202,
                                   154,
                                   controls,
                                   static_cast<int>(std::size(controls))};
