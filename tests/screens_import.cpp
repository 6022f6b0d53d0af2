// The Import Weather dialog driven through its real controls, offscreen, over
// the main window: the preview it lists, the units, date order and scale
// read again, the keep-existing box, the column mapping, the refusal of an
// implausible file with its fix, Ok into the committed days, a file that
// cannot be imported, and Cancel.
#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "resources/ids.h"
#include "screens/dialogs.h"
#include "season/messages.h"
#include "season/weather_import.h"
#include "tests/screens_dialog_support.h"

namespace {

using namespace screens_test;

// The daily arrays are indexed by day of the year, counted from 1: 31 + 28 + 31 + 30 + 10 = 130.
// kMay10 + 1 is therefore 11 May, the second date in several test files.
constexpr int kMay10 = 130; // 2026-05-10

// Reads the list box as it stands, so it has to be called again after the file is read again or
// the keep box is clicked. A negative count, the Win32 error result, gives an empty vector.
std::vector<std::string> preview_lines(HWND dialog) {
    std::vector<std::string> lines;
    const LRESULT count = SendDlgItemMessage(dialog, IDC_IMPORT_PREVIEW, LB_GETCOUNT, 0, 0);
    for (int i = 0; i < count; ++i) lines.push_back(item_text(dialog, IDC_IMPORT_PREVIEW, i));
    return lines;
}

// Fixture with a temporary folder, a season and a fixed date. A test writes the CSV file, states
// the preview or the messages it expects, and drives the dialog through open().
class ImportWeather : public DialogTest {
  protected:
    void SetUp() override {
        DialogTest::SetUp();
        attach(season);
        // Cleared after attach, so that a 1 seen after the dialog comes from the import and a 0
        // shows that nothing was committed.
        season.record.changed = 0;
        csv = (dir.path / "station.csv").string();
    }

    // The temporary stream closes at the end of the statement, so the text is in the file before
    // the dialog reads it. Binary mode keeps the line ends as written, and a second call replaces
    // the earlier content.
    void write_csv(const std::string& text) { std::ofstream(csv, std::ios::binary) << text; }

    // Opens the dialog on the CSV file; `act` works in it and must end it.
    std::intptr_t open(const std::function<void(HWND)>& act) {
        // Messages of an earlier opening are dropped, so shown_boxes() tells about this one alone.
        clear_recorded_message_boxes();
        // The hook runs act while the dialog is up; the name test leaves other dialogs alone.
        set_dialog_hook([&](HWND dialog, const char* name) {
            if (std::string(name) == "ImportDlg") act_and_end(dialog, act);
        });
        const std::intptr_t result = import_weather_dialog(main_window, csv.c_str());
        // The hook holds a reference to act, so it must not outlive this call.
        set_dialog_hook(nullptr);
        return result;
    }

    // The preview the import routines give for the file as the dialog reads it.
    std::vector<std::string> expected_preview(const WeatherCsvOptions& options, bool keep) {
        // Call it before Ok commits anything: both routines are given season.record, so the answer
        // can change once the days are in.
        return import_preview(read_weather_csv(csv.c_str(), season.record, options), season.record,
                              keep);
    }

    struct Folder {
        // mkdtemp overwrites the XXXXXX in place, so the pattern is a writable string that is read
        // again afterwards. ADD_FAILURE is used because a fatal assertion cannot stand in a lambda
        // that returns a value.
        fs::path path = [] {
            std::string pattern = (fs::temp_directory_path() / "dewlet-import-XXXXXX").string();
            if (!::mkdtemp(pattern.data())) ADD_FAILURE() << "cannot create a temporary folder";
            return fs::path(pattern);
        }();
        // The error_code overload reports a failed removal instead of throwing; an exception
        // leaving a destructor would end the test program.
        ~Folder() {
            std::error_code ignored;
            fs::remove_all(path, ignored);
        }
    };

