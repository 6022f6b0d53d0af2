// The Management Settings dialog driven through its real controls, offscreen:
// what it shows, every check of Ok and their one combined box, what Ok
// stores, the station and soil selections, missing data files, seasons of
// other years, and Cancel.
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "resources/ids.h"
#include "screens/dialogs.h"
#include "season/messages.h"
#include "tests/screens_dialog_support.h"

namespace {

using namespace screens_test;

// Passes zero for both message parameters, so it suits plain queries such as LB_GETCOUNT,
// LB_GETTOPINDEX or CB_GETCURSEL. It serves list boxes and combo boxes alike; a query for the
// selection gives -1 when nothing is selected.
LRESULT list_message(HWND dialog, int id, UINT message) {
    return SendDlgItemMessage(dialog, id, message, 0, 0);
}

// Reads the entries in list order, so tests can compare texts and positions together. An empty
// combo box gives an empty vector, and so does a failed count, because CB_ERR is negative and the
// loop does not run.
std::vector<std::string> combo_entries(HWND dialog, int id) {
    std::vector<std::string> entries;
    const int count = static_cast<int>(list_message(dialog, id, CB_GETCOUNT));
    for (int i = 0; i < count; ++i) entries.push_back(item_text(dialog, id, i));
    return entries;
}

// The valid entries every case starts from.
struct Entries {
    // The texts are in the units the dialog shows in US mode: percent for trigger and moisture,
    // inches for the depths. Cases override single members with designated initializers, which C++
    // requires in the order of declaration here.
    const char* trigger = "50";
    const char* irrigation = "40";
    const char* moisture = "85";
    const char* planting = "2";
    const char* row = "17";
    int month = 4; // May
    // The day counts from 1, as a date does, while month above is a position in the list and
    // counts from 0.
    int day = 10;
};

// Leaves the year, soil and station as the dialog selected them on opening. A day such as 30 can
// be chosen with February because the day list holds 31 entries whatever the month; the date is
// judged only at Ok.
void enter(HWND dialog, const Entries& in) {
    type_text(dialog, IDC_TRIGGER, in.trigger);
    type_text(dialog, IDC_IRRIGATION_DEPTH, in.irrigation);
    type_text(dialog, IDC_SOIL_MOISTURE, in.moisture);
    type_text(dialog, IDC_PLANTING_DEPTH, in.planting);
    type_text(dialog, IDC_ROW_SPACING, in.row);
    choose_combo_item(dialog, IDC_PLANT_MONTH, in.month);
    // The day list starts with "1" at position 0, so the 10th is entry 9.
    choose_combo_item(dialog, IDC_PLANT_DAY, in.day - 1);
}

// Sorted list positions of the fixture files.
constexpr int SOIL_LOAMY_SAND = 0;  // IB00000002
constexpr int SOIL_MEDIUM_LOAM = 1; // IB00000005, the default soil
constexpr int SOIL_BROKEN = 2;      // ZZBROKEN01: listed, cannot be loaded
constexpr int STATION_BROKEN = 0;   // "Broken Site": six numbers on its line
constexpr int STATION_CEDAR = 1;
// Broken Site and Cedar Hollow sort before the numbered stations, so Station 01 sits at position 2
// and Station 07 at 8.
constexpr int station_index(int n) {
    return 1 + n;
} // "Station nn"

class Settings : public DialogTest {
  protected:
    void SetUp() override {
        DialogTest::SetUp();
        // Pins the clock, since the year list is built from today's year: with 2025 the tests can
        // expect "25" and "26". The year counts from 1900 and the month from 0.
        fix_today(125, 4, 10); // 10 May 2025
    }

