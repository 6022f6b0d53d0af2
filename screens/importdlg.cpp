// The Import Weather dialog: reads the chosen CSV file for the main window's
// season with the mapping and units the dialog shows, lists the preview, and
// on Ok puts the days into the season's committed days. The file is read
// again when the units or the mapping change; keep-existing only changes the
// preview. Cancel leaves the season as it was.
#include <string>
#include <vector>

#include "io/common.h"
#include "resources/ids.h"
#include "screens/dialogs.h"
#include "screens/fields.h"
#include "season/messages.h"
#include "season/weather_import.h"

namespace {

// The dialog's file and its last reading; one Import Weather dialog is open at a time.
std::string import_path;
WeatherImport last_read;

SeasonRecord* season_of(HWND dialog) {
    return reinterpret_cast<SeasonRecord*>(GetWindowLongPtr(GetParent(dialog), 0));
}

bool keep_existing(HWND dialog) {
    return IsDlgButtonChecked(dialog, IDC_IMPORT_KEEP) == BST_CHECKED;
}

void show_preview(HWND dialog) {
    SendDlgItemMessage(dialog, IDC_IMPORT_PREVIEW, LB_RESETCONTENT, 0, 0);
    std::vector<std::string> lines;
    if (last_read.error.empty())
        lines = import_preview(last_read, *season_of(dialog), keep_existing(dialog));
    else
        lines = {format_text(msg::IMPORT_NOTHING_IMPORTED, last_read.error.c_str())};
    for (const std::string& line : lines)
        SendDlgItemMessage(dialog, IDC_IMPORT_PREVIEW, LB_ADDSTRING, 0,
                           reinterpret_cast<LPARAM>(line.c_str()));
}

void read_file(HWND dialog) {
    ImportOptions options;
    options.units = IsDlgButtonChecked(dialog, IDC_IMPORT_METRIC) == BST_CHECKED
                        ? ImportUnits::METRIC
                        : ImportUnits::US;
    options.columns = field_text(dialog, IDC_IMPORT_COLUMNS);
    last_read = read_weather_csv(import_path.c_str(), *season_of(dialog), options);
    show_preview(dialog);
}

// Imports what the preview shows; a file that cannot be imported says why and
// the dialog stays open.
void confirm(HWND dialog) {
    if (!last_read.error.empty()) {
        show_errorf(msg::IMPORT_NOTHING_IMPORTED, last_read.error.c_str());
        return;
    }
    if (last_read.days.empty()) {
        show_error(msg::IMPORT_NO_DAYS);
        return;
    }
    apply_weather_import(last_read, keep_existing(dialog), season_of(dialog));
    EndDialog(dialog, 1);
}

BOOL IMPORTDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG:
        SetDlgItemText(dialog, IDC_IMPORT_FILE,
                       format_text("File: %s", import_path.c_str()).c_str());
        read_file(dialog);
        return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case ID_OK:
            confirm(dialog);
            return TRUE;
        case ID_CANCEL:
            EndDialog(dialog, 0);
            return TRUE;
        case IDC_IMPORT_READ:
        case IDC_IMPORT_METRIC:
            read_file(dialog);
            return TRUE;
        case IDC_IMPORT_KEEP:
            show_preview(dialog);
            return TRUE;
        }
        break;
    }
    return FALSE;
}

} // namespace

std::intptr_t import_weather_dialog(HWND owner, const char* path) {
    import_path = path;
    const std::intptr_t result =
        DialogBox(GetWindowInstance(owner), "ImportDlg", owner, IMPORTDLGPROC);
    last_read = WeatherImport{};
    return result;
}
