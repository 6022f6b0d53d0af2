// The Irrigation Outlook dialog: the outlook of the season's committed days
// in words, the refill amount, the due day under each prediction setting and
// the season chart, computed by outlook/ as dewlet-run computes it.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "chart/chart.h"
#include "io/common.h"
#include "outlook/basis.h"
#include "outlook/chart_data.h"
#include "outlook/messages.h"
#include "outlook/outlook.h"
#include "platform/win.h"
#include "resources/ids.h"
#include "run/day_rows.h"
#include "screens/dialogs.h"
#include "screens/fields.h"
#include "season/calendar.h"
#include "season/record.h"
#include "season/units.h"

namespace {

// Days without data as the Water Balance dialog takes them when it opens.
constexpr PredictionSetting SHOWN_SETTING{COVER_MOSTLY_CLOUDY, 0.0f};
// The chart's picture, pixels: the picture control's size.
constexpr int CHART_WIDTH = 628;
constexpr int CHART_HEIGHT = 300;

SeasonRecord* season_of(HWND dialog) {
    return reinterpret_cast<SeasonRecord*>(GetWindowLongPtr(GetParent(dialog), 0));
}

std::string file_title(const SeasonRecord* season) {
    if (!season->file_name) return "";
    const char* slash = std::strrchr(season->file_name, '/');
    return slash ? slash + 1 : season->file_name;
}

void show_amounts(HWND dialog, const Outlook& o) {
    if (o.refill_day) {
        const std::string refill = format_text(outlook_msg::DIALOG_REFILL, iso_date(o.refill_day).c_str(),
                                               water_in_both(o.refill_cm, 2).c_str()) +
                                   refill_reason_text(o) + application_text(o);
        SetDlgItemText(dialog, IDC_OUTLOOK_REFILL, refill.c_str());
    }
    const ManagementDepth& m = o.management;
    set_field_textf(dialog, IDC_OUTLOOK_DEPTH, outlook_msg::DIALOG_DEPTH,
                    depth_in_both(m.depth_cm).c_str(),
                    double(m.layers_cm), water_in_both(m.available_cm, 2).c_str());
    SetDlgItemText(dialog, IDC_OUTLOOK_SO_FAR, season_so_far_text(o).c_str());
}

void add_setting_line(HWND dialog, const std::string& line) {
    SendDlgItemMessage(dialog, IDC_OUTLOOK_SETTINGS, LB_ADDSTRING, 0,
                       reinterpret_cast<LPARAM>(line.c_str()));
}

void list_settings(HWND dialog, const Outlook& o) {
    // The settings are not run for a season that cannot run or is over: say
    // why rather than leave the table empty.
    if (o.status == OutlookStatus::CANNOT_RUN) {
        add_setting_line(dialog, format_text(outlook_msg::DIALOG_CANNOT_RUN, o.reason.c_str()));
        return;
    }
    if (!o.scenarios) {
        add_setting_line(dialog, outlook_msg::DIALOG_NO_SETTINGS);
        return;
    }
    for (int k = 0; k < SETTING_COUNT; ++k) {
        const std::string due =
            o.scenario_due[k] ? iso_date(o.scenario_due[k]) : outlook_msg::NONE_BY_YEAR_END;
        // Every setting sharing the earliest or the latest day is marked.
        const bool earliest = o.scenario_due[k] == o.scenario_due[o.earliest];
        const bool latest = o.scenario_due[k] == o.scenario_due[o.latest];
        const char* mark = o.all_agree ? ""
                           : earliest  ? outlook_msg::DIALOG_EARLIEST
                           : latest    ? outlook_msg::DIALOG_LATEST
                                       : "";
        add_setting_line(dialog, format_text(outlook_msg::DIALOG_SETTING, due.c_str(),
                                             setting_name(PREDICTION_SETTINGS[k]).c_str(), mark));
    }
}

void show_chart(HWND dialog, const SeasonRecord* season, const Outlook& o,
                const float* fractions) {
    SeasonDay days[DAY_SLOTS];
    const int count = season_days(season, SHOWN_SETTING.cover, days);
    std::vector<ChartDay> chart_days;
    chart_days.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        chart_days.push_back(chart_day(days[i], fractions[day_of_year(days[i].date)]));
    const OutlookChart chart =
        outlook_chart(o, std::move(chart_days), season->PDATE, file_title(season));
    std::vector<uint32_t> pixels(std::size_t(CHART_WIDTH) * CHART_HEIGHT);
    if (draw_season_chart_pixels(chart.season(), CHART_WIDTH, CHART_HEIGHT, pixels.data()))
        SetDlgItemPicture(dialog, IDC_OUTLOOK_CHART, pixels.data(), CHART_WIDTH, CHART_HEIGHT);
}

void open_dialog(HWND dialog) {
    SeasonRecord* season = season_of(dialog);
    get_today(&today.year, &today.month, &today.day, &today.date);
    float* fractions = nullptr;
    const Outlook o = season_outlook(season, today.date, SHOWN_SETTING, true, &fractions);
    SetDlgItemText(dialog, IDC_OUTLOOK_STATUS, outlook_sentence(o).c_str());
    list_settings(dialog, o);
    if (o.status == OutlookStatus::CANNOT_RUN) return;
    show_amounts(dialog, o);
    show_chart(dialog, season, o, fractions);
    release(fractions);
}

} // namespace

BOOL OUTLOOKDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG:
        open_dialog(dialog);
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wParam) == ID_OK || LOWORD(wParam) == ID_CANCEL) EndDialog(dialog, 1);
        return TRUE;
    default:
        return FALSE;
    }
}