    // Runs one dialog on the season from opening to close and returns its result: 1 when Ok is
    // accepted, 0 when the dialog is cancelled. The callback has to end the dialog itself, so a
    // test that expects Ok to be refused must cancel afterwards.
    std::intptr_t open(Season& season, const std::function<void(HWND)>& act) {
        attach(season);
        // Cleared before the dialog is created, so boxes shown while it opens are still counted;
        // the missing-file test relies on that.
        clear_recorded_message_boxes();
        return run_dialog("ManSetDlg", MANSETDLGPROC, main_window, act);
    }
};

TEST_F(Settings, OpeningShowsTheSeason) {
    StartupFolder folder;
    Season season;
    const std::intptr_t result = open(season, [](HWND d) {
        EXPECT_EQ(list_message(d, IDC_SOIL_LIST, LB_GETCOUNT), 3);
        EXPECT_EQ(item_text(d, IDC_SOIL_LIST, SOIL_MEDIUM_LOAM), "IB00000005   Medium loam");
        EXPECT_EQ(list_message(d, IDC_SOIL_LIST, LB_GETCURSEL), SOIL_MEDIUM_LOAM);
        // Broken Site, Cedar Hollow and 30 numbered stations.
        EXPECT_EQ(list_message(d, IDC_STATION_LIST, LB_GETCOUNT), 32);
        EXPECT_EQ(item_text(d, IDC_STATION_LIST, STATION_CEDAR), "Cedar Hollow");
        EXPECT_EQ(list_message(d, IDC_STATION_LIST, LB_GETCURSEL), STATION_CEDAR);

        const std::vector<std::string> months = combo_entries(d, IDC_PLANT_MONTH);
        // Stops here on a wrong count, because the lines below index into the vector.
        ASSERT_EQ(months.size(), 12u);
        // Compared letter for letter; the invalid-date message uses the same spelling.
        EXPECT_EQ(months[1], "Febuary");
        EXPECT_EQ(months[11], "December");
        const std::vector<std::string> days = combo_entries(d, IDC_PLANT_DAY);
        ASSERT_EQ(days.size(), 31u);
        EXPECT_EQ(days.front(), "1");
        EXPECT_EQ(days.back(), "31");
        // With a season of the current year the list holds just this year and the next, in two
        // digits.
        EXPECT_EQ(combo_entries(d, IDC_PLANT_YEAR), (std::vector<std::string>{"25", "26"}));
        // Positions, not dates: entry 4 is May, entry 9 is the 10th and entry 0 is year 25.
        EXPECT_EQ(list_message(d, IDC_PLANT_MONTH, CB_GETCURSEL), 4);
        EXPECT_EQ(list_message(d, IDC_PLANT_DAY, CB_GETCURSEL), 9);
        EXPECT_EQ(list_message(d, IDC_PLANT_YEAR, CB_GETCURSEL), 0);

        // Hidden but still live: the field is filled on opening, and Ok checks and stores its
        // text, as the tests below show.
        EXPECT_FALSE(control_visible(d, IDC_ROW_SPACING));
        EXPECT_FALSE(control_visible(d, IDC_WEATHER_FILE));
        EXPECT_TRUE(control_visible(d, IDC_TRIGGER));
        EXPECT_EQ(window_caption(d), "Management Settings");
        click_button(d, ID_CANCEL);
    });
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(shown_boxes().empty());
}

// Depths show in inches of 2.52 cm, fractions in percent.
TEST_F(Settings, FieldsShowInchesAndPercent) {
    // Each case changes one value of the record before the dialog opens, then reads the one field
    // that shows it.
    struct Case {
        const char* name;
        std::function<void(SeasonRecord&)> set;
        int field;
        const char* shown;
    };
    // A depth is divided by 2.52, so 100.8 cm shows as 40.00, and a fraction is multiplied by 100.
    // Soil moisture is padded to five characters, so 0.05 gives " 5.00" with a leading blank,
    // while the same trigger value gives "5.00" without one.
    const Case cases[] = {
        {"planting depth 5.04 cm", [](SeasonRecord& s) { s.PLDEP = 5.04f; }, IDC_PLANTING_DEPTH,
         "2.00"},
        {"irrigation depth 100.8 cm", [](SeasonRecord& s) { s.IRDEP = 100.8f; },
         IDC_IRRIGATION_DEPTH, "40.00"},
        {"row spacing 2.52 cm", [](SeasonRecord& s) { s.ROWSP = 2.52f; }, IDC_ROW_SPACING, "1.00"},
        {"trigger 0.5", [](SeasonRecord& s) { s.TRGGR = 0.5f; }, IDC_TRIGGER, "50.00"},
        {"trigger 0.05", [](SeasonRecord& s) { s.TRGGR = 0.05f; }, IDC_TRIGGER, "5.00"},
        {"soil moisture 0.05, five wide", [](SeasonRecord& s) { s.soil.SWF = 0.05f; },
         IDC_SOIL_MOISTURE, " 5.00"},
    };
    StartupFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh season for each case, so the value set by one does not carry over into the next.
        Season season;
        c.set(season.record);
        open(season, [&](HWND d) {
            EXPECT_EQ(control_text(d, c.field), c.shown);
            click_button(d, ID_CANCEL);
        });
    }
}

