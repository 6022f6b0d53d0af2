// The Import Weather dialog: the CSV file chosen, the column mapping and the
// units to read it with, keep-existing, and the preview of what Ok imports.
#include "resources/ids.h"
#include "resources/resources.h"

#include <iterator>

namespace {

const ControlTemplate controls[] = {
    {ControlKind::Static, IDC_IMPORT_FILE, "File:", 6, 6, 268, 8, 0},
    {ControlKind::Static, IDC_STATIC, "Column mapping, for other headers (NAME=HEADER, ...):", 6,
     20, 268, 8, 0},
    {ControlKind::Edit, IDC_IMPORT_COLUMNS, "", 6, 30, 208, 12,
     WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL},
    {ControlKind::PushButton, IDC_IMPORT_READ, "Read Again", 220, 29, 54, 14, WS_TABSTOP},
    {ControlKind::CheckBox, IDC_IMPORT_METRIC, "Metric units (C, mm) where a header names none", 6,
     46, 268, 12, WS_TABSTOP},
    {ControlKind::CheckBox, IDC_IMPORT_KEEP, "Keep days already entered", 6, 60, 268, 12,
     WS_TABSTOP},
    {ControlKind::ListBox, IDC_IMPORT_PREVIEW, "", 6, 76, 268, 88, WS_BORDER | WS_VSCROLL},
    {ControlKind::DefPushButton, ID_OK, "Ok", 6, 170, 40, 18, WS_TABSTOP},
    {ControlKind::PushButton, ID_CANCEL, "Cancel", 52, 170, 40, 18, WS_TABSTOP},
};

} // namespace

const DialogTemplate IMPORTDLG = {"ImportDlg",
                                  "Import Weather",
                                  WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
                                  20,
                                  20,
                                  280,
                                  194,
                                  controls,
                                  static_cast<int>(std::size(controls))};
