// The Field and Readings dialog driven through its real controls, offscreen,
// over the main window: the field and system typed and stored, readings
// added, changed and removed, each refusal said and the dialog kept open, Ok
// marking the season changed and Cancel leaving it as it was.
#include <functional>
#include <string>
#include <vector>

#include "resources/ids.h"
#include "screens/dialogs.h"
#include "season/field.h"
#include "season/messages.h"
#include "tests/screens_dialog_support.h"

namespace {

using namespace screens_test;

// Reads the lines back from the list box itself, in the order shown. A failed count is LB_ERR
// (-1), which skips the loop and gives an empty list.
std::vector<std::string> listed(HWND dialog) {
    std::vector<std::string> lines;
    const LRESULT count = SendDlgItemMessage(dialog, IDC_READING_LIST, LB_GETCOUNT, 0, 0);
    for (int i = 0; i < count; ++i) lines.push_back(item_text(dialog, IDC_READING_LIST, i));
    return lines;
}

// Opens the field dialog on a season with a known planting date and clock. The member order
// matters: the clock is fixed first because Season takes today's date in its constructor, the
// folder comes next because Season loads soil and weather from it, and the planting date is set
// last, over the one Season took from the clock. Destruction runs in reverse, so the season is
// released before its folder is deleted.
class FieldDialog : public DialogTest {
  protected:
    // Runs after the members are built. Season starts with changed at 1, so it is cleared here; a
    // 1 seen later then comes from the dialog.
    void SetUp() override {
        DialogTest::SetUp();
        attach(season);
        season.record.changed = 0;
    }

    // Shows the dialog modally and runs `act` from the dialog hook, so DialogBox returns only
    // after `act` has ended it. A dialog left open counts as a failure and gives -2. Boxes are
    // cleared first, so shown_boxes() holds only those of this opening.
    std::intptr_t open(const std::function<void(HWND)>& act) {
        clear_recorded_message_boxes();
        set_dialog_hook([&](HWND dialog, const char* name) {
            if (std::string(name) == "FieldDlg") act_and_end(dialog, act);
        });
        const std::intptr_t result =
            DialogBox(instance, "FieldDlg", main_window, FIELDDLGPROC);
        // The hook holds `act` by reference, so it must be gone before this call returns.
        set_dialog_hook(nullptr);
        return result;
    }

    // Fills all three fields, empty ones too: choosing a list line loads its values into them, and
    // a leftover depth text beside a new percent would be refused.
    static void type_reading(HWND dialog, const char* date, const char* percent,
                             const char* depths) {
        type_text(dialog, IDC_READING_DATE, date);
        type_text(dialog, IDC_READING_PERCENT, percent);
        type_text(dialog, IDC_READING_DEPTHS, depths);
    }