// Every problem found goes into one box, in the order date, trigger,
// irrigation depth, soil moisture, planting depth, row spacing; the dialog
// stays open and nothing is stored.
TEST_F(Settings, OkReportsEveryProblemInOneBox) {
    // The box text is the whole expected message, so a case with several errors must join them in
    // the order the dialog reports them.
    struct Case {
        const char* name;
        Entries in;
        std::string box;
    };
    // 28 days because the season's year stays selected, and 2025 is not a leap year.
    const std::string february = "Invalid Date: Febuary only has 28 days.\n";
    // A number outside 0 to 100 and a text that is no number get different messages. "nan" belongs
    // with the second: C parsers accept it as a number, yet it compares false with both bounds, so
    // a range test alone would let it through. In the last case moisture is the readable entry,
    // 101, and so gives the range message between the invalid ones.
    const Case cases[] = {
        {"trigger below 0", {.trigger = "-0.5"}, msg::TRIGGER_RANGE},
        {"trigger above 100", {.trigger = "100.5"}, msg::TRIGGER_RANGE},
        {"trigger empty", {.trigger = ""}, msg::INVALID_TRIGGER},
        {"trigger letters", {.trigger = "half"}, msg::INVALID_TRIGGER},
        {"trigger not a number", {.trigger = "nan"}, msg::INVALID_TRIGGER},
        {"moisture below 0", {.moisture = "-0.5"}, msg::SOIL_MOISTURE_RANGE},
        {"moisture above 100", {.moisture = "100.5"}, msg::SOIL_MOISTURE_RANGE},
        {"moisture empty", {.moisture = ""}, msg::INVALID_SOIL_MOISTURE},
        {"irrigation depth letters", {.irrigation = "deep"}, msg::INVALID_IRRIGATION_DEPTH},
        {"planting depth blank", {.planting = " "}, msg::INVALID_PLANTING_DEPTH},
        {"row spacing letters", {.row = "wide"}, msg::INVALID_ROW_SPACE},
        {"February 30", {.month = 1, .day = 30}, february},
        {"April 31", {.month = 3, .day = 31}, "Invalid Date: April only has 30 days.\n"},
        {"all at once",
         {.trigger = "x",
          .irrigation = "",
          .moisture = "101",
          .planting = "?",
          .row = "",
          .month = 1,
          .day = 30},
         february + msg::INVALID_TRIGGER + msg::INVALID_IRRIGATION_DEPTH +
             msg::SOIL_MOISTURE_RANGE + msg::INVALID_PLANTING_DEPTH + msg::INVALID_ROW_SPACE},
    };
    StartupFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Season season;
        // Taken before the dialog runs, to compare with the date left after a refused Ok.
        const int32_t planted = season.record.PDATE;
        const std::intptr_t result = open(season, [&](HWND d) {
            enter(d, c.in);
            click_button(d, ID_OK);
            // Comparing with a vector of one string checks the count as well as the text: a
            // separate box for each problem would fail.
            EXPECT_EQ(shown_boxes(), std::vector<std::string>{c.box});
            EXPECT_TRUE(IsWindowVisible(d));
            // The refused Ok left the dialog running, so it has to be ended here.
            click_button(d, ID_CANCEL);
        });
        EXPECT_EQ(result, 0);
        EXPECT_EQ(season.record.PDATE, planted);
        EXPECT_FLOAT_EQ(season.record.TRGGR, 0.5f);
        // An accepted Ok sets this to 1, so 0 shows that the refusal came before anything was
        // opened.
        EXPECT_EQ(season.record.season_open, 0);
    }
}

