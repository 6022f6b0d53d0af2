// The screens in both units, driven through their real controls offscreen:
// what Management Settings, Water Balance, Edit Daily Weather and the
// Irrigation Outlook show in US units and in metric (labels and numbers, the
// layouts the same), values typed in metric stored at the season file's
// precision and shown back, what the dialogs tell before they close, and the
// limits of each field in metric.
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "outlook/outlook.h"
#include "resources/ids.h"
#include "screens/dialogs.h"
#include "screens/prediction.h"
#include "season/messages.h"
#include "season/units.h"
#include "tests/config_home.h"
#include "tests/screens_dialog_support.h"

namespace {

using namespace screens_test;

std::string blanks(int n) {
    return std::string(n, ' ');
}

std::string printed(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

double celsius(double fahrenheit) {
    return (fahrenheit - 32.0) * 5.0 / 9.0;
}

class ScreensInUnits : public DialogTest {
  protected:
    void SetUp() override {
        DialogTest::SetUp();
        fix_today(126, 4, 10); // 10 May 2026, day 130: the season's planting day
        made.emplace();
    }
    void TearDown() override {
        set_display_units(Units::US);
        made.reset();
        DialogTest::TearDown();
    }

    // Opens Edit Day on `day` over a dialog of the main window, as the Water
    // Balance dialog opens it; `act` must end it.
    std::intptr_t edit(const EditDay& day, const std::function<void(HWND)>& act) {
        attach(*made);
        edit_day = day;
        return run_edit_day(act);
    }

    std::intptr_t settings(const std::function<void(HWND)>& act) {
        attach(*made);
        return run_dialog("ManSetDlg", MANSETDLGPROC, main_window, act);
    }

    StartupFolder folder;
    std::optional<Season> made; // planted on the fixed today
    SeasonRecord& record() { return made->record; }
};

// 3 June 2026 with data.
constexpr EditDay JUNE_3 = {6, 3, 26, 0.5f, 0.25f, 50.0f, 80.0f, MISSING, 'S'};

TEST_F(ScreensInUnits, EveryScreenShowsItsLabelsAndNumbersInTheChosenUnits) {
    // Day 130 observed, day 131 predicted from the site's normals.
    DailyBlock& d = *record().daily;
    d.TMIN[130] = 47.0f, d.TMAX[130] = 67.0f, d.RAIN[130] = 0.25f, d.IRR[130] = 1.5f;
    d.COVER[130] = 'P', d.SOLRD[130] = MISSING;
    set_crop(record());
    const Outlook expected = season_outlook(&record(), today.date,
                                            {COVER_MOSTLY_CLOUDY, 0.0f}, true, nullptr);
    ASSERT_NE(expected.refill_day, 0) << expected.reason;

    struct Case {
        Units units;
        // Management Settings: planting, row, irrigation depths; their unit
        const char *planting, *row, *irrigation, *depth_unit;
        // Water Balance: the column headings' units and the observed row
        const char *water_heading, *temp_heading, *rain, *tmin, *tmax, *irr;
        const char *predicted_format; // the predicted row's temperatures
        // Edit Daily Weather on JUNE_3
        const char *e_tmin, *e_tmax, *e_rain, *e_irr, *e_temp_unit, *e_water_unit;
        const char* depth_line; // the Outlook's management depth
    };
    const Case cases[] = {
        {Units::US, "2.00", "17.06", "40.00", "inches", "(inches)", "(F)", " 0.25", "   47", "   67",
         " 1.50", "%5.0f", " 50", " 80", " 0.50", " 0.25", "F", "in",
         "Management depth 40.0 in (101 cm)"},
        {Units::METRIC, "5.04", "43.00", "100.80", "cm", "(mm)", "(C)", "  6.3", "  8.3", " 19.4",
         " 37.8", "%5.1f", "10.0", "26.7", " 12.6", "  6.3", "C", "mm",
         "Management depth 101 cm (40.0 in)"},
    };
    std::vector<std::pair<std::string, COLORREF>> soil_water; // today's cell after a run, per case
    for (const Case& c : cases) {
        SCOPED_TRACE(units_name(c.units));
        set_display_units(c.units);

        settings([&](HWND dialog) {
            EXPECT_EQ(control_text(dialog, IDC_PLANTING_DEPTH), c.planting);
            EXPECT_EQ(control_text(dialog, IDC_ROW_SPACING), c.row);
            EXPECT_EQ(control_text(dialog, IDC_IRRIGATION_DEPTH), c.irrigation);
            for (int unit : {IDC_PLANTING_DEPTH_UNIT, IDC_ROW_SPACING_UNIT,
                             IDC_IRRIGATION_DEPTH_UNIT})
                EXPECT_EQ(control_text(dialog, unit), c.depth_unit);
            EXPECT_EQ(control_text(dialog, IDC_TRIGGER), "50.00") << "percents as they are";
            click_button(dialog, ID_CANCEL);
        });

        run_dialog("WatbalDlg", WATBALDLGPROC, main_window, [&](HWND dialog) {
            EXPECT_EQ(control_text(dialog, IDC_RAIN_UNIT), c.water_heading);
            EXPECT_EQ(control_text(dialog, IDC_IRR_UNIT), c.water_heading);
            EXPECT_EQ(control_text(dialog, IDC_TMIN_UNIT), c.temp_heading);
            EXPECT_EQ(control_text(dialog, IDC_TMAX_UNIT), c.temp_heading);
            const std::vector<DrawOp> observed = draw_list_item(dialog, IDC_DAY_LIST, 0);
            ASSERT_GE(observed.size(), 5u);
            EXPECT_EQ(observed[0].text, "5/10/26" + blanks(17)) << "dates as they are";
            EXPECT_EQ(observed[1].text, c.rain + blanks(20));
            EXPECT_EQ(observed[2].text, c.tmin + blanks(20));
            EXPECT_EQ(observed[3].text, c.tmax + blanks(20));
            EXPECT_EQ(observed[4].text, c.irr + blanks(21));
            // A predicted row under the hot setting: the normal plus 10 deg F.
            click_button(dialog, IDC_PREDICT_HOT);
            const std::vector<DrawOp> predicted = draw_list_item(dialog, IDC_DAY_LIST, 1);
            ASSERT_GE(predicted.size(), 5u);
            const double tmin = d.NTMIN[131] + 10.0, tmax = d.NTMAX[131] + 10.0;
            const bool metric = c.units == Units::METRIC;
            EXPECT_EQ(predicted[2].text,
                      printed(c.predicted_format, metric ? celsius(tmin) : tmin) + blanks(20));
            EXPECT_EQ(predicted[3].text,
                      printed(c.predicted_format, metric ? celsius(tmax) : tmax) + blanks(20));
            // The soil water and its colours after a run are the same in both.
            click_button(dialog, IDC_RUN_MODEL);
            const std::vector<DrawOp> run = draw_list_item(dialog, IDC_DAY_LIST, 0);
            if (run.size() == 7) soil_water.push_back({run[6].text, run[6].back_color});
            click_button(dialog, ID_CANCEL);
        });

        edit(JUNE_3, [&](HWND dialog) {
            EXPECT_EQ(control_text(dialog, IDC_EDIT_TMIN), c.e_tmin);
            EXPECT_EQ(control_text(dialog, IDC_EDIT_TMAX), c.e_tmax);
            EXPECT_EQ(control_text(dialog, IDC_EDIT_RAIN), c.e_rain);
            EXPECT_EQ(control_text(dialog, IDC_EDIT_IRR), c.e_irr);
            EXPECT_EQ(control_text(dialog, IDC_EDIT_TMIN_UNIT), c.e_temp_unit);
            EXPECT_EQ(control_text(dialog, IDC_EDIT_TMAX_UNIT), c.e_temp_unit);
            EXPECT_EQ(control_text(dialog, IDC_EDIT_RAIN_UNIT), c.e_water_unit);
            EXPECT_EQ(control_text(dialog, IDC_EDIT_IRR_UNIT), c.e_water_unit);
            // Default Values: the normals of 3 June and no water, in the same units.
            click_button(dialog, IDC_DEFAULT_VALUES);
            const double normal = d.NTMIN[154];
            EXPECT_EQ(control_text(dialog, IDC_EDIT_TMIN),
                      c.units == Units::METRIC ? printed("%3.1f", celsius(normal))
                                               : printed("%3.0f", normal));
            EXPECT_EQ(control_text(dialog, IDC_EDIT_RAIN),
                      c.units == Units::METRIC ? "  0.0" : " 0.00");
            click_button(dialog, ID_CANCEL);
        });

        run_dialog("OutlookDlg", OUTLOOKDLGPROC, main_window, [&](HWND dialog) {
            EXPECT_EQ(control_text(dialog, IDC_OUTLOOK_STATUS),
                      outlook_sentence(expected, c.units));
            EXPECT_EQ(control_text(dialog, IDC_OUTLOOK_SO_FAR),
                      season_so_far_text(expected, c.units));
            EXPECT_EQ(control_text(dialog, IDC_OUTLOOK_DEPTH).rfind(c.depth_line, 0), 0u)
                << control_text(dialog, IDC_OUTLOOK_DEPTH);
            EXPECT_EQ(control_text(dialog, IDC_OUTLOOK_REFILL),
                      "Refill on " + iso_date(expected.refill_day) + ": about " +
                          water_in_both(expected.refill_cm, 2, c.units));
            click_button(dialog, ID_OK);
        });
        EXPECT_TRUE(shown_boxes().empty());
    }
    ASSERT_EQ(soil_water.size(), 2u);
    EXPECT_EQ(soil_water[0], soil_water[1]);
    // The sentences in metric give the refill in mm first.
    EXPECT_NE(outlook_sentence(expected, Units::METRIC).find(" mm ("), std::string::npos);
    EXPECT_NE(season_so_far_text(expected, Units::METRIC).find(" mm rain"), std::string::npos);
}

TEST_F(ScreensInUnits, EditDayTakesMetricAndStoresTheFilesPrecision) {
    ShownUnits metric(Units::METRIC);
    const std::intptr_t result = edit(JUNE_3, [](HWND dialog) {
        type_text(dialog, IDC_EDIT_TMIN, "20.3"); // 68.54 F: kept as 69 F, shown 20.6
        type_text(dialog, IDC_EDIT_TMAX, "21.1"); // 69.98 F: 70 F, shown 21.1
        type_text(dialog, IDC_EDIT_RAIN, "12.7"); // 0.504 in: 0.50 in, shown 12.6
        type_text(dialog, IDC_EDIT_IRR, "0.38");  // 0.015 in: 0.02 in, shown 0.5
        click_button(dialog, ID_OK);
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(edit_day.tmin, 69.0f);
    EXPECT_EQ(edit_day.tmax, 70.0f);
    EXPECT_EQ(edit_day.rain, 0.5f);
    EXPECT_EQ(edit_day.irr, 0.02f);
    // One box before the dialog closes, for the values that show back otherwise.
    ASSERT_EQ(recorded_message_boxes().size(), 1u);
    EXPECT_EQ(recorded_message_boxes()[0].caption, "Edit Daily Weather");
    EXPECT_EQ(recorded_message_boxes()[0].text,
              format_text(msg::STORED_AS, "Minimum Temperature", "20.3", "C", "20.6 C", "69 F") +
                  format_text(msg::STORED_AS, "Irrigation", "0.38", "mm", "0.5 mm", "0.02 in"));

    // Reopened: the stored values converted back, which OK keeps as they are.
    clear_recorded_message_boxes();
    const EditDay stored = edit_day;
    edit(stored, [](HWND dialog) {
        EXPECT_EQ(control_text(dialog, IDC_EDIT_TMIN), "20.6");
        EXPECT_EQ(control_text(dialog, IDC_EDIT_TMAX), "21.1");
        EXPECT_EQ(control_text(dialog, IDC_EDIT_RAIN), " 12.6");
        EXPECT_EQ(control_text(dialog, IDC_EDIT_IRR), "  0.5");
        click_button(dialog, ID_OK);
    });
    EXPECT_EQ(edit_day.tmin, stored.tmin);
    EXPECT_EQ(edit_day.tmax, stored.tmax);
    EXPECT_EQ(edit_day.rain, stored.rain);
    EXPECT_EQ(edit_day.irr, stored.irr);
    EXPECT_TRUE(shown_boxes().empty());
}

// The same checks in metric as in US units: a field without a number keeps
// the day's value, and so does one whose value no season can hold.
TEST_F(ScreensInUnits, EditDayLimitsInMetric) {
    ShownUnits metric(Units::METRIC);
    const struct {
        const char* typed;
        float tmin; // deg F kept
    } cases[] = {
        {"abc", 50.0f}, {"", 50.0f},      {"2e38", 50.0f}, {"-2e38", 50.0f},
        {"-40", -40.0f}, {"-17.8", 0.0f}, {"12abc", 54.0f}, // 53.6 F
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        clear_recorded_message_boxes();
        edit(JUNE_3, [&](HWND dialog) {
            type_text(dialog, IDC_EDIT_TMIN, c.typed);
            click_button(dialog, ID_OK);
        });
        EXPECT_EQ(edit_day.tmin, c.tmin);
        EXPECT_FALSE(c.tmin == 0.0f && std::signbit(edit_day.tmin)) << "never -0";
    }
    // Negative rain is taken as typed, as in US units.
    edit(JUNE_3, [](HWND dialog) {
        type_text(dialog, IDC_EDIT_RAIN, "-25.2");
        click_button(dialog, ID_OK);
    });
    EXPECT_EQ(edit_day.rain, -1.0f);
}

TEST_F(ScreensInUnits, SettingsTakeCentimetresAndKeepThem) {
    ShownUnits metric(Units::METRIC);
    EXPECT_EQ(settings([](HWND dialog) {
                  type_text(dialog, IDC_IRRIGATION_DEPTH, "101.6");
                  type_text(dialog, IDC_PLANTING_DEPTH, "5.123"); // a hundredth of a cm kept
                  type_text(dialog, IDC_ROW_SPACING, "76");
                  click_button(dialog, ID_OK);
              }),
              1);
    EXPECT_EQ(record().IRDEP, 101.6f);
    EXPECT_EQ(record().PLDEP, 5.12f);
    EXPECT_EQ(record().ROWSP, 76.0f);
    EXPECT_TRUE(shown_boxes().empty()) << "5.12 shows within its last digit of 5.123";
    settings([](HWND dialog) {
        EXPECT_EQ(control_text(dialog, IDC_IRRIGATION_DEPTH), "101.60");
        EXPECT_EQ(control_text(dialog, IDC_PLANTING_DEPTH), "5.12");
        EXPECT_EQ(control_text(dialog, IDC_ROW_SPACING), "76.00");
        click_button(dialog, ID_CANCEL);
    });
    // A depth typed finer than the file keeps is within the shown hundredth
    // of it, so it is never told.
    clear_recorded_message_boxes();
    settings([](HWND dialog) {
        type_text(dialog, IDC_PLANTING_DEPTH, "5.1294");
        click_button(dialog, ID_OK);
    });
    EXPECT_EQ(record().PLDEP, 5.13f);
    EXPECT_TRUE(shown_boxes().empty());
}

// Each field's limits in metric: the same checks and messages, the percents
// as they are, the depths in cm.
TEST_F(ScreensInUnits, SettingsLimitsInMetric) {
    ShownUnits metric(Units::METRIC);
    struct Case {
        int field;
        const char* typed;
        std::string message; // "" when Ok closes
    };
    const Case cases[] = {
        {IDC_TRIGGER, "0", ""},
        {IDC_TRIGGER, "100", ""},
        {IDC_TRIGGER, "-0.5", msg::TRIGGER_RANGE},
        {IDC_TRIGGER, "100.5", msg::TRIGGER_RANGE},
        {IDC_SOIL_MOISTURE, "100.5", msg::SOIL_MOISTURE_RANGE},
        {IDC_IRRIGATION_DEPTH, "cm", msg::INVALID_IRRIGATION_DEPTH},
        {IDC_PLANTING_DEPTH, "", msg::INVALID_PLANTING_DEPTH},
        {IDC_ROW_SPACING, "x", msg::INVALID_ROW_SPACE},
        {IDC_IRRIGATION_DEPTH, "0", ""}, // no range test: the outlook says why it cannot run
        {IDC_IRRIGATION_DEPTH, "3e38", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        clear_recorded_message_boxes();
        const std::intptr_t result = settings([&](HWND dialog) {
            type_text(dialog, c.field, c.typed);
            click_button(dialog, ID_OK);
            if (IsWindowVisible(dialog)) click_button(dialog, ID_CANCEL);
        });
        EXPECT_EQ(result, c.message.empty() ? 1 : 0);
        if (c.message.empty())
            EXPECT_TRUE(shown_boxes().empty());
        else
            EXPECT_EQ(shown_boxes(), std::vector<std::string>{c.message});
    }
}

// In US units a depth is inches times 2.52 as always; one beyond a float's
// range is refused rather than stored as infinity.
TEST_F(ScreensInUnits, SettingsInUsUnitsAsAlways) {
    settings([](HWND dialog) {
        type_text(dialog, IDC_IRRIGATION_DEPTH, "40");
        type_text(dialog, IDC_PLANTING_DEPTH, "2.123");
        click_button(dialog, ID_OK);
    });
    EXPECT_EQ(record().IRDEP, 100.8f);
    EXPECT_EQ(record().PLDEP, static_cast<float>(2.123f * 2.52));
    EXPECT_TRUE(shown_boxes().empty());
    settings([](HWND dialog) {
        type_text(dialog, IDC_IRRIGATION_DEPTH, "3e38");
        click_button(dialog, ID_OK);
        click_button(dialog, ID_CANCEL);
    });
    EXPECT_EQ(shown_boxes(), std::vector<std::string>{msg::INVALID_IRRIGATION_DEPTH});
    EXPECT_EQ(record().IRDEP, 100.8f);
}

} // namespace