    // Members are initialised in declaration order, so the comma expression fixes the date before
    // season is constructed. Years count from 1900 and months from 0.
    const bool clock_fixed = (fix_today(126, 5, 15), true); // 15 June 2026
    StartupFolder folder;
    Season season;
    // Refers into season, so it has to be declared after it.
    DailyBlock& daily = *season.record.daily;
    Folder dir;
    std::string csv;
};

TEST_F(ImportWeather, ListsThePreviewAndOkPutsTheDaysIntoTheSeason) {
    // The 2025 row falls outside the season's year, which is why the first preview line counts 2
    // days and not 3. The blank rain cell of 11 May ends up as 0.
    write_csv("Date,Tmin,Tmax,Rain,Wind\n2026-05-10,50,70,0.25,3\n2026-05-11,51,71,,2\n"
              "2025-05-11,51,71,0,2\n");
    const std::vector<std::string> want = expected_preview({}, false);
    ASSERT_GE(want.size(), 3u);
    EXPECT_EQ(want[0], format_text(msg::IMPORT_DAYS, 2, "2026-05-10", "2026-05-11"));
    const std::intptr_t result = open([&](HWND dialog) {
        EXPECT_EQ(control_text(dialog, IDC_IMPORT_FILE), "File: " + csv);
        EXPECT_EQ(preview_lines(dialog), want);
        EXPECT_EQ(IsDlgButtonChecked(dialog, IDC_IMPORT_KEEP), BST_UNCHECKED);
        // Index 0 in these four lists has to mean the default options, since want was computed
        // from {}.
        for (int id :
             {IDC_IMPORT_UNITS, IDC_IMPORT_DATE_ORDER, IDC_IMPORT_SOLAR, IDC_IMPORT_STAMPS})
            EXPECT_EQ(SendDlgItemMessage(dialog, id, CB_GETCURSEL, 0, 0), 0) << id;
        click_button(dialog, ID_OK);
    });
    EXPECT_EQ(result, 1);
    EXPECT_TRUE(shown_boxes().empty());
    EXPECT_EQ(season.record.changed, 1);
    EXPECT_EQ(daily.TMIN[kMay10], 50.0f);
    EXPECT_EQ(daily.TMAX[kMay10], 70.0f);
    EXPECT_FLOAT_EQ(daily.RAIN[kMay10], 0.25f);
    EXPECT_EQ(daily.COVER[kMay10], COVER_NONE);
    EXPECT_EQ(daily.TMIN[kMay10 + 1], 51.0f);
    EXPECT_EQ(daily.RAIN[kMay10 + 1], 0.0f);
    EXPECT_EQ(daily.WTMIN[kMay10], MISSING) << "the working days are the Water Balance's own";
}

TEST_F(ImportWeather, CancelChangesNothing) {
    write_csv("date,tmin,tmax\n2026-05-10,50,70\n");
    daily.TMIN[kMay10 + 1] = 40.0f; // an entered day
    daily.TMAX[kMay10 + 1] = 60.0f;
    // A byte copy of the whole block also catches a change in a field the test does not name.
    // sizeof on the reference gives the size of the block itself.
    std::vector<unsigned char> before(sizeof daily);
    std::memcpy(before.data(), &daily, sizeof daily);
    for (const bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "Esc" : "Cancel");
        const std::intptr_t result = open([&](HWND dialog) {
            // The settings are altered and the file is read again before leaving, so a changed
            // preview is discarded and not just an untouched dialog.
            click_button(dialog, IDC_IMPORT_KEEP);
            choose_combo_item(dialog, IDC_IMPORT_UNITS, 2);
            click_button(dialog, IDC_IMPORT_READ);
            if (escape)
                press_escape(dialog);
            else
                click_button(dialog, ID_CANCEL);
        });
        EXPECT_EQ(result, 0);
    }
    EXPECT_EQ(std::memcmp(before.data(), &daily, sizeof daily), 0);
    EXPECT_EQ(season.record.changed, 0);
}

