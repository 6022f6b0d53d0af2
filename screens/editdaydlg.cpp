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

void show_rain_and_irrigation(HWND dialog, float rain, float irr) {
    set_field_textf(dialog, IDC_EDIT_IRR, "%5.2f", irr);
    set_field_textf(dialog, IDC_EDIT_RAIN, "%5.2f", rain);
}

void open_dialog(HWND dialog) {
    set_field_textf(dialog, IDC_EDIT_DATE, "Date: %d/%d/%02d", edit_day.month, edit_day.day,
                    edit_day.year);
    set_field_textf(dialog, IDC_EDIT_TMIN, "%3.0f", edit_day.tmin);
    set_field_textf(dialog, IDC_EDIT_TMAX, "%3.0f", edit_day.tmax);
    show_rain_and_irrigation(dialog, edit_day.rain, edit_day.irr);
    if (edit_day.user_solar > MISSING)
        set_field_textf(dialog, IDC_EDIT_SOLAR, "%5.2f", edit_day.user_solar);
    else
        SetDlgItemText(dialog, IDC_EDIT_SOLAR, "");
    check_cover(dialog, edit_day.cover);
}

// A field that does not start with a number keeps the day's value.
void read_field(HWND dialog, int id, float* value) {
    read_number(field_text(dialog, id), value);
}

void confirm(HWND dialog) {
    read_field(dialog, IDC_EDIT_TMIN, &edit_day.tmin);
    read_field(dialog, IDC_EDIT_TMAX, &edit_day.tmax);
    read_field(dialog, IDC_EDIT_IRR, &edit_day.irr);
    read_field(dialog, IDC_EDIT_RAIN, &edit_day.rain);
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
        set_field_textf(dialog, IDC_EDIT_TMIN, "%3.0f", season->daily->NTMIN[doy]);
        set_field_textf(dialog, IDC_EDIT_TMAX, "%3.0f", season->daily->NTMAX[doy]);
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
