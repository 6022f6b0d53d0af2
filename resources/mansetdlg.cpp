// The Management Settings dialog: soil, weather station, planting date and the
// management amounts. Labels sit just left of their fields, right-aligned.
#include "resources/ids.h"
#include "resources/resources.h"

#include <iterator>

namespace {

// LBS_SORT orders the rows by text, so a row's index is not the order in which it was added: a
// selection has to be matched by its text or by data kept with the row. There is no LBS_NOTIFY, so
// a selection is read when needed, not reported.
constexpr UINT LIST_STYLE = LBS_SORT | WS_VSCROLL | WS_BORDER | WS_TABSTOP;
// Amounts align right and sit directly before their unit label; ES_AUTOHSCROLL still accepts more
// digits than the box shows.
constexpr UINT FIELD_STYLE = ES_RIGHT | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;

// Right-aligned labels share a right edge so that the fields form a column: 7 + 98, 48 + 57 and 36
// + 69 all give 105, and the fields start at 108. The hidden controls lie inside the soil list's
// area (y 15 to 89), so showing one means moving it first. The depth units have ids because their
// text depends on the display's units; the percent signs hold in both systems and use IDC_STATIC.
const ControlTemplate controls[] = {
    {ControlKind::Static, IDC_STATIC, "Soil", 115, 5, 16, 8, SS_RIGHT},
    {ControlKind::ListBox, IDC_SOIL_LIST, "", 10, 15, 256, 74, LIST_STYLE},
    // Row spacing is kept in the season but not offered to the user.
    {ControlKind::Static, IDC_STATIC, "Row Spacing", 39, 23, 57, 8, SS_RIGHT | WS_HIDDEN},
    {ControlKind::Edit, IDC_ROW_SPACING, "", 99, 21, 38, 12, FIELD_STYLE | WS_HIDDEN},
    {ControlKind::Static, IDC_ROW_SPACING_UNIT, "inches", 143, 23, 24, 8, WS_HIDDEN},
    {ControlKind::PushButton, IDC_WEATHER_FILE, "Weather File", 92, 44, 51, 17,
     WS_TABSTOP | WS_HIDDEN},
    {ControlKind::Static, IDC_STATIC, "Planting Date", 10, 100, 47, 8, SS_RIGHT},
    {ControlKind::ComboBox, IDC_PLANT_MONTH, "", 60, 99, 49, 65, WS_VSCROLL | WS_TABSTOP},
    {ControlKind::ComboBox, IDC_PLANT_DAY, "", 115, 99, 27, 76, WS_VSCROLL | WS_TABSTOP},
    {ControlKind::ComboBox, IDC_PLANT_YEAR, "", 149, 99, 27, 35, WS_TABSTOP},
    {ControlKind::Static, IDC_STATIC, "Irrigation Management Depth", 7, 119, 98, 8, SS_RIGHT},
    {ControlKind::Edit, IDC_IRRIGATION_DEPTH, "", 108, 116, 38, 12, FIELD_STYLE},
    {ControlKind::Static, IDC_IRRIGATION_DEPTH_UNIT, "inches", 148, 118, 24, 8, 0},
    {ControlKind::Static, IDC_STATIC, "Planting Depth", 48, 136, 57, 8, SS_RIGHT},
    {ControlKind::Edit, IDC_PLANTING_DEPTH, "", 108, 132, 38, 12, FIELD_STYLE},
    {ControlKind::Static, IDC_PLANTING_DEPTH_UNIT, "inches", 148, 136, 24, 8, 0},
    {ControlKind::Static, IDC_STATIC, "Initial Soil Moisture", 36, 152, 69, 8, SS_RIGHT},
    {ControlKind::Edit, IDC_SOIL_MOISTURE, "", 108, 149, 38, 12, FIELD_STYLE},
    {ControlKind::Static, IDC_STATIC, "%", 148, 151, 8, 8, 0},
    {ControlKind::Static, IDC_STATIC, "Trigger Amount", 48, 169, 57, 8, SS_RIGHT},
    {ControlKind::Edit, IDC_TRIGGER, "", 108, 165, 38, 12, FIELD_STYLE},
    {ControlKind::Static, IDC_STATIC, "%", 148, 169, 8, 8, 0},
    {ControlKind::Static, IDC_STATIC, "Weather Station", 195, 100, 60, 8, 0},
    {ControlKind::ListBox, IDC_STATION_LIST, "", 185, 111, 82, 89, LIST_STYLE},
    {ControlKind::DefPushButton, ID_OK, "Ok", 24, 187, 40, 15, WS_TABSTOP},
    {ControlKind::PushButton, ID_CANCEL, "Cancel", 81, 187, 40, 15, WS_TABSTOP},
};

} // namespace

// The station list reaches furthest right (185 + 82 = 267 of 279) and the buttons furthest down
// (187 + 15 = 202 of 211).
const DialogTemplate MANSETDLG = {"ManSetDlg",
                                  "Management Settings",
                                  WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
                                  30,
                                  20,
                                  279,
                                  211,
                                  controls,
                                  static_cast<int>(std::size(controls))};