// A metric file read in deg F is refused with its fix; metric units read it.
TEST_F(ImportWeather, TheUnitsReadTheFileAgainAndAnImplausibleFileSaysItsFix) {
    // Read as metric, 10 C is 50 F, 21.5 C is 70.7 F and is stored as 71, and 25.2 mm is 0.99 in
    // and is stored as 1.0.
    write_csv("date,tmin,tmax,rain\n2026-05-10,10,21.5,25.2\n");
    WeatherCsvOptions metric;
    metric.units = ImportUnits::METRIC;
    const std::vector<std::string> celsius = expected_preview(metric, false);
    const WeatherImport as_us = read_weather_csv(csv.c_str(), season.record, {});
    ASSERT_NE(as_us.error.find(msg::IMPORT_FIX_METRIC), std::string::npos) << as_us.error;
    open([&](HWND dialog) {
        EXPECT_EQ(preview_lines(dialog), std::vector<std::string>{format_text(
                                             msg::IMPORT_NOTHING_IMPORTED, as_us.error.c_str())});
        // Item 2 must stand for ImportUnits::METRIC, because the new preview is compared with the
        // one computed from that option.
        choose_combo_item(dialog, IDC_IMPORT_UNITS, 2);
        click_button(dialog, IDC_IMPORT_READ);
        EXPECT_EQ(preview_lines(dialog), celsius);
        click_button(dialog, ID_OK);
    });
    EXPECT_EQ(daily.TMIN[kMay10], 50.0f);
    EXPECT_EQ(daily.TMAX[kMay10], 71.0f);
    EXPECT_FLOAT_EQ(daily.RAIN[kMay10], 1.0f);
}

// Day-first dates the file cannot settle, in tenths: the date order and the
// scale of the dialog read them; a scale that is no number says so.
TEST_F(ImportWeather, TheDateOrderAndTheScaleReadTheFileAgain) {
    // Under the fixture's 15 June the month-first reading of 10/05, 5 October, would lie in the
    // future.
    fix_today(126, 11, 31); // 31 December: neither reading puts a day after today
    write_csv("Title line of the export\ndate,tmin (C),tmax (C)\n10/05/2026,103,228\n"
              "11/05/2026,111,244\n");
    WeatherCsvOptions asked;
    asked.date_order = DateOrder::DAY_FIRST;
    asked.scale = 0.1;
    const std::vector<std::string> want = expected_preview(asked, false);
    ASSERT_TRUE(std::find(want.begin(), want.end(),
                          format_text(msg::IMPORT_HEADER_ROW, 2, "date, tmin (C), tmax (C)")) !=
                want.end());
    open([&](HWND dialog) {
        std::vector<std::string> lines = preview_lines(dialog);
        // A failed ASSERT leaves just this lambda; the checks after open() still run.
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find("--date-order dmy or mdy"), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find("header row: line 2"), std::string::npos) << lines[0];
        choose_combo_item(dialog, IDC_IMPORT_DATE_ORDER, 1);
        click_button(dialog, IDC_IMPORT_READ);
        lines = preview_lines(dialog);
        // With the dates settled the next obstacle shows: 103 and 228 are implausible as whole
        // degrees, so the message now suggests tenths.
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find(msg::IMPORT_FIX_TENTHS), std::string::npos) << lines[0];
        type_text(dialog, IDC_IMPORT_SCALE, "tenth");
        click_button(dialog, IDC_IMPORT_READ);
        EXPECT_EQ(preview_lines(dialog),
                  std::vector<std::string>{format_text(
                      msg::IMPORT_NOTHING_IMPORTED,
                      format_text(msg::IMPORT_BAD_SCALE, "tenth", SCALE_MOST).c_str())});
        type_text(dialog, IDC_IMPORT_SCALE, "0.1");
        click_button(dialog, IDC_IMPORT_READ);
        EXPECT_EQ(preview_lines(dialog), want);
        click_button(dialog, ID_OK);
    });
    EXPECT_EQ(daily.TMIN[kMay10], 51.0f);
    EXPECT_EQ(daily.TMAX[kMay10], 73.0f);
    EXPECT_EQ(daily.TMAX[kMay10 + 1], 76.0f);
}

