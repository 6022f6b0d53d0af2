// The Edit Daily Weather dialog: one day's weather in edit_day, filled by the
// Water Balance dialog before it opens this one and read back after OK.
#include "io/common.h"
#include "resources/ids.h"
#include "screens/dialogs.h"
#include "screens/fields.h"
#include "screens/prediction.h"
#include "season/calendar.h"
#include "season/messages.h"
#include "season/record.h"
#include "season/units.h"

namespace {

struct CoverButton {
    char code;
    int id;
};
// In the order OK tests them.
constexpr CoverButton COVER_BUTTONS[] = {
    {COVER_SUNNY, IDC_COVER_SUNNY},
    {COVER_MOSTLY_SUNNY, IDC_COVER_MOSTLY_SUNNY},
    {COVER_MOSTLY_CLOUDY, IDC_COVER_MOSTLY_CLOUDY},
    {COVER_CLOUDY, IDC_COVER_CLOUDY},
    {COVER_VERY_CLOUDY, IDC_COVER_VERY_CLOUDY},
    {COVER_USER_SOLAR, IDC_COVER_USER_SOLAR},
};

// Checks the button of the code; a code without one checks none.
void check_cover(HWND dialog, char code) {
    for (const CoverButton& button : COVER_BUTTONS)
        if (button.code == code) CheckDlgButton(dialog, button.id, BST_CHECKED);
}

// A value in the season's unit as the field shows it: "%3.0f" deg F, "%5.2f"
// inches; deg C and mm with their own decimals.
void show_field(HWND dialog, int id, Quantity quantity, float value) {
    set_field_textf(dialog, id, quantity == Quantity::TEMPERATURE ? "%3.*f" : "%5.*f",
                    shown_decimals(quantity), shown_value(quantity, value));
}

void show_rain_and_irrigation(HWND dialog, float rain, float irr) {
    show_field(dialog, IDC_EDIT_IRR, Quantity::WATER, irr);
    show_field(dialog, IDC_EDIT_RAIN, Quantity::WATER, rain);
}

void open_dialog(HWND dialog) {
    set_field_textf(dialog, IDC_EDIT_DATE, "Date: %d/%d/%02d", edit_day.month, edit_day.day,
                    edit_day.year);
    SetDlgItemText(dialog, IDC_EDIT_TMIN_UNIT, unit_symbol(Quantity::TEMPERATURE));
    SetDlgItemText(dialog, IDC_EDIT_TMAX_UNIT, unit_symbol(Quantity::TEMPERATURE));
    SetDlgItemText(dialog, IDC_EDIT_RAIN_UNIT, unit_symbol(Quantity::WATER));
    SetDlgItemText(dialog, IDC_EDIT_IRR_UNIT, unit_symbol(Quantity::WATER));
    show_field(dialog, IDC_EDIT_TMIN, Quantity::TEMPERATURE, edit_day.tmin);
    show_field(dialog, IDC_EDIT_TMAX, Quantity::TEMPERATURE, edit_day.tmax);
    show_rain_and_irrigation(dialog, edit_day.rain, edit_day.irr);
    if (edit_day.user_solar > MISSING)
        set_field_textf(dialog, IDC_EDIT_SOLAR, "%5.2f", edit_day.user_solar);
    else
        SetDlgItemText(dialog, IDC_EDIT_SOLAR, "");
    check_cover(dialog, edit_day.cover);
}

// A field that does not start with a number keeps the day's value.
void read_field(HWND dialog, int id, Quantity quantity, const char* label, float* value,
                std::string* notes) {
    read_typed(field_text(dialog, id), quantity, label, value, notes);
}

void confirm(HWND dialog) {
    std::string notes; // values typed in metric that are kept otherwise
    read_field(dialog, IDC_EDIT_TMIN, Quantity::TEMPERATURE, "Minimum Temperature",
               &edit_day.tmin, &notes);
    read_field(dialog, IDC_EDIT_TMAX, Quantity::TEMPERATURE, "Maximum Temperature",
               &edit_day.tmax, &notes);
    read_field(dialog, IDC_EDIT_IRR, Quantity::WATER, "Irrigation", &edit_day.irr, &notes);
    read_field(dialog, IDC_EDIT_RAIN, Quantity::WATER, "Rain", &edit_day.rain, &notes);
    if (!read_number(field_text(dialog, IDC_EDIT_SOLAR), &edit_day.user_solar))
        edit_day.user_solar = MISSING;

    edit_day.cover = COVER_NONE;
    for (const CoverButton& button : COVER_BUTTONS) {
        if (IsDlgButtonChecked(dialog, button.id) == BST_CHECKED) {
            edit_day.cover = button.code;
            break;
        }
    }
    if (edit_day.user_solar <= MISSING && edit_day.cover == COVER_USER_SOLAR) {
        show_error(msg::NO_USER_SOLAR);
        return;
    }
    tell_stored(dialog, notes);
    EndDialog(dialog, 1);
}

// The season of the main window: this dialog's owner is the Water Balance
// dialog, whose owner is the main window.
const SeasonRecord* main_window_season(HWND dialog) {
    return reinterpret_cast<const SeasonRecord*>(GetWindowLongPtr(GetParent(GetParent(dialog)), 0));
}

// The controls as for a day without data: the normals, no water, the
// predicted cover. edit_day changes only if OK follows.
void default_values(HWND dialog) {
    const int doy = day_of_year(
        date_to_yyddd(edit_day.year, static_cast<int16_t>(edit_day.month - 1), edit_day.day));
    const SeasonRecord* season = main_window_season(dialog);
    // A day outside the year has no normals: its temperatures stay as typed.
    if (season && doy >= 1 && doy < DAY_SLOTS) {
        show_field(dialog, IDC_EDIT_TMIN, Quantity::TEMPERATURE, season->daily->NTMIN[doy]);
        show_field(dialog, IDC_EDIT_TMAX, Quantity::TEMPERATURE, season->daily->NTMAX[doy]);
    }
    show_rain_and_irrigation(dialog, 0.0f, 0.0f);
    SetDlgItemText(dialog, IDC_EDIT_SOLAR, "");
    for (const CoverButton& button : COVER_BUTTONS)
        CheckDlgButton(dialog, button.id, BST_UNCHECKED);
    check_cover(dialog, predicted_cover);
}

} // namespace

BOOL EDITDAYDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG:
        open_dialog(dialog);
        return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case ID_OK:
            confirm(dialog);
            return TRUE;
        case ID_CANCEL:
            EndDialog(dialog, 0);
            return TRUE;
        case IDC_DEFAULT_VALUES:
            default_values(dialog);
            return TRUE;
        }
        break;
    }
    return FALSE;
}
