// The Irrigation Outlook dialog: the outlook of the season's committed days
// in words, the refill amount, the due day under each prediction setting and
// the season chart, computed by outlook/ as dewlet-run computes it; with the
// site's forecast, a planned irrigation applied as a what-if, and the
// season's irrigation plan to the end of irrigation.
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
#include "season/forecast.h"
#include "season/record.h"
#include "season/units.h"

namespace {

// Days without data as the Water Balance dialog takes them when it opens.
constexpr PredictionSetting SHOWN_SETTING{COVER_MOSTLY_CLOUDY, 0.0f};
// The chart's picture, pixels: the picture control's size.
constexpr int CHART_WIDTH = 628;
constexpr int CHART_HEIGHT = 300;

// What the dialog applies: the planned irrigation and the end of irrigation
// (a what-if: never stored in the season).
struct Applied {
    std::vector<PlannedIrrigation> plan;
    int32_t until = 0; // 0 = 31 December
};
Applied applied;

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
    } else {
        SetDlgItemText(dialog, IDC_OUTLOOK_REFILL, "");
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
    SendDlgItemMessage(dialog, IDC_OUTLOOK_SETTINGS, LB_RESETCONTENT, 0, 0);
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

void show_season_plan(HWND dialog, const SeasonPlan& plan) {
    SendDlgItemMessage(dialog, IDC_OUTLOOK_PLAN, LB_RESETCONTENT, 0, 0);
    for (const PlanIrrigation& i : plan.irrigations) {
        const std::string line =
            format_text(outlook_msg::DIALOG_PLAN_ITEM, iso_date(i.date).c_str(),
                        water_in_both(i.cm, 2).c_str());
        SendDlgItemMessage(dialog, IDC_OUTLOOK_PLAN, LB_ADDSTRING, 0,
                           reinterpret_cast<LPARAM>(line.c_str()));
    }
    SetDlgItemText(dialog, IDC_OUTLOOK_PLAN_TOTAL, season_plan_text(plan).c_str());
}

// The site's forecast from the data folder, read afresh: whether it is used,
// and its line in the dialog.
bool read_site_forecast(HWND dialog, const SeasonRecord* season, Forecast* forecast) {
    const std::string name = forecast_name(season->daily->SITE);
    const std::string path = startup_path(name.c_str());
    const ForecastRead read = read_forecast(path.c_str(), *season, today.date, false, forecast);
    switch (read.state) {
    case ForecastState::USED:
        set_field_textf(dialog, IDC_OUTLOOK_FORECAST, outlook_msg::DIALOG_FORECAST, name.c_str(),
                        iso_date(make_yyddd(season->PYEAR, forecast->last)).c_str());
        return true;
    case ForecastState::NONE:
        set_field_textf(dialog, IDC_OUTLOOK_FORECAST, outlook_msg::DIALOG_NO_FORECAST,
                        name.c_str());
        return false;
    default:
        SetDlgItemText(dialog, IDC_OUTLOOK_FORECAST, read.message.c_str());
        return false;
    }
}

void show_chart(HWND dialog, const SeasonRecord* season, const Outlook& o, const float* fractions,
                const Forecast* forecast) {
    SeasonDay days[DAY_SLOTS];
    const int count = season_days(season, SHOWN_SETTING.cover, days, forecast);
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

// The outlook with the forecast, the applied plan and the season plan.
void show_outlook(HWND dialog) {
    SeasonRecord* season = season_of(dialog);
    Forecast forecast;
    OutlookAhead ahead;
    if (read_site_forecast(dialog, season, &forecast)) ahead.days.forecast = &forecast;
    ahead.days.plan = applied.plan;
    ahead.season_plan = true;
    ahead.until = applied.until;
    float* fractions = nullptr;
    const Outlook o = season_outlook(season, today.date, SHOWN_SETTING, true, &fractions, &ahead);
    SetDlgItemText(dialog, IDC_OUTLOOK_STATUS, outlook_sentence(o).c_str());
    show_season_plan(dialog, o.season_plan);
    list_settings(dialog, o);
    if (o.status == OutlookStatus::CANNOT_RUN) {
        // An Apply that leaves the season unable to run clears what the last one showed.
        for (int id : {IDC_OUTLOOK_REFILL, IDC_OUTLOOK_DEPTH, IDC_OUTLOOK_SO_FAR})
            SetDlgItemText(dialog, id, "");
        SetDlgItemPicture(dialog, IDC_OUTLOOK_CHART, nullptr, 0, 0);
        release(fractions);
        return;
    }
    show_amounts(dialog, o);
    show_chart(dialog, season, o, fractions, ahead.days.forecast);
    release(fractions);
}

void open_dialog(HWND dialog) {
    get_today(&today.year, &today.month, &today.day, &today.date);
    applied = Applied{};
    const SeasonRecord* season = season_of(dialog);
    set_field_textf(dialog, IDC_OUTLOOK_PLAN_LABEL, outlook_msg::DIALOG_PLAN_LABEL,
                    unit_word(Quantity::WATER));
    SetDlgItemText(dialog, IDC_OUTLOOK_UNTIL,
                   iso_date(make_yyddd(season->PYEAR, days_in_year(season->PYEAR))).c_str());
    show_outlook(dialog);
}

// Apply: the planned irrigation (none when its date is empty) and the end of
// irrigation, each refused with the reason, then the outlook with them.
void apply_plan(HWND dialog) {
    const SeasonRecord* season = season_of(dialog);
    const std::string date = field_text(dialog, IDC_OUTLOOK_PLAN_DATE);
    const std::string amount = field_text(dialog, IDC_OUTLOOK_PLAN_AMOUNT);
    const std::string until_text = field_text(dialog, IDC_OUTLOOK_UNTIL);
    Applied next;
    PlannedIrrigation planned{};
    if (!date.empty() || !amount.empty()) {
        if (!parse_plan(date, amount.c_str(), display_units(), &planned)) {
            show_errorf(outlook_msg::DIALOG_BAD_PLAN, unit_word(Quantity::WATER), date.c_str(),
                        amount.c_str());
            return;
        }
        next.plan.push_back(planned);
    }
    if (!until_text.empty() && !parse_yyddd(until_text, &next.until)) {
        show_errorf(outlook_msg::DIALOG_BAD_UNTIL, until_text.c_str());
        return;
    }
    std::string refused = check_plan(season, today.date, next.plan);
    if (refused.empty()) refused = check_until(season, next.until);
    if (!refused.empty()) {
        show_error(refused.c_str());
        return;
    }
    applied = next;
    show_outlook(dialog);
}

} // namespace

BOOL OUTLOOKDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG:
        open_dialog(dialog);
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDC_OUTLOOK_APPLY) apply_plan(dialog);
        if (LOWORD(wParam) == ID_OK || LOWORD(wParam) == ID_CANCEL) EndDialog(dialog, 1);
        return TRUE;
    default:
        return FALSE;
    }
}