TEST_F(ImportWeather, KeepExistingKeepsTheDaysAlreadyEntered) {
    write_csv("date,tmin,tmax\n2026-05-10,50,70\n2026-05-11,51,71\n");
    // These differ from the file's 50 and 70, so the final checks can tell a kept day from a
    // replaced one.
    daily.TMIN[kMay10] = 40.0f;
    daily.TMAX[kMay10] = 60.0f;
    daily.RAIN[kMay10] = 0.5f;
    daily.IRR[kMay10] = 0.0f;
    open([&](HWND dialog) {
        std::vector<std::string> lines = preview_lines(dialog);
        ASSERT_GE(lines.size(), 4u);
        EXPECT_EQ(lines[1], format_text(msg::IMPORT_REPLACES, 1));
        EXPECT_EQ(lines[2], format_text(msg::IMPORT_CHANGED, 1));
        EXPECT_EQ(lines[3], format_text(msg::IMPORT_DUPLICATED_DATES, "2026-05-10"));
        // The preview follows the click on this box at once; Read is not pressed.
        click_button(dialog, IDC_IMPORT_KEEP);
        lines = preview_lines(dialog);
        ASSERT_GE(lines.size(), 2u);
        EXPECT_EQ(lines[1], format_text(msg::IMPORT_KEEPS, 1));
        click_button(dialog, ID_OK);
    });
    EXPECT_EQ(daily.TMIN[kMay10], 40.0f);
    EXPECT_EQ(daily.TMAX[kMay10], 60.0f);
    EXPECT_EQ(daily.TMIN[kMay10 + 1], 51.0f);
}

TEST_F(ImportWeather, AFileThatCannotBeImportedKeepsTheDialogOpenUntilTheMappingReadsIt) {
    write_csv("Day,Low,High\n2026-05-10,50,70\n");
    // "Day" is the date where no column is headed date; "Low" and "High" name no unit.
    const std::string no_weather_column =
        format_text(msg::IMPORT_NOTHING_IMPORTED,
                    (msg::IMPORT_NO_VALUE_COLUMN +
                     format_text(msg::IMPORT_HEADER_OF_ERROR, 1, "Day, Low, High"))
                        .c_str());
    const std::intptr_t result = open([&](HWND dialog) {
        EXPECT_EQ(preview_lines(dialog), std::vector<std::string>{no_weather_column});
        // Ok on a refused file repeats the preview's message in a box and leaves the dialog open,
        // so a mapping can still be typed.
        click_button(dialog, ID_OK);
        EXPECT_EQ(shown_boxes(), std::vector<std::string>{no_weather_column});
        ASSERT_TRUE(IsWindowVisible(dialog));

        // The pairs are field=heading, with the headings spelled as in the file.
        type_text(dialog, IDC_IMPORT_COLUMNS, "date=Day,tmin=Low,tmax=High");
        click_button(dialog, IDC_IMPORT_READ);
        const std::vector<std::string> lines = preview_lines(dialog);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines[0], format_text(msg::IMPORT_ONE_DAY, "2026-05-10"));
        click_button(dialog, ID_OK);
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(daily.TMAX[kMay10], 70.0f);
}

TEST_F(ImportWeather, ABadLineIsShownAndOkImportsNothing) {
    write_csv("date,tmin,tmax\n2026-05-10,50,70\n2026-05-11,50,hot\n");
    const std::string bad =
        format_text(msg::IMPORT_NOTHING_IMPORTED,
                    (format_text(msg::IMPORT_BAD_NUMBER, 3, "tmax", "hot") +
                     format_text(msg::IMPORT_HEADER_OF_ERROR, 1, "date, tmin, tmax"))
                        .c_str());
    const std::intptr_t result = open([&](HWND dialog) {
        EXPECT_EQ(preview_lines(dialog), std::vector<std::string>{bad});
        click_button(dialog, ID_OK);
        EXPECT_EQ(shown_boxes(), std::vector<std::string>{bad});
        click_button(dialog, ID_CANCEL);
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(daily.TMIN[kMay10], MISSING);
    EXPECT_EQ(season.record.changed, 0);

    // This file has no row in the season's year, so Ok answers with IMPORT_NO_DAYS and the dialog
    // waits for Cancel.
    write_csv("date,tmin,tmax\n2025-05-10,50,70\n");
    open([&](HWND dialog) {
        click_button(dialog, ID_OK);
        EXPECT_EQ(shown_boxes(), std::vector<std::string>{msg::IMPORT_NO_DAYS});
        click_button(dialog, ID_CANCEL);
    });
}

} // namespace
