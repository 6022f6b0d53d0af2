// The Irrigation Outlook dialog driven through its controls (a planned
// irrigation applied, the end of irrigation, the site's forecast), on a season of
// the test soil and site, with the real model.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "chart/chart.h"
#include "io/common.h"
#include "outlook/outlook.h"
#include "platform/testing.h"
#include "resources/ids.h"
#include "screens/dialogs.h"
#include "season/calendar.h"
#include "season/units.h"
#include "tests/png_image.h"
#include "tests/screens_dialog_support.h"

using namespace screens_test;

namespace {

// Fixture that fixes the date to the planting day. The tests create their StartupFolder and Season
// in the test body, after SetUp, so the season is constructed under this date. Most then compare
// the dialog's texts with an Outlook that season_outlook computes directly from the same record.
class OutlookDialog : public DialogTest {
  protected:
    void SetUp() override {
        DialogTest::SetUp();
        // Set after the base class's setup, so that this date is in force when the test body
        // starts. Months count from 0, so 4 is May.
        fix_today(126, 4, 10); // 10 May 2026, the planting day of the season below
    }
};

TEST_F(OutlookDialog, ShowsTheOutlookTheNineSettingsAndTheChart) {
    StartupFolder folder;
    Season season;
    set_crop(season.record);
    attach(season);
    // The outlook of the same days, as the runner computes it.
    const Outlook expected =
        season_outlook(&season.record, today.date, {COVER_MOSTLY_CLOUDY, 0.0f}, true, nullptr);
    ASSERT_NE(expected.status, OutlookStatus::CANNOT_RUN) << expected.reason;
    // A day of 0 means that no refill is due; the check of the refill line below needs a real
    // date.
    ASSERT_NE(expected.refill_day, 0);
    const std::intptr_t result = run_dialog("OutlookDlg", OUTLOOKDLGPROC, main_window, [&](HWND d) {
        EXPECT_EQ(control_text(d, IDC_OUTLOOK_STATUS), outlook_sentence(expected));
        // rfind with start position 0 can match only at the beginning, so this tests how the line
        // starts and leaves the amount after "about" open.
        EXPECT_EQ(control_text(d, IDC_OUTLOOK_REFILL)
                      .rfind("Refill on " + iso_date(expected.refill_day) + ": about ", 0),
                  0u)
            << control_text(d, IDC_OUTLOOK_REFILL);
        EXPECT_EQ(control_text(d, IDC_OUTLOOK_SO_FAR), season_so_far_text(expected));
        EXPECT_EQ(control_text(d, IDC_OUTLOOK_DEPTH).rfind("Management depth 40.0 in (101 cm)", 0),
                  0u)
            << control_text(d, IDC_OUTLOOK_DEPTH);
        // The loop below uses k for the row, the setting and its due day alike, so the list must
        // keep the order of PREDICTION_SETTINGS.
        ASSERT_EQ(SendDlgItemMessage(d, IDC_OUTLOOK_SETTINGS, LB_GETCOUNT, 0, 0), SETTING_COUNT);
        for (int k = 0; k < SETTING_COUNT; ++k) {
            const std::string row = item_text(d, IDC_OUTLOOK_SETTINGS, k);
            SCOPED_TRACE(row);
            // A due day of 0 stands for a setting that does not come due within the year; its row
            // starts with these words in place of a date.
            const std::string due = expected.scenario_due[k] ? iso_date(expected.scenario_due[k])
                                                             : "not before 31 December";
            EXPECT_EQ(row.rfind(due + "    " + setting_name(PREDICTION_SETTINGS[k]), 0), 0u);
            // Every setting that shares the earliest or the latest day is marked.
            const int32_t day = expected.scenario_due[k];
            // Days are compared, not indexes, so ties share a mark: with due days 20, 20 and 25
            // June the first two rows say earliest and the third latest. When the settings agree,
            // no mark is expected.
            const char* mark = expected.all_agree                                ? ""
                               : day == expected.scenario_due[expected.earliest] ? "  earliest"
                               : day == expected.scenario_due[expected.latest]   ? "  latest"
                                                                                 : "";
            // Takes the tail of the row, 10 characters for "  earliest" and 8 for "  latest". The
            // row must be at least as long as the mark, since the unsigned subtraction would
            // otherwise wrap and substr would throw.
            EXPECT_EQ(row.substr(row.size() - std::strlen(mark)), mark);
        }
        int width = 0, height = 0;
        // Fatal, because the two sizes below mean nothing unless the control has a picture.
        ASSERT_TRUE(picture_size(d, IDC_OUTLOOK_CHART, &width, &height));
        EXPECT_EQ(width, 628);
        EXPECT_EQ(height, 300);
        click_button(d, ID_OK);
    });
    EXPECT_EQ(result, 1);
    EXPECT_TRUE(shown_boxes().empty());
}

TEST_F(OutlookDialog, SeasonThatIsOverSaysSoInTheSettingsTable) {
    StartupFolder folder;
    Season season; // planted 10 May 2026
    set_crop(season.record);
    attach(season);
    // The date moves after the season is constructed, so the season stays one of 2026 while today
    // lies past its end.
    fix_today(127, 0, 5); // 5 January 2027
    const std::intptr_t result = run_dialog("OutlookDlg", OUTLOOKDLGPROC, main_window, [&](HWND d) {
        EXPECT_EQ(control_text(d, IDC_OUTLOOK_STATUS).rfind("season over", 0), 0u)
            << control_text(d, IDC_OUTLOOK_STATUS);
        EXPECT_EQ(control_text(d, IDC_OUTLOOK_REFILL), "");
        // A single row with the reason takes the place of the nine settings.
        ASSERT_EQ(SendDlgItemMessage(d, IDC_OUTLOOK_SETTINGS, LB_GETCOUNT, 0, 0), 1);
        EXPECT_EQ(item_text(d, IDC_OUTLOOK_SETTINGS, 0),
                  "none: the season is over, so no day is due");
        int width = 0, height = 0;
        // A finished season still gets its chart, unlike one that cannot run.
        EXPECT_TRUE(picture_size(d, IDC_OUTLOOK_CHART, &width, &height));
        click_button(d, ID_OK);
    });
    EXPECT_EQ(result, 1);
}

TEST_F(OutlookDialog, SeasonThatCannotRunSaysWhyAndShowsNothingElse) {
    StartupFolder folder;
    Season season;
    set_crop(season.record);
    // The zero depth is set after set_crop has filled in the record, so the reason shown can be
    // traced to this one value.
    season.record.IRDEP = 0.0f;
    attach(season);
    const std::intptr_t result = run_dialog("OutlookDlg", OUTLOOKDLGPROC, main_window, [&](HWND d) {
        EXPECT_EQ(control_text(d, IDC_OUTLOOK_STATUS),
                  "cannot run: the management depth must be greater than 0");
        EXPECT_EQ(control_text(d, IDC_OUTLOOK_REFILL), "");
        ASSERT_EQ(SendDlgItemMessage(d, IDC_OUTLOOK_SETTINGS, LB_GETCOUNT, 0, 0), 1);
        EXPECT_EQ(item_text(d, IDC_OUTLOOK_SETTINGS, 0),
                  "none: the season cannot run (the management depth must be greater than 0)");
        int width = 0, height = 0;
        EXPECT_FALSE(picture_size(d, IDC_OUTLOOK_CHART, &width, &height));
        press_escape(d);
    });
    // Esc closes this dialog with the same result as Ok.
    EXPECT_EQ(result, 1);
    EXPECT_TRUE(shown_boxes().empty());
}

// The list box's entries, in order.
std::vector<std::string> list_items(HWND d, int id) {
    std::vector<std::string> items;
    const LRESULT count = SendDlgItemMessage(d, id, LB_GETCOUNT, 0, 0);
    for (int i = 0; i < count; ++i) items.push_back(item_text(d, id, i));
    return items;
}

// The season plan's lines as the dialog lists them.
std::vector<std::string> plan_lines(const SeasonPlan& plan) {
    // The format has to match the dialog's rows exactly: the ISO date, four spaces, then the depth
    // in both units with two decimals. The plan's own order is kept.
    std::vector<std::string> lines;
    for (const PlanIrrigation& i : plan.irrigations)
        lines.push_back(iso_date(i.date) + "    " + water_in_both(i.cm, 2));
    return lines;
}

TEST_F(OutlookDialog, AppliesAPlannedIrrigationAndTheEndOfIrrigation) {
    StartupFolder folder;
    Season season;
    set_crop(season.record);
    attach(season);
    OutlookAhead ahead;
    // Asks season_outlook for the irrigations of the rest of the season too, which the dialog
    // shows in its plan list and total.
    ahead.season_plan = true;
    // The state the dialog should open in, and return to once the three fields are emptied.
    const Outlook plain = season_outlook(&season.record, today.date, {COVER_MOSTLY_CLOUDY, 0.0f},
                                         true, nullptr, &ahead);
    ASSERT_EQ(plain.status, OutlookStatus::DUE);
    ASSERT_GE(plain.season_plan.irrigations.size(), 2u);
    // What Apply should give: 1.5 in two days before the due day, irrigation to the end of July.
    OutlookAhead planned = ahead;
    // Dates are integers made of the year and the day of the year, so subtracting 2 is right only
    // while the result stays within the same year. A due day after planting in May leaves ample
    // room.
    const int32_t plan_day = plain.refill_day - 2;
    planned.days.plan = {{plan_day, 1.5f}};
    // 31 July is day 31 + 28 + 31 + 30 + 31 + 30 + 31 = 212 of 2026.
    planned.until = make_yyddd(26, 212);
    const Outlook expected = season_outlook(&season.record, today.date, {COVER_MOSTLY_CLOUDY, 0.0f},
                                            true, nullptr, &planned);
    // If the plan did not postpone the due day, the checks after Apply could not show that it had
    // been used.
    ASSERT_GT(expected.refill_day, plain.refill_day);

    run_dialog("OutlookDlg", OUTLOOKDLGPROC, main_window, [&](HWND d) {
        EXPECT_EQ(control_text(d, IDC_OUTLOOK_STATUS), outlook_sentence(plain));
        EXPECT_EQ(control_text(d, IDC_OUTLOOK_PLAN_LABEL),
                  "Planned irrigation (what-if), date and inches:");
        // The field opens at the last day of the season's year.
        EXPECT_EQ(control_text(d, IDC_OUTLOOK_UNTIL), "2026-12-31");
        EXPECT_EQ(control_text(d, IDC_OUTLOOK_FORECAST),
                  "No forecast: the days ahead take the normals. A forecast of the site goes in "
                  "forecasts/" +
                      std::string(season.record.daily->SITE) + ".csv in the data folder.");
        EXPECT_EQ(list_items(d, IDC_OUTLOOK_PLAN), plan_lines(plain.season_plan));
        EXPECT_EQ(control_text(d, IDC_OUTLOOK_PLAN_TOTAL), season_plan_text(plain.season_plan));

        // The date is formatted from plan_day because the due day comes out of the model. The
        // three fields are filled first and take effect together on Apply.
        type_text(d, IDC_OUTLOOK_PLAN_DATE, iso_date(plan_day).c_str());
        type_text(d, IDC_OUTLOOK_PLAN_AMOUNT, "1.5");
        type_text(d, IDC_OUTLOOK_UNTIL, "2026-07-31");
        click_button(d, IDC_OUTLOOK_APPLY);
        EXPECT_TRUE(shown_boxes().empty());
        // Kept for the refused plans below, which must leave this exact sentence in place.
        const std::string status = control_text(d, IDC_OUTLOOK_STATUS);
        EXPECT_EQ(status, outlook_sentence(expected));
        EXPECT_TRUE(status.find("(without the plan due on " + iso_date(plain.refill_day) + ")") !=
                    std::string::npos)
            << status;
        EXPECT_EQ(control_text(d, IDC_OUTLOOK_REFILL)
                      .rfind("Refill on " + iso_date(expected.refill_day), 0),
                  0u);
        EXPECT_EQ(list_items(d, IDC_OUTLOOK_PLAN), plan_lines(expected.season_plan));
        EXPECT_EQ(control_text(d, IDC_OUTLOOK_PLAN_TOTAL), season_plan_text(expected.season_plan));

        // Refused plans keep what was applied and say why.
        const struct {
            // The cases are today itself, where a plan must lie later; an amount that is no
            // number; an end in another year; and an end that is no date. The last two leave date
            // and amount empty, so that the end date is what gets refused.
            const char* date;
            const char* amount;
            const char* until;
            // The exact text of the message box, used also as the trace label that tells which
            // case failed.
            std::string box;
        } refused[] = {
            {"2026-05-10", "1", "2026-07-31",
             "2026-05-10 is not after today (2026-05-10): a plan is for the days ahead"},
            {"2026-06-01", "lots", "2026-07-31",
             "A planned irrigation is a date YYYY-MM-DD and inches, not \"2026-06-01\" and "
             "\"lots\""},
            {"", "", "2027-07-31",
             "the end of irrigation 2027-07-31 is not a day of 2026, the "
             "season's year"},
            {"", "", "July", "The end of irrigation is a date YYYY-MM-DD, not \"July\""},
        };
        for (const auto& r : refused) {
            SCOPED_TRACE(r.box);
            // Without this the box of the previous case would still be listed, and the comparison
            // with a single entry would fail.
            clear_recorded_message_boxes();
            type_text(d, IDC_OUTLOOK_PLAN_DATE, r.date);
            type_text(d, IDC_OUTLOOK_PLAN_AMOUNT, r.amount);
            type_text(d, IDC_OUTLOOK_UNTIL, r.until);
            click_button(d, IDC_OUTLOOK_APPLY);
            EXPECT_EQ(shown_boxes(), std::vector<std::string>{r.box});
            EXPECT_EQ(control_text(d, IDC_OUTLOOK_STATUS), status);
        }
        // Empty fields take the plan away: the outlook as it opened.
        clear_recorded_message_boxes();
        type_text(d, IDC_OUTLOOK_PLAN_DATE, "");
        type_text(d, IDC_OUTLOOK_PLAN_AMOUNT, "");
        // An empty end date is accepted and gives the same outlook as the 2026-12-31 the dialog
        // opened with.
        type_text(d, IDC_OUTLOOK_UNTIL, "");
        click_button(d, IDC_OUTLOOK_APPLY);
        EXPECT_EQ(control_text(d, IDC_OUTLOOK_STATUS), outlook_sentence(plain));
        EXPECT_EQ(list_items(d, IDC_OUTLOOK_PLAN), plan_lines(plain.season_plan));
        click_button(d, ID_OK);
    });
    // The plan is a what-if: nothing of the season changed.
    EXPECT_FALSE(season.record.daily->IRR[day_of_year(plan_day)] > MISSING);
    EXPECT_EQ(season.record.changed, 1);
}

TEST_F(OutlookDialog, TakesTheSitesForecastFromTheDataFolder) {
    StartupFolder folder;
    Season season;
    set_crop(season.record);
    attach(season);
    // Computed without a forecast. It supplies the due day from which the rain day is chosen, and
    // it is what the dialog must fall back to when the file is bad.
    const Outlook plain =
        season_outlook(&season.record, today.date, {COVER_MOSTLY_CLOUDY, 0.0f}, true, nullptr);
    ASSERT_EQ(plain.status, OutlookStatus::DUE);
    // The file is named after the site, and the path is relative to the data folder.
    const std::string name = "forecasts/" + std::string(season.record.daily->SITE) + ".csv";
    // fopen does not create folders, so this has to come before the first write.
    fs::create_directory(startup_path("forecasts"));
    // Mode "wb" replaces the earlier content, and closing the file flushes it before the dialog
    // opens.
    const auto write = [&](const std::string& text) {
        std::FILE* f = std::fopen(startup_path(name.c_str()).c_str(), "wb");
        std::fputs(text.c_str(), f);
        std::fclose(f);
    };
    // Rain two days before the due day moves it.
    const std::string rain_day = iso_date(plain.refill_day - 2);
    write("date,tmin,tmax,rain\n" + rain_day + ",55,75,2.5\n");
    run_dialog("OutlookDlg", OUTLOOKDLGPROC, main_window, [&](HWND d) {
        EXPECT_EQ(control_text(d, IDC_OUTLOOK_FORECAST),
                  "Forecast " + name + ", days to " + rain_day);
        const std::string status = control_text(d, IDC_OUTLOOK_STATUS);
        // substr(5) drops the year and its hyphen, so 2026-07-04 would appear as 07-04.
        EXPECT_NE(status.find("; with the forecast to " + rain_day + ", 2.50 in of rain on " +
                              rain_day.substr(5)),
                  std::string::npos)
            << status;
        EXPECT_NE(status, outlook_sentence(plain));
        click_button(d, ID_OK);
    });
    // A bad one is told in the dialog and not used.
    write("date,tmin,tmax,rain\n" + rain_day + ",55,warm,2.5\n");
    // The dialog is run a second time so that it meets the rewritten file on opening.
    run_dialog("OutlookDlg", OUTLOOKDLGPROC, main_window, [&](HWND d) {
        EXPECT_EQ(
            control_text(d, IDC_OUTLOOK_FORECAST)
                .rfind("Forecast " + startup_path(name.c_str()) + ": Line 2: tmax \"warm\"", 0),
            0u)
            << control_text(d, IDC_OUTLOOK_FORECAST);
        EXPECT_EQ(control_text(d, IDC_OUTLOOK_STATUS), outlook_sentence(plain));
        click_button(d, ID_OK);
    });
}

// A value no field can have: the outlook cannot run, and the table says why.
TEST_F(OutlookDialog, ImpossibleValueSaysWhyInTheSettingsTable) {
    StartupFolder folder;
    Season season;
    set_crop(season.record);
    // The trigger is held as a fraction, so 5.0 reads as 500 %; a trigger of 50 % would be 0.5.
    season.record.TRGGR = 5.0f;
    attach(season);
    run_dialog("OutlookDlg", OUTLOOKDLGPROC, main_window, [&](HWND d) {
        EXPECT_EQ(control_text(d, IDC_OUTLOOK_STATUS),
                  "cannot run: the trigger is 500 %, outside 0 to 100 %");
        ASSERT_EQ(SendDlgItemMessage(d, IDC_OUTLOOK_SETTINGS, LB_GETCOUNT, 0, 0), 1);
        EXPECT_EQ(item_text(d, IDC_OUTLOOK_SETTINGS, 0),
                  "none: the season cannot run (the trigger is 500 %, outside 0 to 100 %)");
        click_button(d, ID_OK);
    });
    EXPECT_TRUE(shown_boxes().empty());
}

// A soil that starts below its lower limit needs more than its available
// water: the refill line says so and why.
TEST_F(OutlookDialog, RefillAboveTheAvailableWaterSaysWhy) {
    StartupFolder folder;
    Season season;
    set_crop(season.record);
    SoilProfile& soil = season.record.soil;
    // Layers are numbered from 1 to NLAYR inclusive. A layer with a lower limit of 0.10 would
    // start at 0.05, so a refill has to make up that gap before it adds any available water.
    for (int L = 1; L <= soil.NLAYR; ++L) soil.InitSW[L] = soil.SLLL[L] * 0.5f;
    attach(season);
    const Outlook expected =
        season_outlook(&season.record, today.date, {COVER_MOSTLY_CLOUDY, 0.0f}, true, nullptr);
    // The season is already overdue on the day it opens, which is why the refill line below names
    // today's date.
    ASSERT_EQ(expected.status, OutlookStatus::OVERDUE);
    // The "more than its" wording depends on this, so the test stops here if the soil does not
    // bring it about.
    ASSERT_GT(expected.refill_cm, expected.management.available_cm);
    run_dialog("OutlookDlg", OUTLOOKDLGPROC, main_window, [&](HWND d) {
        const std::string refill = control_text(d, IDC_OUTLOOK_REFILL);
        EXPECT_EQ(refill, "Refill on 2026-05-10: about " + water_in_both(expected.refill_cm, 2) +
                              ", more than its " +
                              water_in_both(expected.management.available_cm, 2) +
                              " of available water because the soil starts below its lower limit");
        EXPECT_EQ(control_text(d, IDC_OUTLOOK_STATUS), outlook_sentence(expected));
        click_button(d, ID_OK);
    });
}

// The dialog's chart comes as pixels, without a PNG file in between: the same
// drawing, pixel for pixel, as the PNG the runner writes.
TEST(OutlookChart, PixelsAreThePngsPixels) {
    std::vector<ChartDay> days;
    // The arithmetic gives valid dates throughout: d = 30 is 31 May, d = 31 is 1 June and d = 60
    // is 30 June. The remainders by 7, 9 and 11 vary the values from day to day, so the drawing
    // has detail to compare.
    for (int d = 1; d <= 60; ++d)
        days.push_back(ChartDay{int16_t(5 + d / 31), int16_t(1 + d % 31), d < 20, true,
                                0.4f + 0.3f * float(d % 9) / 9.0f, d % 7 == 0 ? 0.6f : 0.0f,
                                d % 11 == 0 ? 1.0f : 0.0f, false, 0.0f, d == 15});
    // The season is given a pointer to the days and a count, so the vector must stay alive and
    // must not grow until both drawings are done.
    const ChartSeason season{"FIELD.MGT",
                             "",
                             2026,
                             0.5f,
                             "trigger: 50%",
                             days.data(),
                             int(days.size()),
                             10,
                             25,
                             "due: about 1.0 in (25 mm)",
                             22,
                             30,
                             "nine settings",
                             "Rain and irrigation (inches)",
                             1.0,
                             nullptr,
                             nullptr};
    const int width = 320, height = 160;
    // One 32-bit value per pixel, 320 * 160 = 51200 in all; the cast makes the multiplication run
    // in size_t.
    std::vector<uint32_t> pixels(std::size_t(width) * height);
    ASSERT_TRUE(draw_season_chart_pixels(season, width, height, pixels.data()));
    const std::string png = draw_season_chart(season, ChartFormat::PNG, width, height);
    // read_png takes a file name, so the PNG goes through the disk and is closed before it is read
    // back.
    if (std::FILE* f = std::fopen("chart.png", "wb")) {
        std::fwrite(png.data(), 1, png.size(), f);
        std::fclose(f);
    }
    png_test::Image image;
    ASSERT_TRUE(png_test::read_png("chart.png", &image));
    ASSERT_EQ(image.width, width);
    ASSERT_EQ(image.height, height);
    EXPECT_EQ(image.pixels, pixels);
    // Two blank pictures would be equal as well, so at least one pixel has to differ from
    // 0xFFFFFFFF.
    EXPECT_NE(std::count(pixels.begin(), pixels.end(), 0xFFFFFFFFu), long(pixels.size()));
    // A width of 0 is refused through the return value.
    EXPECT_FALSE(draw_season_chart_pixels(season, 0, height, pixels.data()));
}

} // namespace
