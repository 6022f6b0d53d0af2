// The Edit Daily Weather dialog driven through its real controls, offscreen,
// opened over a dialog of the main window as the Water Balance dialog opens
// it: what it shows of edit_day, how OK reads the fields and the cover
// buttons, the user-solar rule, Default Values and Cancel.
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "resources/ids.h"
#include "screens/dialogs.h"
#include "screens/prediction.h"
#include "season/messages.h"
#include "tests/screens_dialog_support.h"

namespace {

using namespace screens_test;

constexpr int COVER_IDS[] = {IDC_COVER_SUNNY,  IDC_COVER_MOSTLY_SUNNY, IDC_COVER_MOSTLY_CLOUDY,
                             IDC_COVER_CLOUDY, IDC_COVER_VERY_CLOUDY,  IDC_COVER_USER_SOLAR};

std::vector<int> checked_covers(HWND dialog) {
    std::vector<int> checked;
    for (int id : COVER_IDS)
        if (IsDlgButtonChecked(dialog, id) == BST_CHECKED) checked.push_back(id);
    return checked;
}

void expect_same_day(const EditDay& have, const EditDay& want) {
    EXPECT_EQ(have.month, want.month);
    EXPECT_EQ(have.day, want.day);
    EXPECT_EQ(have.year, want.year);
    EXPECT_EQ(have.rain, want.rain);
    EXPECT_EQ(have.irr, want.irr);
    EXPECT_EQ(have.tmin, want.tmin);
    EXPECT_EQ(have.tmax, want.tmax);
    EXPECT_EQ(have.user_solar, want.user_solar);
    EXPECT_EQ(have.cover, want.cover);
}

// 3 June 2025 (day 154) with data and a solar value.
constexpr EditDay OBSERVED = {6, 3, 25, 0.5f, 0.25f, 50.0f, 80.0f, 7.5f, 'S'};
constexpr int OBSERVED_DAY_OF_YEAR = 154;

class EditDailyWeather : public DialogTest {
  protected:
    void SetUp() override {
        DialogTest::SetUp();
        fix_today(125, 4, 10);
    }

    // Fills edit_day, opens Edit Day over a dialog of the main window, runs
    // `act` in it (which must end it) and returns its result.
    std::intptr_t open(const EditDay& day, const std::function<void(HWND)>& act) {
        attach(season);
        edit_day = day;
        clear_recorded_message_boxes();
        return run_edit_day(act);
    }

