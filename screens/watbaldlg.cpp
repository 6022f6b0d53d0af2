// The Water Balance dialog: the season's days from planting to 31 December,
// the prediction settings for days without data, Edit Day, Run Model, and
// Keep Changes / Cancel over the daily block's working arrays. Days ahead
// that the site's forecast gives are listed with its values, in a colour of
// their own, and the model runs on them.
#include <cstdio>
#include <cstring>
#include <string>

#include "io/common.h"
#include "outlook/outlook.h"
#include "outlook/physical.h"
#include "platform/win.h"
#include "resources/ids.h"
#include "run/day_rows.h"
#include "run/days_ahead.h"
#include "run/model_inputs.h"
#include "run/readings.h"
#include "run/run_model.h"
#include "run/soil_water.h"
#include "screens/dialogs.h"
#include "screens/fields.h"
#include "screens/notice.h"
#include "screens/prediction.h"
#include "season/calendar.h"
#include "season/forecast.h"
#include "season/messages.h"
#include "season/record.h"
#include "season/units.h"

namespace {

// One list row; row index = list index.
struct DayRow : SeasonDay {
    float soil_water; // fraction of available water of the last run; MISSING = none
    bool reading;     // a soil-water reading replaces the day's water in a run
};

// At most one row per day slot.
DayRow day_rows[DAY_SLOTS];
int row_count = 0;

// The values no field can have that Run Model last told of while the dialog
// is open: each reason is told once.
std::string told_values;

// Row geometry, pixels.
constexpr UINT ROW_WIDTH = 253;
constexpr UINT ROW_HEIGHT = 16;
// Today's row is shown as the twelfth visible row.
constexpr int ROWS_ABOVE_TODAY = 11;

constexpr COLORREF WHITE = RGB(255, 255, 255);
constexpr COLORREF GREY = RGB(150, 150, 150);
constexpr COLORREF BLACK = RGB(0, 0, 0);
constexpr COLORREF NAVY = RGB(0, 0, 128);
constexpr COLORREF GREEN = RGB(0, 200, 0);
constexpr COLORREF RED = RGB(200, 0, 0);
constexpr COLORREF TEAL = RGB(0, 110, 140); // forecast days
constexpr COLORREF READING_MARK = RGB(74, 20, 140); // as the chart's reading points
// The mark of a reading's day: a band at the right end of the date column.
constexpr char READING_MARK_TEXT[] = " ";
constexpr int READING_MARK_WIDTH = 8; // pixels: one blank of the list's font

// The site's forecast as the dialog opened, and whether it gives any day.
Forecast forecast;
bool forecast_used = false;

// The cover column's icons, in the order of cover_icon below; the last one is
// transparent and stands for any other code.
constexpr const char* ICON_NAMES[] = {"SUN_I", "PSUN_I", "MCDY_I", "CDY_I", "VCDY_I", "UNDF_I"};
constexpr int ICON_COUNT = static_cast<int>(sizeof ICON_NAMES / sizeof ICON_NAMES[0]);
HICON list_icons[ICON_COUNT];

HICON cover_icon(char cover) {
    switch (cover) {
    case COVER_SUNNY:
        return list_icons[0];
    case COVER_MOSTLY_SUNNY:
        return list_icons[1];
    case COVER_MOSTLY_CLOUDY:
        return list_icons[2];
    case COVER_CLOUDY:
        return list_icons[3];
    case COVER_VERY_CLOUDY:
        return list_icons[4];
    default:
        return list_icons[ICON_COUNT - 1];
    }
}

SeasonRecord* season_of(HWND dialog) {
    return reinterpret_cast<SeasonRecord*>(GetWindowLongPtr(GetParent(dialog), 0));
}

bool is_prediction_button(int id) {
    return id == IDC_PREDICT_SUNNY || id == IDC_PREDICT_MOSTLY_CLOUDY || id == IDC_PREDICT_CLOUDY ||
           id == IDC_PREDICT_HOT || id == IDC_PREDICT_MILD || id == IDC_PREDICT_COLD;
}

// The radio buttons into the prediction settings; a group with nothing
// checked leaves its setting as it was.
void read_prediction_buttons(HWND dialog) {
    if (IsDlgButtonChecked(dialog, IDC_PREDICT_SUNNY))
        predicted_cover = COVER_SUNNY;
    else if (IsDlgButtonChecked(dialog, IDC_PREDICT_MOSTLY_CLOUDY))
        predicted_cover = COVER_MOSTLY_CLOUDY;
    else if (IsDlgButtonChecked(dialog, IDC_PREDICT_CLOUDY))
        predicted_cover = COVER_CLOUDY;

    if (IsDlgButtonChecked(dialog, IDC_PREDICT_HOT))
        predicted_temp_offset = 10.0f;
    else if (IsDlgButtonChecked(dialog, IDC_PREDICT_MILD))
        predicted_temp_offset = 0.0f;
    else if (IsDlgButtonChecked(dialog, IDC_PREDICT_COLD))
        predicted_temp_offset = -10.0f;
}

void redraw_list(HWND dialog) {
    InvalidateRect(GetDlgItem(dialog, IDC_DAY_LIST), nullptr, TRUE);
}

// One row per day from planting to 31 December; returns the index of today's
// row, or 0 when today is not listed.
int build_rows(HWND dialog, const SeasonRecord* season) {
    int today_row = 0;
    SendDlgItemMessage(dialog, IDC_DAY_LIST, LB_RESETCONTENT, 0, 0);
    SeasonDay days[DAY_SLOTS];
    row_count = season_days(season, predicted_cover, days, forecast_used ? &forecast : nullptr);
    const ReadingDays readings = readings_to_apply(season, today.date);
    for (int i = 0; i < row_count; ++i) {
        day_rows[i] = DayRow{days[i], MISSING, readings.on[day_of_year(days[i].date)] != nullptr};
        if (days[i].date == today.date) today_row = i;
        SendDlgItemMessage(dialog, IDC_DAY_LIST, LB_ADDSTRING, 0, i);
    }
    return today_row;
}

void open_dialog(HWND dialog) {
    SeasonRecord* season = season_of(dialog);
    get_today(&today.year, &today.month, &today.day, &today.date);
    predicted_cover = COVER_MOSTLY_CLOUDY;
    predicted_temp_offset = 0.0f;
    told_values.clear();
    const HINSTANCE instance = GetWindowInstance(dialog);
    for (int i = 0; i < ICON_COUNT; ++i) list_icons[i] = LoadIcon(instance, ICON_NAMES[i]);
    copy_committed_to_working(season->daily);
    const std::string forecast_file = startup_path(forecast_name(season->daily->SITE).c_str());
    // A forecast that cannot be used says why; the days ahead then take the normals.
    const ForecastRead read =
        read_forecast(forecast_file.c_str(), *season, today.date, false, &forecast);
    forecast_used = read.state == ForecastState::USED;
    if (read.state == ForecastState::BAD) show_error(read.message.c_str());

    char line[64];
    std::snprintf(line, sizeof line, "Date: %s %d, %d", month_names[today.month], today.day,
                  full_year(today.year));
    SetDlgItemText(dialog, IDC_CURRENT_DATE, line);
    SetDlgItemText(dialog, IDC_CURRENT_LAI, "Leaf Area Index: N/A");
    set_field_textf(dialog, IDC_RAIN_UNIT, "(%s)", unit_word(Quantity::WATER));
    set_field_textf(dialog, IDC_TMIN_UNIT, "(%s)", unit_word(Quantity::TEMPERATURE));
    set_field_textf(dialog, IDC_TMAX_UNIT, "(%s)", unit_word(Quantity::TEMPERATURE));
    set_field_textf(dialog, IDC_IRR_UNIT, "(%s)", unit_word(Quantity::WATER));

    const int selected = build_rows(dialog, season);
    if (row_count > 0) SendDlgItemMessage(dialog, IDC_DAY_LIST, LB_SETCURSEL, selected, 0);
    CheckRadioButton(dialog, IDC_PREDICT_SUNNY, IDC_PREDICT_CLOUDY, IDC_PREDICT_MOSTLY_CLOUDY);
    CheckRadioButton(dialog, IDC_PREDICT_HOT, IDC_PREDICT_MILD, IDC_PREDICT_MILD);
    const int top = selected - ROWS_ABOVE_TODAY;
    SendDlgItemMessage(dialog, IDC_DAY_LIST, LB_SETTOPINDEX, top > 0 ? top : 0, 0);
}

// The band behind the soil-water text: green at or above the trigger, red
// below the near band, and from green over yellow to red in between.
COLORREF soil_water_colour(float shown, float trigger) {
    switch (soil_water_band(shown, trigger)) {
    case WaterBand::ABOVE:
        return GREEN;
    case WaterBand::BELOW:
        return RED;
    case WaterBand::NEAR:
        break;
    }
    const double f = near_band_depth(shown, trigger);
    if (f < 0.5) return RGB(static_cast<int>(400.0 * f), 200, 0);
    return RGB(200, static_cast<int>(200.0 - 400.0 * (f - 0.5)), 0);
}

void text_at(HDC dc, int x, int y, const char* text) {
    TextOut(dc, x, y, text, static_cast<int>(std::strlen(text)));
}

void draw_row(HWND dialog, const DRAWITEMSTRUCT* item) {
    // Focus-only requests draw nothing: the rows have no focus rectangle.
    if (!(item->itemAction & (ODA_DRAWENTIRE | ODA_SELECT))) return;
    if (item->itemID >= static_cast<UINT>(row_count)) return;
    DayRow& row = day_rows[item->itemID];
    HDC dc = item->hDC;
    const int left = item->rcItem.left;
    const int top = item->rcItem.top;
    const int w = (item->rcItem.right - item->rcItem.left) / 7;

    const bool selected = item->itemState & ODS_SELECTED;
    const COLORREF back = selected ? NAVY : WHITE;
    SetBkColor(dc, back);
    SetTextColor(dc, selected ? WHITE : row.observed ? BLACK : row.forecast ? TEAL : GREY);
    char text[64];
    std::snprintf(text, sizeof text, "%d/%d/%02d%17s", row.month, row.day, row.year, "");
    text_at(dc, left, top, text);
    if (row.reading) {
        SetBkColor(dc, READING_MARK);
        text_at(dc, left + w - READING_MARK_WIDTH, top, READING_MARK_TEXT);
        SetBkColor(dc, back);
    }
    const int water = shown_decimals(Quantity::WATER), temp = shown_decimals(Quantity::TEMPERATURE);
    std::snprintf(text, sizeof text, "%5.*f%20s", water, shown_value(Quantity::WATER, row.rain), "");
    text_at(dc, left + w, top, text);
    std::snprintf(text, sizeof text, "%5.*f%20s", temp,
                  shown_value(Quantity::TEMPERATURE, shown_temp(row, row.tmin, predicted_temp_offset)),
                  "");
    text_at(dc, left + 2 * w, top, text);
    std::snprintf(text, sizeof text, "%5.*f%20s", temp,
                  shown_value(Quantity::TEMPERATURE, shown_temp(row, row.tmax, predicted_temp_offset)),
                  "");
    text_at(dc, left + 3 * w, top, text);
    std::snprintf(text, sizeof text, "%5.*f%21s", water, shown_value(Quantity::WATER, row.irr), "");
    text_at(dc, left + 4 * w, top, text);
    DrawIcon(dc, left + 5 * w, top, cover_icon(row.cover));

    // A value that is not a finite number shows no cell.
    if (!(row.soil_water > MISSING) || !clamp_soil_water(row.soil_water, &row.soil_water)) return;
    const int blanks = static_cast<int>(static_cast<double>(row.soil_water) * 20.0);
    std::snprintf(text, sizeof text, "%d%*s", soil_water_percent(row.soil_water), blanks, "");
    SetTextColor(dc, WHITE);
    SetBkColor(dc, soil_water_colour(row.soil_water, season_of(dialog)->TRGGR));
    text_at(dc, left + 6 * w - 20, top, text);
}

// edit_day from a listed row, for the Edit Daily Weather dialog.
void load_edit_day(const DayRow& row) {
    edit_day.month = row.month;
    edit_day.day = row.day;
    edit_day.year = row.year;
    edit_day.rain = row.rain;
    edit_day.tmin = row.tmin;
    edit_day.tmax = row.tmax;
    edit_day.irr = row.irr;
    edit_day.cover = row.cover;
    edit_day.user_solar = row.user_solar;
}

// edit_day into the working day doy; false when it was edited back to the
// predicted values, which makes it a predicted day again whatever its user
// solar value.
bool store_edit_day(DailyBlock* d, int doy) {
    d->WRAIN[doy] = edit_day.rain;
    d->WTMIN[doy] = whole_degrees_f(edit_day.tmin);
    d->WTMAX[doy] = whole_degrees_f(edit_day.tmax);
    d->WIRR[doy] = edit_day.irr;
    d->WCOVER[doy] = edit_day.cover;
    d->WSOLRD[doy] = edit_day.user_solar;
    const bool predicted = d->WRAIN[doy] == 0.0f && d->WIRR[doy] == 0.0f &&
                           d->WCOVER[doy] == predicted_cover && d->WTMAX[doy] == d->NTMAX[doy] &&
                           d->WTMIN[doy] == d->NTMIN[doy];
    if (predicted) d->WTMIN[doy] = MISSING;
    return !predicted;
}

// The row as edit_day, stored, shows it.
void show_edit_day(DayRow& row, bool observed) {
    row.observed = observed;
    row.month = edit_day.month;
    row.day = edit_day.day;
    row.year = edit_day.year;
    row.rain = edit_day.rain;
    row.irr = edit_day.irr;
    row.user_solar = edit_day.user_solar;
    row.tmin = whole_degrees_f(edit_day.tmin);
    row.tmax = whole_degrees_f(edit_day.tmax);
    row.cover = observed ? edit_day.cover : predicted_cover;
}

void edit_selected_day(HWND dialog) {
    const LRESULT selected = SendDlgItemMessage(dialog, IDC_DAY_LIST, LB_GETCURSEL, 0, 0);
    if (selected < 0 || selected >= row_count) return;
    DayRow& row = day_rows[selected];
    load_edit_day(row);
    const int32_t date = date_to_yyddd(edit_day.year, edit_day.month - 1, edit_day.day);
    if (date > today.date) {
        show_error(msg::CANNOT_EDIT_FUTURE);
        return;
    }
    if (DialogBox(GetWindowInstance(dialog), "EditDayDlg", dialog, EDITDAYDLGPROC) != 1) return;

    show_edit_day(row, store_edit_day(season_of(dialog)->daily, day_of_year(date)));
    SendDlgItemMessage(dialog, IDC_DAY_LIST, LB_DELETESTRING, selected, 0);
    SendDlgItemMessage(dialog, IDC_DAY_LIST, LB_INSERTSTRING, selected, selected);
    SendDlgItemMessage(dialog, IDC_DAY_LIST, LB_SETCURSEL, selected, 0);
}

// The model runs on values no field can have, as it always has; the user
// hears of them once, and that the outlook will not use them.
void tell_impossible_values(const SeasonRecord* season) {
    const SeasonCheck values = check_physical(season);
    if (values.ok || values.reason == told_values) return;
    told_values = values.reason;
    show_errorf(msg::MODEL_RAN_ON_IMPOSSIBLE, values.reason.c_str());
}

void run_and_show(HWND dialog) {
    read_prediction_buttons(dialog);
    // A season the model is not defined for gets the reason, and no soil water.
    const SeasonCheck check = check_season(season_of(dialog));
    float* result = nullptr;
    if (check.ok) {
        set_notice_owner(dialog);
        // Null, having said why, when the model's files cannot be written.
        SeasonRecord* season = season_of(dialog);
        if (forecast_used) {
            // The forecast's days go on the engine; the plain run is the model entry's.
            DaysAhead ahead;
            ahead.forecast = &forecast;
            show_running_notice();
            result = run_days_ahead(season, ahead, {predicted_cover, predicted_temp_offset});
            remove_running_notice();
        } else {
            result = run_model(season, predicted_cover, predicted_temp_offset, show_running_notice,
                               remove_running_notice);
        }
    }
    if (!result) {
        for (int i = 0; i < row_count; ++i) day_rows[i].soil_water = MISSING;
        redraw_list(dialog);
        if (!check.ok) show_errorf(msg::MODEL_CANNOT_RUN, check.reason.c_str());
        return;
    }
    for (int i = 0; i < row_count; ++i) {
        const int doy = day_of_year(day_rows[i].date);
        day_rows[i].soil_water = doy <= LAST_SIMULATED_DAY ? result[doy] : MISSING;
    }
    release(result);
    redraw_list(dialog);
    tell_impossible_values(season_of(dialog));

    // The model entry gives back no leaf area, so after a run the line
    // always reads 0.00: deliberate, not a value lost on the way.
    char line[64];
    std::snprintf(line, sizeof line, "Leaf Area Index: %5.2f", 0.0);
    SetDlgItemText(dialog, IDC_CURRENT_LAI, line);
}

void keep_changes(SeasonRecord* season) {
    DailyBlock* d = season->daily;
    for (int i = 0; i < DAY_SLOTS; ++i) {
        if (!has_data(d->WTMIN, i)) {
            d->TMIN[i] = d->TMAX[i] = d->RAIN[i] = d->IRR[i] = d->SOLRD[i] = MISSING;
            d->COVER[i] = COVER_NONE;
        } else {
            d->RAIN[i] = d->WRAIN[i];
            d->TMIN[i] = d->WTMIN[i];
            d->TMAX[i] = d->WTMAX[i];
            d->IRR[i] = d->WIRR[i];
            d->COVER[i] = d->WCOVER[i];
            d->SOLRD[i] = d->WSOLRD[i];
        }
    }
    season->changed = 1;
}

void on_command(HWND dialog, int id, UINT notification) {
    if (id == IDC_DAY_LIST) {
        if (notification == LBN_DBLCLK) edit_selected_day(dialog);
        return;
    }
    if (is_prediction_button(id)) {
        read_prediction_buttons(dialog);
        for (int i = 0; i < row_count; ++i) {
            const int doy = day_of_year(day_rows[i].date);
            if (!day_rows[i].observed && !(day_rows[i].forecast && forecast.days[doy].cover))
                day_rows[i].cover = predicted_cover;
        }
        redraw_list(dialog);
        return;
    }
    switch (id) {
    case IDC_EDIT_DAY:
        edit_selected_day(dialog);
        break;
    case IDC_RUN_MODEL:
        run_and_show(dialog);
        break;
    case ID_OK:
        keep_changes(season_of(dialog));
        EndDialog(dialog, 1);
        break;
    case ID_CANCEL:
        EndDialog(dialog, 1);
        break;
    default:
        break;
    }
}

} // namespace

BOOL WATBALDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        open_dialog(dialog);
        return TRUE;
    case WM_MEASUREITEM: {
        auto* item = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        item->itemWidth = ROW_WIDTH;
        item->itemHeight = ROW_HEIGHT;
        return TRUE;
    }
    case WM_DRAWITEM:
        draw_row(dialog, reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        return TRUE;
    case WM_COMMAND:
        on_command(dialog, static_cast<int>(LOWORD(wParam)), HIWORD(wParam));
        return TRUE;
    default:
        return FALSE;
    }
}
