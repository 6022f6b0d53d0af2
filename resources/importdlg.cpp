// The Import Weather dialog: the CSV file chosen, the column mapping, the
// units, date order, solar units, time stamps, scale and missing marker to
// read it with, keep-existing, and the preview of what Ok imports.
#include "resources/ids.h"
#include "resources/resources.h"

#include <iterator>

namespace {

// The four combo boxes step down 16 units (46, 62, 78, 94), and their labels end at 118, just
// short of the boxes at 120. A combo's height of 50 includes its dropped list, so it may overlap
// the rows below. The preview has neither LBS_NOTIFY nor WS_TABSTOP: it only displays, and
// selecting a row tells the dialog nothing. Ok is the default button, so Enter in the mapping
// field goes to Ok and not to Read Again.
const ControlTemplate controls[] = {
    {ControlKind::Static, IDC_IMPORT_FILE, "File:", 6, 6, 268, 8, 0},
    {ControlKind::Static, IDC_STATIC, "Column mapping, for other headers (NAME=HEADER, ...):", 6,
     20, 268, 8, 0},
    {ControlKind::Edit, IDC_IMPORT_COLUMNS, "", 6, 30, 208, 12,
     WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL},
    {ControlKind::PushButton, IDC_IMPORT_READ, "Read Again", 220, 29, 54, 14, WS_TABSTOP},
    {ControlKind::Static, IDC_STATIC, "Units where a header names none:", 6, 48, 112, 8, 0},
    {ControlKind::ComboBox, IDC_IMPORT_UNITS, "", 120, 46, 154, 50, WS_VSCROLL | WS_TABSTOP},
    {ControlKind::Static, IDC_STATIC, "Date order:", 6, 64, 112, 8, 0},
    {ControlKind::ComboBox, IDC_IMPORT_DATE_ORDER, "", 120, 62, 154, 50, WS_VSCROLL | WS_TABSTOP},
    {ControlKind::Static, IDC_STATIC, "Solar where a header names none:", 6, 80, 112, 8, 0},
    {ControlKind::ComboBox, IDC_IMPORT_SOLAR, "", 120, 78, 154, 50, WS_VSCROLL | WS_TABSTOP},
    {ControlKind::Static, IDC_STATIC, "Time stamps:", 6, 96, 112, 8, 0},
    {ControlKind::ComboBox, IDC_IMPORT_STAMPS, "", 120, 94, 154, 50, WS_VSCROLL | WS_TABSTOP},
    {ControlKind::Static, IDC_STATIC, "Scale (0.1 for tenths):", 6, 112, 112, 8, 0},
    {ControlKind::Edit, IDC_IMPORT_SCALE, "", 120, 110, 40, 12,
     WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL},
    {ControlKind::Static, IDC_STATIC, "Missing marker:", 168, 112, 56, 8, 0},
    {ControlKind::Edit, IDC_IMPORT_MISSING, "", 226, 110, 48, 12,
     WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL},
    {ControlKind::CheckBox, IDC_IMPORT_KEEP, "Keep days already entered", 6, 126, 268, 12,
     WS_TABSTOP},
    {ControlKind::ListBox, IDC_IMPORT_PREVIEW, "", 6, 142, 268, 96, WS_BORDER | WS_VSCROLL},
    {ControlKind::DefPushButton, ID_OK, "Ok", 6, 244, 40, 18, WS_TABSTOP},
    {ControlKind::PushButton, ID_CANCEL, "Cancel", 52, 244, 40, 18, WS_TABSTOP},
};

} // namespace

// The width of 280 leaves six units right of the widest rows, which end at 6 + 268 = 274. Moving
// the buttons down means raising the height of 268 too, as they already end at 262.
const DialogTemplate IMPORTDLG = {"ImportDlg",
                                  "Import Weather",
                                  WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
                                  20,
                                  20,
                                  280,
                                  268,
                                  controls,
                                  static_cast<int>(std::size(controls))};