// The bounds are accepted, and a number followed by letters reads as the number.
TEST_F(Settings, OkAcceptsBoundsAndLeadingNumbers) {
    // The stored function picks the member of the record that the typed field should end up in, so
    // one loop can check different fields.
    struct Case {
        const char* name;
        int field;
        const char* text;
        std::function<float(const SeasonRecord&)> stored;
        float expected;
    };
    auto trigger = [](const SeasonRecord& s) { return s.TRGGR; };
    auto moisture = [](const SeasonRecord& s) { return s.soil.SWF; };
    auto irrigation = [](const SeasonRecord& s) { return s.IRDEP; };
    // Both ends of the percent range are valid and are stored as the fractions 0 and 1. For
    // "12abc" the reading stops at the first letter, giving 12 inches, or 30.24 cm.
    const Case cases[] = {
        {"trigger 0", IDC_TRIGGER, "0", trigger, 0.0f},
        {"trigger 100", IDC_TRIGGER, "100", trigger, 1.0f},
        {"moisture 0", IDC_SOIL_MOISTURE, "0", moisture, 0.0f},
        {"moisture 100", IDC_SOIL_MOISTURE, "100", moisture, 1.0f},
        {"12abc inches", IDC_IRRIGATION_DEPTH, "12abc", irrigation, 12.0f * 2.52f},
        {"leading blanks", IDC_IRRIGATION_DEPTH, "   5", irrigation, 5.0f * 2.52f},
    };
    StartupFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Season season;
        const std::intptr_t result = open(season, [&](HWND d) {
            // Only this field is typed; the others keep the valid values shown on opening, so they
            // cannot cause a refusal.
            type_text(d, c.field, c.text);
            click_button(d, ID_OK);
        });
        EXPECT_EQ(result, 1);
        EXPECT_TRUE(shown_boxes().empty());
        // The depths are around 10 to 30 cm, where float rounding is larger than for a fraction,
        // hence the wider tolerance.
        EXPECT_NEAR(c.stored(season.record), c.expected, TOLERANCE * 100);
    }
}

