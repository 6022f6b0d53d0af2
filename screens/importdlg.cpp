// The Import Weather dialog: reads the chosen CSV file for the main window's
// season with the mapping, units, date order, solar units, time stamps,
// scale and missing marker the dialog shows, lists the preview, and on Ok
// puts the days into the season's committed days. The file is read again on
// Read Again; keep-existing only changes the preview. Cancel leaves the
// season as it was.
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

// The entries of the drop-down lists, in the order of their choices.
const std::vector<std::string> kUnits = {"Not stated (deg F, inches)", "US (deg F, inches)",
                                         "Metric (deg C, mm)"};
const std::vector<std::string> kDateOrders = {"From the file", "Day first (D/M/Y)",
                                              "Month first (M/D/Y)"};
const std::vector<std::string> kSolarUnits = {"MJ/m2/day", "W/m2, the day's mean", "Langleys/day"};
const std::vector<std::string> kStamps = {"From the file", "Start of their interval",
                                          "End of their interval"};

SeasonRecord* season_of(HWND dialog) {
    return reinterpret_cast<SeasonRecord*>(GetWindowLongPtr(GetParent(dialog), 0));
}

bool keep_existing(HWND dialog) {
    return IsDlgButtonChecked(dialog, IDC_IMPORT_KEEP) == BST_CHECKED;
}

int choice(HWND dialog, int id) {
    return std::max(static_cast<int>(SendDlgItemMessage(dialog, id, CB_GETCURSEL, 0, 0)), 0);
}

void fill_choices(HWND dialog, int id, const std::vector<std::string>& entries) {
    for (const std::string& entry : entries)
        SendDlgItemMessage(dialog, id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.c_str()));
    SendDlgItemMessage(dialog, id, CB_SETCURSEL, 0, 0);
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
    WeatherCsvOptions options;
    const int units = choice(dialog, IDC_IMPORT_UNITS);
    if (units > 0) options.units = units == 1 ? ImportUnits::US : ImportUnits::METRIC;
    options.columns = field_text(dialog, IDC_IMPORT_COLUMNS);
    options.date_order = static_cast<DateOrder>(choice(dialog, IDC_IMPORT_DATE_ORDER));
    options.solar = static_cast<SolarUnits>(choice(dialog, IDC_IMPORT_SOLAR));
    options.stamps = static_cast<Stamps>(choice(dialog, IDC_IMPORT_STAMPS));
    const std::string missing = field_text(dialog, IDC_IMPORT_MISSING);
    if (!missing.empty()) options.missing.push_back(missing);
    const std::string scale = field_text(dialog, IDC_IMPORT_SCALE);
    double factor = 1.0;
    if (!scale.empty() && !parse_scale(scale.c_str(), &factor)) {
        last_read = WeatherImport{};
        last_read.error = format_text(msg::IMPORT_BAD_SCALE, scale.c_str(), SCALE_MOST);
    } else {
        if (!scale.empty()) options.scale = factor;
        last_read = read_weather_csv(import_path.c_str(), *season_of(dialog), options);
    }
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
        fill_choices(dialog, IDC_IMPORT_UNITS, kUnits);
        fill_choices(dialog, IDC_IMPORT_DATE_ORDER, kDateOrders);
        fill_choices(dialog, IDC_IMPORT_SOLAR, kSolarUnits);
        fill_choices(dialog, IDC_IMPORT_STAMPS, kStamps);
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