    // 15 June 2026; the season is planted on 10 May 2026.
    const bool clock_fixed = (fix_today(126, 5, 15), true);
    // Must stay above `season`, whose constructor reads the soil and weather files from this
    // folder.
    StartupFolder folder;
    Season season;
    // Dates are the two-digit year followed by the day of the year: 10 May is 120 + 10 = 130, so
    // 26130. PMONTH counts from 0, so May is 4.
    const bool planted = (season.record.PDATE = 26130, season.record.PMONTH = 4,
                          season.record.PDAY = 10, true);
};

// Takes one dialog through add, choose, change and remove, then checks the stored field and a
// second opening. Typed values are picked so that stored ones differ: blanks around the name, a
// third decimal in the area, readings and depths out of order.
TEST_F(FieldDialog, OkStoresTheFieldTheSystemAndTheReadings) {
    const std::intptr_t result = open([](HWND dialog) {
        // The season has no field yet, so this is the efficiency shown by default.
        EXPECT_EQ(control_text(dialog, IDC_FIELD_EFFICIENCY), "100.00");
        EXPECT_EQ(item_text(dialog, IDC_FIELD_AREA_UNIT, 0), "acres");
        type_text(dialog, IDC_FIELD_NAME, "  North pivot ");
        type_text(dialog, IDC_FIELD_CROP, "Sweet corn");
        type_text(dialog, IDC_FIELD_AREA, "16.187");
        // Item 0 is acres; item 1 is stored as HECTARES.
        choose_combo_item(dialog, IDC_FIELD_AREA_UNIT, 1);
        type_text(dialog, IDC_FIELD_LAST_DAY, "2026-09-07");
        type_text(dialog, IDC_FIELD_EFFICIENCY, "85");
        type_text(dialog, IDC_FIELD_RATE, "0.5");
        // Left empty, the pass limit is stored as MISSING and is no error.
        type_text(dialog, IDC_FIELD_PASS, "");
        type_reading(dialog, "2026-06-01", "90", "");
        click_button(dialog, IDC_READING_ADD);
        // Typed deepest first, and dated before the reading already listed.
        type_reading(dialog, "2026-05-20", "", "45=30, 15=25.5");
        click_button(dialog, IDC_READING_ADD);
        // Readings are listed by date and depths from the top down, whatever the order of typing.
        EXPECT_EQ(listed(dialog),
                  (std::vector<std::string>{"2026-05-20   15.0 cm 25.50 %, 45.0 cm 30.00 %",
                                            "2026-06-01   90.00 %"}));
        // Choosing a reading shows it in the fields; Change replaces it.
        click_list_item(dialog, IDC_READING_LIST, 1);
        EXPECT_EQ(control_text(dialog, IDC_READING_DATE), "2026-06-01");
        EXPECT_EQ(control_text(dialog, IDC_READING_PERCENT), "90.00");
        EXPECT_EQ(control_text(dialog, IDC_READING_DEPTHS), "");
        // Changing the date along with the percent shows that Change replaces the chosen reading;
        // the list still has two lines, with none left for 1 June.
        type_text(dialog, IDC_READING_DATE, "2026-06-02");
        type_text(dialog, IDC_READING_PERCENT, "72.5");
        click_button(dialog, IDC_READING_CHANGE);
        EXPECT_EQ(listed(dialog), (std::vector<std::string>{
                                      "2026-05-20   15.0 cm 25.50 %, 45.0 cm 30.00 %",
                                      "2026-06-02   72.50 %"}));
        click_list_item(dialog, IDC_READING_LIST, 0);
        EXPECT_EQ(control_text(dialog, IDC_READING_DEPTHS), "15.0=25.50, 45.0=30.00");
        type_reading(dialog, "2026-05-25", "50", "");
        click_button(dialog, IDC_READING_ADD);
        click_list_item(dialog, IDC_READING_LIST, 1);
        click_button(dialog, IDC_READING_REMOVE);
        EXPECT_EQ(listed(dialog).size(), 2u);
        EXPECT_TRUE(shown_boxes().empty());
        click_button(dialog, ID_OK);
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(season.record.changed, 1);
    const SeasonField& f = season_field(&season.record);
    EXPECT_EQ(f.name, "North pivot");
    EXPECT_EQ(f.crop, "Sweet corn");
    // The area is kept to two decimals: 16.187 becomes 16.19.
    EXPECT_FLOAT_EQ(f.area, 16.19f);
    EXPECT_EQ(f.unit, AreaUnit::HECTARES);
    // 7 September is day 243 + 7 = 250 of 2026.
    EXPECT_EQ(f.last_irrigation, 26250);
    EXPECT_FLOAT_EQ(f.efficiency, 85.0f);
    EXPECT_FLOAT_EQ(f.rate_in_h, 0.5f);
    EXPECT_EQ(f.pass_most_in, MISSING);
    ASSERT_EQ(f.readings.size(), 2u);
    EXPECT_EQ(f.readings[0].date, 26140);
    ASSERT_EQ(f.readings[0].depths.size(), 2u);
    EXPECT_FLOAT_EQ(f.readings[0].depths[0].depth_cm, 15.0f);
    // The dialog takes water in percent and the reading keeps it as a fraction: 25.5 becomes
    // 0.255.
    EXPECT_FLOAT_EQ(f.readings[0].depths[0].water, 0.255f);
    EXPECT_EQ(f.readings[1].date, 26153);
    EXPECT_FLOAT_EQ(f.readings[1].percent, 72.5f);

    // Opened again, it shows what was stored.
    open([](HWND dialog) {
        EXPECT_EQ(control_text(dialog, IDC_FIELD_NAME), "North pivot");
        EXPECT_EQ(control_text(dialog, IDC_FIELD_AREA), "16.19");
        EXPECT_EQ(control_text(dialog, IDC_FIELD_LAST_DAY), "2026-09-07");
        EXPECT_EQ(control_text(dialog, IDC_FIELD_RATE), "0.50");
        EXPECT_EQ(control_text(dialog, IDC_FIELD_PASS), "");
        EXPECT_EQ(listed(dialog).size(), 2u);
        click_button(dialog, ID_CANCEL);
    });
}

// Adds one bad reading after another in a single dialog, then presses Ok on bad field values. A
// refusal must show its message, leave the list empty and store nothing in the season.
TEST_F(FieldDialog, RefusedReadingsAndValuesSayWhyAndKeepTheDialogOpen) {
    struct Case {
        const char* date;
        const char* percent;
        const char* depths;
        std::string message;
    } cases[] = {
        {"", "50", "", msg::FIELD_DLG_READING_DATE},
        {"2026-6-1", "50", "", msg::FIELD_DLG_READING_DATE},
        {"1926-06-01", "50", "", msg::FIELD_DLG_READING_DATE}, // not folded into 2026
        {"2026-06-01", "", "", msg::FIELD_DLG_READING_VALUE},
        {"2026-06-01", "50", "15=20", msg::FIELD_DLG_READING_VALUE},
        {"2026-06-01", "fifty", "", msg::FIELD_DLG_READING_VALUE},
        {"2026-06-01", "", "15:20", format_text(msg::FIELD_DLG_READING_DEPTHS, READING_DEPTHS_MOST)},
        {"2026-06-01", "", "15=20, 15=30",
         format_text(msg::FIELD_DLG_READING_DEPTHS, READING_DEPTHS_MOST)},
        {"2026-06-16", "50", "", "The reading of 2026-06-16 is after today (2026-06-15)"},
        {"2026-05-09", "50", "", "The reading of 2026-05-09 is before planting (2026-05-10)"},
        {"2025-06-01", "50", "", "The reading of 2025-06-01 is not of the season's year 2026"},
        {"2026-06-01", "151", "",
         "The reading of 2026-06-01, 151.00 %, is outside 0-150 % of the available water"},
        {"2026-06-01", "", "15=80",
         "The reading of 2026-06-01, 80.00 % water at 15.0 cm, is outside 0 and the saturation "
         "of that soil layer"},
        {"2026-06-01", "", "900=20", "The reading of 2026-06-01 has a depth of 900.0 cm outside "
                                     "the soil"},
    };
    open([&cases](HWND dialog) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.date) + " " + c.percent + " " + c.depths);
            clear_recorded_message_boxes();
            type_reading(dialog, c.date, c.percent, c.depths);
            click_button(dialog, IDC_READING_ADD);
            // A failed ASSERT leaves only this lambda, not the test; act_and_end then finds the
            // dialog open, reports it and ends it.
            ASSERT_EQ(shown_boxes().size(), 1u);
            // rfind from position 0 matches only at the start, so the box may say more after the
            // expected message.
            EXPECT_EQ(shown_boxes()[0].rfind(c.message, 0), 0u) << shown_boxes()[0];
            EXPECT_TRUE(listed(dialog).empty());
        }
        // Change and Remove need a chosen reading.
        clear_recorded_message_boxes();
        // The list is still empty, so neither button has a reading to work on, and each shows its
        // own box.
        click_button(dialog, IDC_READING_REMOVE);
        click_button(dialog, IDC_READING_CHANGE);
        EXPECT_EQ(shown_boxes(), (std::vector<std::string>{msg::FIELD_DLG_NO_READING_CHOSEN,
                                                           msg::FIELD_DLG_NO_READING_CHOSEN}));
        // The field's problems together in one box; Ok stays open.
        clear_recorded_message_boxes();
        type_text(dialog, IDC_FIELD_NAME, std::string(61, 'n').c_str());
        type_text(dialog, IDC_FIELD_AREA, "-3");
        // Planting is on 10 May, so a last irrigation day of 1 May comes too early.
        type_text(dialog, IDC_FIELD_LAST_DAY, "2026-05-01");
        type_text(dialog, IDC_FIELD_EFFICIENCY, "120");
        type_text(dialog, IDC_FIELD_RATE, "0");
        type_text(dialog, IDC_FIELD_PASS, "x");
        click_button(dialog, ID_OK);
        ASSERT_TRUE(window_exists(dialog));
        // The vector has one element: the six messages are joined into a single text, in the order
        // of the fields.
        EXPECT_EQ(shown_boxes(),
                  std::vector<std::string>{
                      format_text(msg::FIELD_DLG_TOO_LONG, "field name", FIELD_NAME_MOST) +
                      msg::FIELD_DLG_AREA +
                      format_text(msg::FIELD_DLG_LAST_DAY, 2026, "2026-05-10") +
                      msg::FIELD_DLG_EFFICIENCY + msg::FIELD_DLG_RATE + msg::FIELD_DLG_PASS});
        click_button(dialog, ID_CANCEL);
    });
    EXPECT_EQ(season.record.changed, 0);
    // The refused Ok and the Cancel after it haven't even created an empty field.
    EXPECT_EQ(season.record.field, nullptr);
}