TEST_F(Settings, OkStoresTheEntriesAndLoadsSoilAndStation) {
    StartupFolder folder;
    Season season;
    // Zeroed first so that the final check proves Ok itself marks the season as changed.
    season.record.changed = 0;
    const std::intptr_t result = open(season, [](HWND d) {
        // Soil, station and date are each moved away from what opening selects, so a value left
        // over from the old season cannot pass for a stored one.
        click_list_item(d, IDC_SOIL_LIST, SOIL_LOAMY_SAND);
        click_list_item(d, IDC_STATION_LIST, station_index(7));
        choose_combo_item(d, IDC_PLANT_MONTH, 6); // July
        choose_combo_item(d, IDC_PLANT_DAY, 3);   // the 4th
        choose_combo_item(d, IDC_PLANT_YEAR, 1);  // 26
        type_text(d, IDC_IRRIGATION_DEPTH, "40");
        type_text(d, IDC_PLANTING_DEPTH, "1");
        type_text(d, IDC_ROW_SPACING, "10");
        type_text(d, IDC_TRIGGER, "75");
        type_text(d, IDC_SOIL_MOISTURE, "60");
        click_button(d, ID_OK);
    });
    // Everything below reads what an accepted Ok stores, so the test ends here if the dialog was
    // cancelled or refused.
    ASSERT_EQ(result, 1);
    EXPECT_TRUE(shown_boxes().empty());
    const SeasonRecord& s = season.record;
    EXPECT_EQ(s.PMONTH, 6);
    EXPECT_EQ(s.PDAY, 4);
    EXPECT_EQ(s.PYEAR, 26);
    // The form is year times 1000 plus day of the year: 26 x 1000 + 181 + 4.
    EXPECT_EQ(s.PDATE, 26185); // 181 days before July, then the 4th
    EXPECT_NEAR(s.IRDEP, 100.8f, TOLERANCE * 100);
    EXPECT_NEAR(s.PLDEP, 2.52f, TOLERANCE);
    EXPECT_NEAR(s.ROWSP, 25.2f, TOLERANCE * 10);
    EXPECT_NEAR(s.TRGGR, 0.75f, TOLERANCE);
    EXPECT_NEAR(s.soil.SWF, 0.6f, TOLERANCE);
    EXPECT_STREQ(s.soil.IDEN, "IB00000002");
    EXPECT_STREQ(s.soil.DESC, "  Loamy sand, well drained");
    // Layers are counted from 1, so the third layer below is the last one; the count is asserted
    // before it is read.
    ASSERT_EQ(s.soil.NLAYR, 3);
    EXPECT_NEAR(s.soil.SLB[3], 120.0f, TOLERANCE);
    // Initial water from the new moisture: 0.060 + (0.145 - 0.060) x 0.6.
    EXPECT_NEAR(s.soil.InitSW[1], 0.111f, TOLERANCE);
    EXPECT_STREQ(s.daily->SITE, "Station 07");
    EXPECT_NEAR(s.daily->LATITUDE, 1870.0f / 60.0f, TOLERANCE * 10);
    EXPECT_EQ(s.season_open, 1);
    EXPECT_EQ(s.changed, 1);
}

// The current station is selected and scrolled into view with up to five
// entries above it.
TEST_F(Settings, StationIsSelectedAndScrolledIntoView) {
    // top is the first visible entry. It is the selected position less five, but not below 0:
    // Station 04 at position 5 gives 0, Station 05 at 6 gives 1, and Station 20 at 21 gives 16.
    struct Case {
        const char* site;
        int selected;
        int top;
    };
    // The last case shows that the whole name must match. A search by prefix would stop at the
    // first numbered station instead of falling back to entry 0.
    const Case cases[] = {
        {"Cedar Hollow", STATION_CEDAR, 0},
        {"Station 03", station_index(3), 0},
        {"Station 04", station_index(4), 0},
        {"Station 05", station_index(5), 1},
        {"Station 20", station_index(20), 16},
        {"Station", 0, 0}, // no entry equals it: the first is selected
    };
    StartupFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.site);
        Season season;
        // Only the name is replaced, which is enough because the dialog finds the station by its
        // name.
        std::strcpy(season.record.daily->SITE, c.site);
        open(season, [&](HWND d) {
            EXPECT_EQ(list_message(d, IDC_STATION_LIST, LB_GETCURSEL), c.selected);
            EXPECT_EQ(list_message(d, IDC_STATION_LIST, LB_GETTOPINDEX), c.top);
            click_button(d, ID_CANCEL);
        });
    }
}

// The soil whose entry begins with the season's identifier, letter case
// ignored; an identifier not in the list leaves the first soil selected.
TEST_F(Settings, SoilOfTheSeasonIsSelected) {
    struct Case {
        const char* iden;
        int selected;
    };
    // Unlike a station, a soil matches by the start of its entry, since the entry goes on with the
    // description after the identifier.
    const Case cases[] = {
        {"IB00000005", SOIL_MEDIUM_LOAM},
        {"IB00000002", SOIL_LOAMY_SAND},
        {"ib00000005", SOIL_MEDIUM_LOAM},
        {"ZZBROKEN01", SOIL_BROKEN},
        {"XX00000000", 0},
    };
    StartupFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.iden);
        Season season;
        std::strcpy(season.record.soil.IDEN, c.iden);
        open(season, [&](HWND d) {
            EXPECT_EQ(list_message(d, IDC_SOIL_LIST, LB_GETCURSEL), c.selected);
            click_button(d, ID_CANCEL);
        });
    }
}