    StartupFolder folder;
    Season season;
};

TEST_F(EditDailyWeather, OpeningShowsTheDay) {
    struct Case {
        const char* name;
        EditDay day;
        const char *date, *tmin, *tmax, *rain, *irr, *solar;
        std::vector<int> checked;
    };
    const Case cases[] = {
        {"mostly sunny, no solar",
         {6, 3, 25, 0.0f, 1.25f, 41.0f, 78.0f, MISSING, 'P'},
         "Date: 6/3/25",
         " 41",
         " 78",
         " 0.00",
         " 1.25",
         "",
         {IDC_COVER_MOSTLY_SUNNY}},
        {"year 0, solar given",
         {12, 31, 0, 2.5f, 0.0f, -5.0f, 104.6f, 18.25f, 'S'},
         "Date: 12/31/00",
         " -5",
         "105",
         " 2.50",
         " 0.00",
         "18.25",
         {IDC_COVER_SUNNY}},
        {"very cloudy",
         {1, 9, 7, 0.0f, 0.0f, 30.0f, 40.0f, MISSING, 'V'},
         "Date: 1/9/07",
         " 30",
         " 40",
         " 0.00",
         " 0.00",
         "",
         {IDC_COVER_VERY_CLOUDY}},
        {"no cover",
         {1, 9, 7, 0.0f, 0.0f, 30.0f, 40.0f, MISSING, 'U'},
         "Date: 1/9/07",
         " 30",
         " 40",
         " 0.00",
         " 0.00",
         "",
         {}},
        {"user solar: only the hidden button",
         {1, 9, 7, 0.0f, 0.0f, 30.0f, 40.0f, 9.5f, 'I'},
         "Date: 1/9/07",
         " 30",
         " 40",
         " 0.00",
         " 0.00",
         " 9.50",
         {IDC_COVER_USER_SOLAR}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::intptr_t result = open(c.day, [&](HWND d) {
            EXPECT_EQ(control_text(d, IDC_EDIT_DATE), c.date);
            EXPECT_EQ(control_text(d, IDC_EDIT_TMIN), c.tmin);
            EXPECT_EQ(control_text(d, IDC_EDIT_TMAX), c.tmax);
            EXPECT_EQ(control_text(d, IDC_EDIT_RAIN), c.rain);
            EXPECT_EQ(control_text(d, IDC_EDIT_IRR), c.irr);
            EXPECT_EQ(control_text(d, IDC_EDIT_SOLAR), c.solar);
            EXPECT_EQ(checked_covers(d), c.checked);
            EXPECT_FALSE(control_visible(d, IDC_EDIT_SOLAR));
            EXPECT_FALSE(control_visible(d, IDC_COVER_USER_SOLAR));
            EXPECT_TRUE(control_visible(d, IDC_COVER_SUNNY));
            click_button(d, ID_CANCEL);
        });
        EXPECT_EQ(result, 0);
    }
}

// Each field reads like scanf "%f": the number at its start; a text that does
// not start with one keeps the day's value (the solar field falls back to none).
TEST_F(EditDailyWeather, OkReadsTheFields) {
    struct Case {
        const char* name;
        int field; // 0: nothing typed
        const char* text;
        float EditDay::*value;
        float expected;
    };
    const Case cases[] = {
        {"rain letters keep the rain", IDC_EDIT_RAIN, "abc", &EditDay::rain, 0.5f},
        {"empty rain keeps the rain", IDC_EDIT_RAIN, "", &EditDay::rain, 0.5f},
        {"rain 0.3x", IDC_EDIT_RAIN, "0.3x", &EditDay::rain, 0.3f},
        {"negative rain as typed", IDC_EDIT_RAIN, "-1", &EditDay::rain, -1.0f},
        {"irrigation letters keep it", IDC_EDIT_IRR, "x1", &EditDay::irr, 0.25f},
        {"irrigation", IDC_EDIT_IRR, "1.5", &EditDay::irr, 1.5f},
        {"minimum after blanks", IDC_EDIT_TMIN, "  28", &EditDay::tmin, 28.0f},
        {"maximum with decimals", IDC_EDIT_TMAX, "99.5", &EditDay::tmax, 99.5f},
        {"maximum not a number", IDC_EDIT_TMAX, "inf", &EditDay::tmax, 80.0f},
        {"solar typed", IDC_EDIT_SOLAR, "12.345", &EditDay::user_solar, 12.345f},
        {"solar letters: none", IDC_EDIT_SOLAR, "none", &EditDay::user_solar, MISSING},
        {"solar emptied: none", IDC_EDIT_SOLAR, "", &EditDay::user_solar, MISSING},
        {"solar kept", 0, "", &EditDay::user_solar, 7.5f},
        {"temperatures kept", 0, "", &EditDay::tmin, 50.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::intptr_t result = open(OBSERVED, [&](HWND d) {
            if (c.field) type_text(d, c.field, c.text);
            click_button(d, ID_OK);
        });
        EXPECT_EQ(result, 1);
        EXPECT_NEAR(edit_day.*c.value, c.expected, TOLERANCE);
    }
}

// The solar value passes the dialog as "%5.2f" text: OK rounds it to two decimals.
TEST_F(EditDailyWeather, SolarValueIsRoundedToTwoDecimals) {
    EditDay day = OBSERVED;
    day.user_solar = 12.3456f;
    day.cover = 'I';
    EXPECT_EQ(open(day, [](HWND d) { click_button(d, ID_OK); }), 1);
    EXPECT_NEAR(edit_day.user_solar, 12.35f, TOLERANCE);
    EXPECT_EQ(edit_day.cover, 'I');
}

// The cover is that of the first checked button, 'U' when none is.
TEST_F(EditDailyWeather, OkTakesTheCheckedCover) {
    struct Case {
        const char* name;
        char opened_with;
        int click; // 0: none
        char cover;
    };
    const Case cases[] = {
        {"sunny to cloudy", 'S', IDC_COVER_CLOUDY, 'C'},
        {"to mostly sunny", 'S', IDC_COVER_MOSTLY_SUNNY, 'P'},
        {"to very cloudy", 'L', IDC_COVER_VERY_CLOUDY, 'V'},
        {"kept", 'L', 0, 'L'},
        {"none stays none", 'U', 0, 'U'},
        {"an unknown code becomes none", 'X', 0, 'U'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditDay day = OBSERVED;
        day.cover = c.opened_with;
        const std::intptr_t result = open(day, [&](HWND d) {
            if (c.click) click_button(d, c.click);
            EXPECT_LE(checked_covers(d).size(), 1u);
            click_button(d, ID_OK);
        });
        EXPECT_EQ(result, 1);
        EXPECT_EQ(edit_day.cover, c.cover);
    }
}

// Cover 'I' without a solar value is refused until a visible cover is checked.
TEST_F(EditDailyWeather, UserSolarCoverNeedsASolarValue) {
    EditDay day = OBSERVED;
    day.cover = 'I';
    day.user_solar = MISSING;
    const std::intptr_t result = open(day, [](HWND d) {
        type_text(d, IDC_EDIT_RAIN, "0.75");
        click_button(d, ID_OK);
        EXPECT_EQ(shown_boxes(), std::vector<std::string>{msg::NO_USER_SOLAR});
        EXPECT_TRUE(IsWindowVisible(d));
        // What OK read stays in the day even though it was refused.
        EXPECT_FLOAT_EQ(edit_day.rain, 0.75f);
        click_button(d, IDC_COVER_MOSTLY_CLOUDY);
        EXPECT_EQ(checked_covers(d), std::vector<int>{IDC_COVER_MOSTLY_CLOUDY});
        click_button(d, ID_OK);
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(shown_boxes().size(), 1u);
    EXPECT_EQ(edit_day.cover, 'L');
    EXPECT_EQ(edit_day.user_solar, MISSING);
}

// Default Values shows the day as a day without data: the normals of its day
// of year, no water, no solar value, the predicted cover; OK then takes them.
TEST_F(EditDailyWeather, DefaultValuesThenOk) {
    struct Case {
        char predicted;
        int checked;
    };
    const Case cases[] = {
        {'S', IDC_COVER_SUNNY}, {'L', IDC_COVER_MOSTLY_CLOUDY}, {'C', IDC_COVER_CLOUDY}};
    season.record.daily->NTMIN[OBSERVED_DAY_OF_YEAR] = 33.0f;
    season.record.daily->NTMAX[OBSERVED_DAY_OF_YEAR] = 61.0f;
    EditDay day = OBSERVED;
    day.user_solar = 12.0f;
    day.cover = 'V';
    for (const Case& c : cases) {
        SCOPED_TRACE(c.predicted);
        predicted_cover = c.predicted;
        const std::intptr_t result = open(day, [&](HWND d) {
            type_text(d, IDC_EDIT_TMIN, "45");
            click_button(d, IDC_DEFAULT_VALUES);
            EXPECT_EQ(control_text(d, IDC_EDIT_TMIN), " 33");
            EXPECT_EQ(control_text(d, IDC_EDIT_TMAX), " 61");
            EXPECT_EQ(control_text(d, IDC_EDIT_RAIN), " 0.00");
            EXPECT_EQ(control_text(d, IDC_EDIT_IRR), " 0.00");
            EXPECT_EQ(control_text(d, IDC_EDIT_SOLAR), "");
            EXPECT_EQ(checked_covers(d), std::vector<int>{c.checked});
            // Nothing changes until OK.
            expect_same_day(edit_day, day);
            click_button(d, ID_OK);
        });
        EXPECT_EQ(result, 1);
        EXPECT_EQ(edit_day.tmin, 33.0f);
        EXPECT_EQ(edit_day.tmax, 61.0f);
        EXPECT_EQ(edit_day.rain, 0.0f);
        EXPECT_EQ(edit_day.irr, 0.0f);
        EXPECT_EQ(edit_day.user_solar, MISSING);
        EXPECT_EQ(edit_day.cover, c.predicted);
    }
    predicted_cover = 'L';
}

// 31 December of a leap year shows day 365's normals, not the missing marker.
TEST_F(EditDailyWeather, DefaultValuesOfTheLeapDay) {
    const DailyBlock* d = season.record.daily;
    ASSERT_GT(d->NTMIN[365], MISSING);
    char tmin[8], tmax[8];
    std::snprintf(tmin, sizeof tmin, "%3.0f", d->NTMIN[365]);
    std::snprintf(tmax, sizeof tmax, "%3.0f", d->NTMAX[365]);
    fix_today(125, 11, 31);
    EditDay day = OBSERVED;
    day.month = 12;
    day.day = 31;
    day.year = 24;
    const std::intptr_t result = open(day, [&](HWND dialog) {
        click_button(dialog, IDC_DEFAULT_VALUES);
        EXPECT_EQ(control_text(dialog, IDC_EDIT_TMIN), tmin);
        EXPECT_EQ(control_text(dialog, IDC_EDIT_TMAX), tmax);
        click_button(dialog, ID_CANCEL);
    });
    EXPECT_EQ(result, 0);
}

// A day that is no day of the year has no normals to show: its temperature
// fields keep what they hold.
TEST_F(EditDailyWeather, DefaultValuesOfADayOutsideTheYear) {
    EditDay day = OBSERVED;
    day.month = 0;
    day.day = 0;
    const std::intptr_t result = open(day, [](HWND d) {
        click_button(d, IDC_DEFAULT_VALUES);
        EXPECT_EQ(control_text(d, IDC_EDIT_TMIN), " 50");
        EXPECT_EQ(control_text(d, IDC_EDIT_TMAX), " 80");
        EXPECT_EQ(control_text(d, IDC_EDIT_RAIN), " 0.00");
        click_button(d, ID_CANCEL);
    });
    EXPECT_EQ(result, 0);
}

// Cancel, Esc and the close box end with 0 and leave edit_day as it was,
// whatever was typed or pressed.
TEST_F(EditDailyWeather, CancelKeepsTheDay) {
    struct Case {
        const char* name;
        std::function<void(HWND)> leave;
    };
    const Case cases[] = {
        {"Cancel", [](HWND d) { click_button(d, ID_CANCEL); }},
        {"Esc", [](HWND d) { press_escape(d); }},
        {"close box", [](HWND d) { close_window(d); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::intptr_t result = open(OBSERVED, [&](HWND d) {
            type_text(d, IDC_EDIT_RAIN, "3");
            click_button(d, IDC_COVER_CLOUDY);
            click_button(d, IDC_DEFAULT_VALUES);
            c.leave(d);
        });
        EXPECT_EQ(result, 0);
        expect_same_day(edit_day, OBSERVED);
    }
}

} // namespace