// Edits made in the dialog reach the season only through Ok: the first opening drops them with
// Esc, the second empties the field for good.
TEST_F(FieldDialog, CancelLeavesTheSeasonAsItWas) {
    SeasonField f;
    f.name = "Lower 40";
    put_reading(&f, SoilReading{26140, 60.0f, {}});
    // Puts the field in without marking the season changed, so the check for 0 after Esc still
    // holds.
    set_field(&season.record, f);
    const std::intptr_t result = open([](HWND dialog) {
        EXPECT_EQ(listed(dialog), std::vector<std::string>{"2026-05-20   60.00 %"});
        type_text(dialog, IDC_FIELD_NAME, "Other");
        click_list_item(dialog, IDC_READING_LIST, 0);
        // Takes the reading off the dialog's list only; the season's own reading must still be
        // there after Esc.
        click_button(dialog, IDC_READING_REMOVE);
        press_escape(dialog);
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(season.record.changed, 0);
    EXPECT_EQ(season_field(&season.record).name, "Lower 40");
    EXPECT_EQ(season_field(&season.record).readings.size(), 1u);

    // Ok with everything emptied leaves the season without a field.
    open([](HWND dialog) {
        type_text(dialog, IDC_FIELD_NAME, "");
        click_list_item(dialog, IDC_READING_LIST, 0);
        click_button(dialog, IDC_READING_REMOVE);
        click_button(dialog, ID_OK);
    });
    EXPECT_EQ(season.record.changed, 1);
    // A field with nothing in it is stored as no field at all, a null pointer, and the season
    // still counts as changed.
    EXPECT_EQ(season.record.field, nullptr);
}

} // namespace