// Without a soil library or a weather file the list stays empty, and Ok
// says what is missing instead of reading an entry that is not there.
TEST_F(Settings, MissingDataFilesAreReportedAtOk) {
    // The two flags say which data files the startup folder gets.
    struct Case {
        const char* name;
        bool soils, stations;
        const char* trigger;
        std::string box;
    };
    // The soil message comes first and the station message last, with the field errors between
    // them. The third case has an error of each sort to fix that order.
    const Case cases[] = {
        {"no soil library", false, true, "50", msg::NO_SOIL_SELECTED},
        {"no weather file", true, false, "50", msg::NO_STATION_SELECTED},
        {"neither, and a bad trigger", false, false, "",
         std::string(msg::NO_SOIL_SELECTED) + msg::INVALID_TRIGGER + msg::NO_STATION_SELECTED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Built inside the loop because each case needs a different set of files, and before the
        // dialog opens because the lists are filled on opening.
        StartupFolder folder(c.soils, c.stations);
        Season season;
        const std::intptr_t result = open(season, [&](HWND d) {
            // Opening told of each missing file once.
            EXPECT_EQ(shown_boxes().size(), (c.soils ? 0u : 1u) + (c.stations ? 0u : 1u));
            // Looks at the list whose file is missing; when both are, at the soil list.
            EXPECT_EQ(list_message(d, c.soils ? IDC_STATION_LIST : IDC_SOIL_LIST, LB_GETCOUNT), 0);
            // Drops the boxes from opening, so the comparison after Ok sees only what Ok reported.
            clear_recorded_message_boxes();
            type_text(d, IDC_TRIGGER, c.trigger);
            click_button(d, ID_OK);
            EXPECT_EQ(shown_boxes(), std::vector<std::string>{c.box});
            EXPECT_TRUE(IsWindowVisible(d));
            click_button(d, ID_CANCEL);
        });
        EXPECT_EQ(result, 0);
        EXPECT_EQ(season.record.season_open, 0);
    }
}

// A station whose line cannot be read keeps the dialog open with valid
// fields, and the site data stay those of the current station.
TEST_F(Settings, UnreadableStationKeepsTheDialogOpen) {
    StartupFolder folder;
    Season season;
    // Kept so the exact comparisons at the end can show that a failed read did not leave the old
    // name with new numbers.
    const float elevation = season.record.daily->ELEV;
    const float latitude = season.record.daily->LATITUDE;
    const std::intptr_t result = open(season, [](HWND d) {
        click_list_item(d, IDC_STATION_LIST, STATION_BROKEN);
        click_button(d, ID_OK);
        // Two boxes in this order: the reader names the line it could not read, then Ok reports
        // that there is no weather data.
        EXPECT_EQ(shown_boxes(),
                  (std::vector<std::string>{"Error reading Broken Site line in weather file",
                                            msg::NO_WEATHER_DATA}));
        EXPECT_TRUE(IsWindowVisible(d));
        click_button(d, ID_CANCEL);
    });
    EXPECT_EQ(result, 0);
    EXPECT_STREQ(season.record.daily->SITE, "Cedar Hollow");
    EXPECT_EQ(season.record.daily->ELEV, elevation);
    EXPECT_EQ(season.record.daily->LATITUDE, latitude);
}

// A soil that is listed but cannot be loaded stores nothing: the season keeps
// its soil, name and layers together, and its settings; another soil then works.
TEST_F(Settings, SoilThatCannotBeLoadedStoresNothing) {
    StartupFolder folder;
    Season season;
    // Captures the season by reference so the record can be checked between the two presses of Ok,
    // while the dialog is still open.
    const std::intptr_t result = open(season, [&](HWND d) {
        click_list_item(d, IDC_SOIL_LIST, SOIL_BROKEN);
        type_text(d, IDC_TRIGGER, "75");
        click_button(d, ID_OK);
        EXPECT_EQ(shown_boxes(), std::vector<std::string>{msg::SOIL_FILE_ERROR});
        EXPECT_TRUE(IsWindowVisible(d));
        EXPECT_STREQ(season.record.soil.IDEN, "IB00000005");
        // The season's own description differs from the list's "Medium loam", so a reload of the
        // listed soil would show here too.
        EXPECT_STREQ(season.record.soil.DESC, "DEFAULT");
        EXPECT_EQ(season.record.soil.NLAYR, 2);
        // The typed 75 would have given 0.75; the soil is therefore loaded before the settings are
        // stored.
        EXPECT_FLOAT_EQ(season.record.TRGGR, 0.5f);
        EXPECT_EQ(season.record.season_open, 0);

        // Only the soil is changed. The 75 typed before the failure is still in its field, and the
        // second Ok stores it as 0.75.
        click_list_item(d, IDC_SOIL_LIST, SOIL_LOAMY_SAND);
        click_button(d, ID_OK);
    });
    EXPECT_EQ(result, 1);
    EXPECT_STREQ(season.record.soil.IDEN, "IB00000002");
    EXPECT_EQ(season.record.soil.NLAYR, 3);
    EXPECT_NEAR(season.record.TRGGR, 0.75f, TOLERANCE);
    EXPECT_EQ(season.record.season_open, 1);
}

// A season of another year shows its own year and keeps it; two-digit years
// run on from 99 to 0.
TEST_F(Settings, SeasonOfAnotherYearKeepsItsYear) {
    // today_year counts from 1900 while season_year has two digits, so 125 and 25 mean the same
    // year. selected is the entry expected on opening, chosen the one picked before Ok.
    struct Case {
        const char* name;
        int today_year; // years since 1900
        int16_t season_year;
        std::vector<std::string> years;
        int selected;
        int chosen; // the year entry Ok is pressed with
        int16_t stored_year;
        int32_t stored_date; // planted 10 May
    };
    // A season's year outside this year and the next is added as a third entry, in front when
    // earlier and behind when later. 10 May is day 130, or 131 in a leap year, as in 40131. Year 0
    // counts as a leap year in both of the last rows, and its date has no year digits left: 0 x
    // 1000 + 131.
    const Case cases[] = {
        {"this year", 125, 25, {"25", "26"}, 0, 0, 25, 25130},
        {"next year", 125, 26, {"25", "26"}, 1, 1, 26, 26130},
        {"an earlier year", 125, 22, {"22", "25", "26"}, 0, 0, 22, 22130},
        {"a later year", 125, 40, {"25", "26", "40"}, 2, 2, 40, 40131},
        {"an earlier year moved to this one", 125, 22, {"22", "25", "26"}, 0, 1, 25, 25130},
        {"1999, next is 0", 99, 99, {"99", "0"}, 0, 1, 0, 131},
        {"2099, next is 0", 199, 99, {"99", "0"}, 0, 1, 0, 131},
    };
    StartupFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Replaces the date set in SetUp, which runs once for the test and not for each case.
        fix_today(c.today_year, 4, 10);
        Season season;
        season.record.PYEAR = c.season_year;
        // Keeps the planting date in step with the year set above; 4 is May, counted from 0.
        season.record.PDATE = date_to_yyddd(c.season_year, 4, 10);
        const std::intptr_t result = open(season, [&](HWND d) {
            EXPECT_EQ(combo_entries(d, IDC_PLANT_YEAR), c.years);
            EXPECT_EQ(list_message(d, IDC_PLANT_YEAR, CB_GETCURSEL), c.selected);
            choose_combo_item(d, IDC_PLANT_YEAR, c.chosen);
            click_button(d, ID_OK);
        });
        EXPECT_EQ(result, 1);
        EXPECT_TRUE(shown_boxes().empty());
        EXPECT_EQ(season.record.PYEAR, c.stored_year);
        EXPECT_EQ(season.record.PDATE, c.stored_date);
    }
}

