// The Field and Readings dialog: the field (name, crop, area, last day of
// irrigation), the irrigation system, and the list of soil-water readings
// with a reading's date and values to add, change or remove.
#include "resources/ids.h"
#include "resources/resources.h"

#include <iterator>

namespace {

// ES_AUTOHSCROLL lets an entry run past the width of its box, which matters most for a reading's
// depths, where many pairs can outgrow 162 units.
constexpr UINT kEdit = WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;
// Right-aligned, for short amounts. Without ES_AUTOHSCROLL, a Windows edit control takes no more
// text than its box can show. The style filters no characters, so the code that reads these fields
// must expect text that is not a number.
constexpr UINT kNumber = WS_BORDER | WS_TABSTOP | ES_RIGHT;

// Entry order is also the Tab order, so a new control belongs next to its neighbours on screen. A
// label starts two units below its edit (17 against 15) to line up the text. The rate and pass
// labels name inches and have ids of their own, so code can reach them. The reading list has no
// LBS_SORT, so its rows keep the order in which they are added.
const ControlTemplate controls[] = {
    {ControlKind::GroupBox, IDC_STATIC, "Field", 6, 4, 308, 62, 0},
    {ControlKind::Static, IDC_STATIC, "Name:", 12, 17, 30, 8, 0},
    {ControlKind::Edit, IDC_FIELD_NAME, "", 44, 15, 132, 12, kEdit},
    {ControlKind::Static, IDC_STATIC, "Crop:", 184, 17, 24, 8, 0},
    {ControlKind::Edit, IDC_FIELD_CROP, "", 210, 15, 98, 12, kEdit},
    {ControlKind::Static, IDC_STATIC, "Area:", 12, 33, 30, 8, 0},
    {ControlKind::Edit, IDC_FIELD_AREA, "", 44, 31, 50, 12, kNumber},
    {ControlKind::ComboBox, IDC_FIELD_AREA_UNIT, "", 98, 31, 56, 40, WS_TABSTOP | WS_VSCROLL},
    {ControlKind::Static, IDC_STATIC, "Last day of irrigation:", 12, 49, 92, 8, 0},
    {ControlKind::Edit, IDC_FIELD_LAST_DAY, "", 106, 47, 56, 12, kEdit},
    {ControlKind::Static, IDC_STATIC, "(YYYY-MM-DD; empty: none)", 166, 49, 140, 8, 0},

    {ControlKind::GroupBox, IDC_STATIC, "Irrigation system", 6, 70, 308, 30, 0},
    {ControlKind::Static, IDC_STATIC, "Efficiency (%):", 12, 84, 58, 8, 0},
    {ControlKind::Edit, IDC_FIELD_EFFICIENCY, "", 72, 82, 30, 12, kNumber},
    {ControlKind::Static, IDC_FIELD_RATE_LABEL, "Rate (in/h):", 110, 84, 46, 8, 0},
    {ControlKind::Edit, IDC_FIELD_RATE, "", 158, 82, 30, 12, kNumber},
    {ControlKind::Static, IDC_FIELD_PASS_LABEL, "Most per pass (in):", 196, 84, 76, 8, 0},
    {ControlKind::Edit, IDC_FIELD_PASS, "", 274, 82, 30, 12, kNumber},

    {ControlKind::GroupBox, IDC_STATIC, "Soil-water readings", 6, 104, 308, 136, 0},
    {ControlKind::ListBox, IDC_READING_LIST, "", 12, 116, 296, 64,
     WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY},
    {ControlKind::Static, IDC_STATIC, "Date:", 12, 188, 30, 8, 0},
    {ControlKind::Edit, IDC_READING_DATE, "", 44, 186, 56, 12, kEdit},
    {ControlKind::Static, IDC_STATIC, "Percent of available water:", 108, 188, 104, 8, 0},
    {ControlKind::Edit, IDC_READING_PERCENT, "", 214, 186, 30, 12, kNumber},
    {ControlKind::Static, IDC_STATIC, "or water at depths (cm=vol %, ...):", 12, 204, 132, 8, 0},
    {ControlKind::Edit, IDC_READING_DEPTHS, "", 146, 202, 162, 12, kEdit},
    {ControlKind::PushButton, IDC_READING_ADD, "Add", 12, 220, 44, 14, WS_TABSTOP},
    {ControlKind::PushButton, IDC_READING_CHANGE, "Change", 60, 220, 44, 14, WS_TABSTOP},
    {ControlKind::PushButton, IDC_READING_REMOVE, "Remove", 108, 220, 44, 14, WS_TABSTOP},

    {ControlKind::DefPushButton, ID_OK, "Ok", 6, 246, 40, 18, WS_TABSTOP},
    {ControlKind::PushButton, ID_CANCEL, "Cancel", 52, 246, 40, 18, WS_TABSTOP},
};

} // namespace

// The height must cover the lowest row: the buttons start at 246 and end at 264 of 270. The extern
// declaration in resources.h gives this const external linkage; without that include it would be
// local here and the resource table could not link to it.
const DialogTemplate FIELDDLG = {"FieldDlg",
                                 "Field and Readings",
                                 WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
                                 20,
                                 20,
                                 320,
                                 270,
                                 controls,
                                 static_cast<int>(std::size(controls))};