// February's length in the date check is that of the year chosen, the year
// the planting date is then counted in.
TEST_F(Settings, FebruaryFollowsTheChosenYear) {
    // year_entry is a position in the year list, which depends on both years. With today in 2025
    // and a season of 24 the list is 24, 25, 26; with today in 2024 it is 24, 25, so entry 1 is
    // 25.
    struct Case {
        const char* name;
        int today_year; // years since 1900
        int16_t season_year;
        int year_entry;
        int day;
        std::string box;     // empty: accepted
        int32_t stored_date; // when accepted
    };
    // 29 February is day 31 + 29 = 60, hence 24060. The first row fails if the check uses today's
    // year, 2025, and the third fails if it uses the leap year 2024 instead of the year picked.
    const Case cases[] = {
        {"29 February of a leap season, today not leap", 125, 24, 0, 29, "", 24060},
        {"29 February of this leap year", 124, 24, 0, 29, "", 24060},
        {"29 February of next year, today leap", 124, 24, 1, 29,
         "Invalid Date: Febuary only has 28 days.\n", 0},
        {"30 February of a leap year", 124, 24, 0, 30, "Invalid Date: Febuary only has 29 days.\n",
         0},
    };
    StartupFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fix_today(c.today_year, 4, 10);
        Season season;
        season.record.PYEAR = c.season_year;
        const std::intptr_t result = open(season, [&](HWND d) {
            choose_combo_item(d, IDC_PLANT_YEAR, c.year_entry);
            choose_combo_item(d, IDC_PLANT_MONTH, 1);
            choose_combo_item(d, IDC_PLANT_DAY, c.day - 1);
            click_button(d, ID_OK);
            // An accepted Ok has already closed the dialog; only a refused one leaves it open to
            // be cancelled.
            if (c.box.empty()) {
                EXPECT_TRUE(shown_boxes().empty());
            } else {
                EXPECT_EQ(shown_boxes(), std::vector<std::string>{c.box});
                click_button(d, ID_CANCEL);
            }
        });
        EXPECT_EQ(result, c.box.empty() ? 1 : 0);
        if (c.box.empty()) {
            EXPECT_EQ(season.record.PDATE, c.stored_date);
        }
    }
}

// Cancel, Esc and the close box end the dialog with 0 and store no field;
// a station loaded by an earlier failed Ok stays loaded.
TEST_F(Settings, CancelStoresNothing) {
    // leave is the way out under test; the three must have the same effect.
    struct Case {
        const char* name;
        std::function<void(HWND)> leave;
    };
    const Case cases[] = {
        {"Cancel", [](HWND d) { click_button(d, ID_CANCEL); }},
        {"Esc", [](HWND d) { press_escape(d); }},
        {"close box", [](HWND d) { close_window(d); }},
    };
    StartupFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Season season;
        const int32_t planted = season.record.PDATE;
        const std::intptr_t result = open(season, [&](HWND d) {
            click_list_item(d, IDC_STATION_LIST, station_index(7));
            click_list_item(d, IDC_SOIL_LIST, SOIL_LOAMY_SAND);
            choose_combo_item(d, IDC_PLANT_MONTH, 6);
            type_text(d, IDC_IRRIGATION_DEPTH, "10");
            // The one bad entry. It makes Ok fail while the station, soil, month and depth chosen
            // above are valid, so each of those could have been stored by mistake.
            type_text(d, IDC_TRIGGER, "none");
            click_button(d, ID_OK);
            EXPECT_EQ(shown_boxes(), std::vector<std::string>{msg::INVALID_TRIGGER});
            c.leave(d);
        });
        EXPECT_EQ(result, 0);
        EXPECT_EQ(season.record.PDATE, planted);
        // The value from before the dialog; the typed 10 inches would have given 25.2.
        EXPECT_NEAR(season.record.IRDEP, 100.8f, TOLERANCE * 100);
        EXPECT_STREQ(season.record.soil.IDEN, "IB00000005");
        // The failed Ok had already loaded the chosen station, and leaving the dialog does not
        // bring Cedar Hollow back. The soil above, by contrast, is still the old one.
        EXPECT_STREQ(season.record.daily->SITE, "Station 07");
        EXPECT_EQ(season.record.season_open, 0);
    }
}

} // namespace
