// The Water Balance dialog driven through its real controls, offscreen: the
// day rows, what each row draws, the prediction buttons, Edit Day, Run Model,
// Keep Changes and Cancel. The model entry is replaced by a double defined
// here, so a run returns fractions chosen by the test and records the inputs
// it was given; everything between the dialog and the entry is the real code.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "io/common.h"
#include "io/safesave.h"
#include "model/wbmodel.h"
#include "platform/testing.h"
#include "platform/win.h"
#include "resources/ids.h"
#include "resources/resources.h"
#include "screens/dialogs.h"
#include "screens/notice.h"
#include "screens/prediction.h"
#include "season/calendar.h"
#include "season/field.h"
#include "season/messages.h"
#include "season/record.h"
#include "season/soilfile.h"
#include "tests/screens_dialog_support.h"

// ---------------------------------------------------------------- the model double

namespace {

// Filled by the model double during a run and read by the tests afterwards. calls adds up over the
// runs of a test, while the other fields describe the latest run only.
struct ModelCall {
    int calls = 0;
    int32_t plday = 0;
    // Copies indexed by day of year, slot 0 included, so tmin[101] is the input for day 101 and
    // stays readable after the run's own arrays are gone.
    std::vector<float> tmin, tmax, srad; // the run's daily inputs, deg C and MJ/m2/day
    HWND notice = nullptr;               // the running notice while the model computes
    HWND notice_owner = nullptr;
    bool notice_visible = false;
};
// Global because the entry's fixed C signature has no room for a context pointer. SetUp resets it,
// so the count covers one test, including every dialog that test opens.
ModelCall model_call;
// The fraction the double writes for a day of year; it writes days PLDAY..365
// only, as the real model does.
std::function<float(int)> model_fraction = [](int) { return 0.0f; };

} // namespace

// Takes the place of the model at link time by defining the same C symbol. Only the arguments the
// double uses are named: it copies the daily inputs, looks at the running notice, then writes one
// fraction per day. The order of the parameters must match the declaration the program calls
// through, since all of them are plain pointers.
extern "C" void WBMODEL(float*, float*, float*, float*, float*, float*, float* SWFRAC, float*,
                        float*, float*, float*, float*, float*, int32_t*, float*, float*,
                        int32_t* PLDAY, float*, float*, float*, float*, float*, float*, float*,
                        float*, float*, float*, float*, float* SRAD, float* TMAX, float* TMIN) {
    ++model_call.calls;
    model_call.plday = *PLDAY;
    // The pointers are taken to address slot 0, so DAY_SLOTS values are copied and the day of year
    // stays the index.
    model_call.tmin.assign(TMIN, TMIN + DAY_SLOTS);
    model_call.tmax.assign(TMAX, TMAX + DAY_SLOTS);
    model_call.srad.assign(SRAD, SRAD + DAY_SLOTS);
    // Has to be looked up here, while the run is in progress: the notice is destroyed before the
    // click on Run Model returns, so a test could not find it afterwards.
    model_call.notice = running_notice();
    if (model_call.notice) {
        model_call.notice_owner = GetParent(model_call.notice);
        model_call.notice_visible = IsWindowVisible(model_call.notice);
    }
    // Slots below the planting day and slot 366 are left as the caller passed them. With planting
    // on day 366 the loop writes nothing at all.
    for (int d = *PLDAY; d <= 365; ++d) SWFRAC[d] = model_fraction(d);
    // As the model does, a report appended in the current folder.
    if (std::FILE* report = std::fopen("wbmodel.out", "ab")) {
        std::fputs("stand-in report\r\n", report);
        std::fclose(report);
    }
}

namespace {

// ---------------------------------------------------------------- fixtures

constexpr COLORREF WHITE = RGB(255, 255, 255);
// Black text marks a day with data and grey a predicted day; a selected row is white on navy
// whichever of the two it is.
constexpr COLORREF BLACK = RGB(0, 0, 0);
constexpr COLORREF GREY = RGB(150, 150, 150);
constexpr COLORREF NAVY = RGB(0, 0, 128);
// Cell background for soil water at or above the trigger; red is used well below it, with the
// mixed colours of SoilWaterCellAgainstTheTrigger in between.
constexpr COLORREF GREEN = RGB(0, 200, 0);
constexpr COLORREF RED = RGB(200, 0, 0);

// float32 results compared within this (deg C, MJ/m2/day).
constexpr float TOLERANCE = 1e-4f;

// The drawn texts end in a fixed number of blanks and the tests compare them exactly, so the
// padding is spelled out as a count in each expected text.
std::string blanks(int n) {
    return std::string(n, ' ');
}

// The texts of the message boxes in the order they came up. SetUp empties it, and a test that only
// cares about one action clears it just before that action.
std::vector<std::string> errors;
// Installed as the message hook, so a box is noted here by its text alone; the second text and the
// flag are ignored.
void record_error(const char* text, const char*, bool) {
    errors.emplace_back(text);
}

// The program instance and a main window that keeps the season record at
// offset 0 of its storage, as the program's main window does; a fixed clock.
using screens_test::fix_today;
using screens_test::instance;
using screens_test::main_window;
using screens_test::start_application;

// A season record with its daily block: empty days, normals of 41 / 78 deg F
// and clear-sky radiation of 20 every day, trigger 0.5, a three-layer soil.
struct Season {
    // The record and its daily block are owned by this object and freed in its destructor. A
    // Season must therefore outlive every dialog opened on it.
    SeasonRecord* record;
    DailyBlock* daily;

    // month_index counts from 0, so (97, 3, 10) is 10 April 1997, day 100 of the year.
    Season(int16_t year, int16_t month_index, int16_t day) {
        record = static_cast<SeasonRecord*>(alloc_or_exit(sizeof(SeasonRecord)));
        daily = static_cast<DailyBlock*>(alloc_or_exit(sizeof(DailyBlock)));
        record->daily = daily;
        reset_daily_block(daily);
        // Starts at 1 because the arrays are indexed by day of year and no day has number 0.
        for (int d = 1; d < DAY_SLOTS; ++d) {
            daily->NTMIN[d] = 41.0f;
            daily->NTMAX[d] = 78.0f;
            daily->CLRAD[d] = 20.0f;
        }
        plant(year, month_index, day);
        // A fraction, like the model's results: 0.5 is the 50 % the soil-water cells are coloured
        // against.
        record->TRGGR = 0.5f;
        record->PLDEP = 5.04f;
        set_default_soil(&record->soil);
        allocate_soil_layers(&record->soil, 3);
        // A profile the model accepts: three layers to 100 cm.
        const float bottoms[] = {0.0f, 20.0f, 50.0f, 100.0f};
        // Layers count from 1, which is why bottoms has an unused entry in front. The bottoms 20,
        // 50 and 100 must keep increasing, or Run Model refuses the season.
        for (int L = 1; L <= 3; ++L) {
            SoilProfile& soil = record->soil;
            soil.SLB[L] = bottoms[L];
            soil.SDUL[L] = 0.30f;
            soil.SLLL[L] = 0.10f;
            soil.SSAT[L] = 0.45f;
            soil.RWUCN[L] = 0.25f;
            soil.SSKS[L] = 5.0f;
            soil.SWCX[L] = 1.25f;
            soil.InitSW[L] = 0.25f;
        }
        record->IRDEP = 100.8f;
        record->PHYL = 40.6f;
        record->main_window = main_window;
        record->instance = instance;
        record->season_open = 1;
    }
    // The record is released last, because the soil reset and release_field both still work on it.
    ~Season() {
        set_default_soil(&record->soil);
        release_field(record);
        release(daily);
        release(record);
    }
    // A copy would hold the same two pointers and free them a second time.
    Season(const Season&) = delete;
    Season& operator=(const Season&) = delete;

    // Keeps the separate date fields and PDATE in step. PDATE is year times 1000 plus day of year,
    // so 10 April 1997 is stored as 97100.
    void plant(int16_t year, int16_t month_index, int16_t day) {
        record->PYEAR = year;
        record->PMONTH = month_index;
        record->PDAY = day;
        record->PDATE = date_to_yyddd(year, month_index, day);
    }
    // Takes the year back out of PDATE: 97100 - 97 * 1000 = 100. Row i of the list is day
    // planting_day() + i.
    int planting_day() const { return record->PDATE - record->PYEAR * 1000; }

    // A committed day with data.
    void observe(int doy, float tmin, float tmax, float rain, float irr, char cover,
                 float solar = MISSING) {
        // Only the committed arrays are written, not the working ones, so the tests call this
        // before opening the dialog, which starts from the committed days.
        daily->TMIN[doy] = tmin;
        daily->TMAX[doy] = tmax;
        daily->RAIN[doy] = rain;
        daily->IRR[doy] = irr;
        daily->COVER[doy] = cover;
        // MISSING unless the caller gives a value, so an observed day normally carries no solar
        // radiation of its own.
        daily->SOLRD[doy] = solar;
    }
};

// The committed arrays, to compare before and after.
struct Committed {
    // Full copies of all slots, so a stray write to a day outside the season shows up in the
    // comparison too.
    std::vector<float> tmin, tmax, rain, irr, solrd;
    std::string cover;
    explicit Committed(const DailyBlock* d)
        : tmin(d->TMIN, d->TMIN + DAY_SLOTS), tmax(d->TMAX, d->TMAX + DAY_SLOTS),
          rain(d->RAIN, d->RAIN + DAY_SLOTS), irr(d->IRR, d->IRR + DAY_SLOTS),
          solrd(d->SOLRD, d->SOLRD + DAY_SLOTS), cover(d->COVER, d->COVER + DAY_SLOTS) {}
    // Compares every float exactly, without a tolerance: the tests ask whether anything was
    // written, not whether values are close.
    bool operator==(const Committed&) const = default;
};

// The working arrays likewise.
struct Working {
    // The W arrays hold the dialog's uncommitted edits. Keeping them in a type apart from
    // Committed stops a test from comparing one set with the other by mistake.
    std::vector<float> tmin, tmax, rain, irr, solrd;
    std::string cover;
    explicit Working(const DailyBlock* d)
        : tmin(d->WTMIN, d->WTMIN + DAY_SLOTS), tmax(d->WTMAX, d->WTMAX + DAY_SLOTS),
          rain(d->WRAIN, d->WRAIN + DAY_SLOTS), irr(d->WIRR, d->WIRR + DAY_SLOTS),
          solrd(d->WSOLRD, d->WSOLRD + DAY_SLOTS), cover(d->WCOVER, d->WCOVER + DAY_SLOTS) {}
    bool operator==(const Working&) const = default;
};

// What one row draws: five texts, the cover icon, and the soil-water cell
// once a run has filled it.
struct Row {
    // In the order they were drawn, which the accessors rely on. A reading's day draws one more
    // text after the date and shifts the rest by one, so that test reads the operations directly
    // instead of using the accessors.
    std::vector<DrawOp> ops;
    // at() throws when a row drew too little, so a short row fails the test instead of reading
    // past the end.
    const DrawOp& date() const { return ops.at(0); }
    const DrawOp& rain() const { return ops.at(1); }
    const DrawOp& tmin() const { return ops.at(2); }
    const DrawOp& tmax() const { return ops.at(3); }
    const DrawOp& irr() const { return ops.at(4); }
    const DrawOp& icon() const { return ops.at(5); }
    // The seventh operation is there only when the row has a soil-water value to show; a null
    // result is how the tests recognise a row without a cell.
    const DrawOp* soil_water() const { return ops.size() > 6 ? &ops[6] : nullptr; }
};

// Row 0 is the planting day, so the row of a day is its day of year less the planting day.
Row draw_row(HWND dialog, int index) {
    return Row{draw_list_item(dialog, IDC_DAY_LIST, index)};
}

// For queries such as LB_GETCOUNT that need no lParam.
LRESULT list_message(HWND dialog, UINT message, WPARAM wParam = 0) {
    return SendDlgItemMessage(dialog, IDC_DAY_LIST, message, wParam, 0);
}

// How a test leaves the dialog.
enum class Close { KeepChanges, CancelButton, Escape, CloseBox };

// Shared set-up for driving the dialog. DialogBox is modal and does not return until the dialog
// ends, so a test hands its steps to open(), which runs them from the dialog hook and then closes
// the dialog itself.
class WaterBalance : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { start_application(); }

    void SetUp() override {
        // A fatal failure here keeps the test body from running, since every test opens its dialog
        // over this window.
        ASSERT_NE(main_window, nullptr);
        errors.clear();
        set_message_hook(record_error);
        // Clears the previous test's counts and inputs; the tests compare calls with absolute
        // numbers.
        model_call = ModelCall{};
        model_fraction = [](int) { return 0.0f; };
        fix_today(97, 3, 20); // 20 April 1997, day 110
    }
    void TearDown() override {
        // The hooks are global, so they are taken down here to keep them from reaching the next
        // test. open() removes the dialog hook as well.
        set_dialog_hook(nullptr);
        set_message_hook(nullptr);
        fix_clock(nullptr);
        // The test's Season is already destroyed by now, so the window must not keep a pointer to
        // its record.
        SetWindowLongPtr(main_window, 0, 0);
    }

    // Opens the dialog over the main window as the menu command does, runs
    // `act` inside it, then leaves it the way `close` says; returns the
    // dialog's result. An Edit Day dialog opened meanwhile is filled by
    // `edit_fill` and answered with `edit_answer`.
    std::intptr_t open(Season& season, const std::function<void(HWND)>& act,
                       Close close = Close::CancelButton) {
        // The dialog finds its season through this slot of the main window, so it has to be filled
        // before DialogBox runs.
        SetWindowLongPtr(main_window, 0, reinterpret_cast<std::intptr_t>(season.record));
        // The list covers one opening only, so edit_day_openings() does not count dialogs from an
        // earlier open() in the same test.
        opened.clear();
        // Called for each dialog that opens, with its template name. An Edit Day dialog opens
        // while act is still running, so this hook is entered again inside itself. It captures the
        // parameters by reference, which holds because DialogBox returns before they go out of
        // scope.
        set_dialog_hook([&](HWND dialog, const char* name) {
            opened.emplace_back(name);
            // Filled and answered at once, then left: act and the closing step below are meant for
            // the Water Balance dialog only.
            if (std::string(name) == "EditDayDlg") {
                if (edit_fill) edit_fill(dialog);
                click_button(dialog, edit_answer);
                return;
            }
            if (std::string(name) != "WatbalDlg") return;
            act(dialog);
            // Reached even when a fatal assertion inside act fails, because that only returns from
            // act's own lambda. Without a closing step the modal dialog would stay open and the
            // test would hang.
            switch (close) {
            case Close::KeepChanges:
                click_button(dialog, ID_OK);
                break;
            case Close::CancelButton:
                click_button(dialog, ID_CANCEL);
                break;
            case Close::Escape:
                press_escape(dialog);
                break;
            case Close::CloseBox:
                close_window(dialog);
                break;
            }
        });
        const std::intptr_t result = DialogBox(instance, "WatbalDlg", main_window, WATBALDLGPROC);
        // The hook refers to this call's locals and must be gone before they are.
        set_dialog_hook(nullptr);
        return result;
    }

    // Counts the Edit Day dialogs of the latest open() call. It can be asked inside act as well as
    // after open() has returned.
    int edit_day_openings() const {
        int n = 0;
        for (const std::string& name : opened) n += name == "EditDayDlg";
        return n;
    }

    std::vector<std::string> opened; // templates opened, in order
    // Both answers stay in force for every open() of a test. gtest builds a new fixture object for
    // each test, so they start again as no filling and Cancel.
    std::function<void(HWND)> edit_fill;
    int edit_answer = ID_CANCEL;
};

// ---------------------------------------------------------------- rows

struct RowsCase {
    // One planting date and one current date, with the list expected from them. The month numbers
    // count from 0, as in Season.
    const char* name;
    int16_t year, month_index, day; // planting
    int today_year, today_month, today_day;
    // The number of rows, the selected row and the first row in view, the last two counted from 0.
    int count, selected, top;
    const char* first_date;
    const char* last_date;
};

// The list runs from the planting day to 31 December: day 100 of 1997 gives 365 - 100 + 1 = 266
// rows, and day 366 of 1996 gives one. Today selects its own row only when it falls inside the
// season; on 10 May, day 130, that is row 130 - 100 = 30. Before planting or in another year row 0
// is selected.
TEST_F(WaterBalance, ListsEveryDayFromPlantingWithTodaySelected) {
    const RowsCase cases[] = {
        {"31 December, leap year", 96, 11, 31, 97, 0, 1, 1, 0, 0, "12/31/96", "12/31/96"},
        {"1 January, leap year", 96, 0, 1, 96, 0, 1, 366, 0, 0, "1/1/96", "12/31/96"},
        {"1 January, common year", 97, 0, 1, 98, 5, 1, 365, 0, 0, "1/1/97", "12/31/97"},
        {"today is row 30", 97, 3, 10, 97, 4, 10, 266, 30, 19, "4/10/97", "12/31/97"},
        {"today is row 5", 97, 3, 10, 97, 3, 15, 266, 5, 0, "4/10/97", "12/31/97"},
        {"today before planting", 97, 3, 10, 97, 2, 1, 266, 0, 0, "4/10/97", "12/31/97"},
        {"today in a later year", 97, 3, 10, 98, 3, 20, 266, 0, 0, "4/10/97", "12/31/97"},
    };
    for (const RowsCase& c : cases) {
        SCOPED_TRACE(c.name);
        Season season(c.year, c.month_index, c.day);
        // Replaces the date fixed by SetUp, and must come before open() because the selection is
        // already made when the steps run.
        fix_today(c.today_year, c.today_month, c.today_day);
        open(season, [&](HWND dialog) {
            EXPECT_EQ(list_message(dialog, LB_GETCOUNT), c.count);
            EXPECT_EQ(list_message(dialog, LB_GETCURSEL), c.selected);
            // With row 30 selected the list is scrolled to row 19, which leaves eleven rows above
            // the selection; row 5 is in view without scrolling.
            EXPECT_EQ(list_message(dialog, LB_GETTOPINDEX), c.top);
            EXPECT_EQ(draw_row(dialog, 0).date().text, c.first_date + blanks(17));
            EXPECT_EQ(draw_row(dialog, c.count - 1).date().text, c.last_date + blanks(17));
            // Mostly cloudy and mild are the settings at every opening, whatever the dates.
            EXPECT_TRUE(IsDlgButtonChecked(dialog, IDC_PREDICT_MOSTLY_CLOUDY));
            EXPECT_TRUE(IsDlgButtonChecked(dialog, IDC_PREDICT_MILD));
            EXPECT_FALSE(IsDlgButtonChecked(dialog, IDC_PREDICT_SUNNY));
            EXPECT_FALSE(IsDlgButtonChecked(dialog, IDC_PREDICT_COLD));
        });
    }
}

// Days 0, 366 and 400 do not exist in 1997. The dialog still opens, with an empty list and without
// a message.
TEST_F(WaterBalance, CorruptPlantingDayListsNothing) {
    for (int doy : {0, 366, 400}) {
        SCOPED_TRACE(doy);
        Season season(97, 0, 1);
        // Only PDATE is spoiled and PYEAR stays 97, so the day taken from it is exactly doy: 97366
        // - 97000 = 366, valid in a leap year but not in this one.
        season.record->PDATE = 97000 + doy;
        const Committed before(season.daily);
        open(season, [&](HWND dialog) {
            EXPECT_EQ(list_message(dialog, LB_GETCOUNT), 0);
            // Edit Day without a row does nothing.
            click_button(dialog, IDC_EDIT_DAY);
        });
        // Edit Day was clicked with no row to act on, so neither its dialog nor a refusal may have
        // appeared.
        EXPECT_EQ(edit_day_openings(), 0);
        EXPECT_TRUE(errors.empty());
        EXPECT_TRUE(Committed(season.daily) == before);
    }
}

// Three kinds of row in one list: row 0 has data, row 1 is predicted from the normals, and row 10
// is today and therefore selected.
TEST_F(WaterBalance, RowsDrawTheirColumnsInBlackGreyOrSelected) {
    Season season(97, 3, 10); // day 100; today 20 April is row 10
    season.observe(100, 47.0f, 67.0f, 0.25f, 1.5f, 'P');
    open(season, [&](HWND dialog) {
        const Row observed = draw_row(dialog, 0);
        // Fatal, because the checks below index the operations directly.
        ASSERT_EQ(observed.ops.size(), 6u) << "no soil-water cell before a run";
        EXPECT_EQ(observed.date().text, "4/10/97" + blanks(17));
        EXPECT_EQ(observed.rain().text, " 0.25" + blanks(20));
        EXPECT_EQ(observed.tmin().text, "   47" + blanks(20));
        EXPECT_EQ(observed.tmax().text, "   67" + blanks(20));
        EXPECT_EQ(observed.irr().text, " 1.50" + blanks(21));
        EXPECT_EQ(observed.icon().kind, DrawOp::Icon);
        EXPECT_EQ(observed.icon().text, "PSUN_I");
        // The first five operations are texts; the sixth is the icon, whose colours are not
        // compared.
        for (int k = 0; k < 5; ++k) {
            EXPECT_EQ(observed.ops[k].text_color, BLACK);
            EXPECT_EQ(observed.ops[k].back_color, WHITE);
        }
        // Seven columns of equal width, all at the row's top edge.
        const int w = observed.rain().x - observed.date().x;
        // The width is measured from the first two columns and must be positive, otherwise the k *
        // w comparison would also pass with all columns on top of each other.
        EXPECT_GT(w, 0);
        for (int k = 0; k < 6; ++k) {
            EXPECT_EQ(observed.ops[k].x - observed.date().x, k * w) << "column " << k;
            EXPECT_EQ(observed.ops[k].y, observed.date().y);
        }

        // Day 101 has no data: it shows the normals 41 and 78, no rain or irrigation, and the icon
        // of the mostly cloudy prediction.
        const Row predicted = draw_row(dialog, 1);
        ASSERT_EQ(predicted.ops.size(), 6u);
        EXPECT_EQ(predicted.rain().text, " 0.00" + blanks(20));
        EXPECT_EQ(predicted.tmin().text, "   41" + blanks(20));
        EXPECT_EQ(predicted.tmax().text, "   78" + blanks(20));
        EXPECT_EQ(predicted.irr().text, " 0.00" + blanks(21));
        EXPECT_EQ(predicted.icon().text, "MCDY_I");
        for (int k = 0; k < 5; ++k) {
            EXPECT_EQ(predicted.ops[k].text_color, GREY);
            EXPECT_EQ(predicted.ops[k].back_color, WHITE);
        }

        const Row selected = draw_row(dialog, 10);
        ASSERT_EQ(selected.ops.size(), 6u);
        for (int k = 0; k < 5; ++k) {
            EXPECT_EQ(selected.ops[k].text_color, WHITE);
            EXPECT_EQ(selected.ops[k].back_color, NAVY);
        }
        // A row below the selection drawn once it is selected.
        click_list_item(dialog, IDC_DAY_LIST, 0);
        // Moving the selection turns the observed row 0 navy and gives row 10, which has no data,
        // its predicted grey back.
        EXPECT_EQ(draw_row(dialog, 0).date().back_color, NAVY);
        EXPECT_EQ(draw_row(dialog, 10).date().text_color, GREY);
    });
}

// The site's forecast where the dialog looks for it, in a data folder of the
// test's own (the suite's other tests run beside it in the working folder),
// removed afterwards.
struct SiteForecast {
    // Kept so that the destructor can remove exactly what the constructor made. The object must
    // live as long as the dialog that reads the forecast.
    std::string root, folder, file;
    SiteForecast(const DailyBlock* daily, const std::string& text) {
        // A writable array, since mkdtemp replaces the six X characters in place with the name it
        // chose.
        char pattern[] = "/tmp/watbal-forecast.XXXXXX";
        if (!::mkdtemp(pattern)) ADD_FAILURE() << "cannot create a temporary folder";
        root = pattern;
        // Must come before the startup_path calls, which build their paths on this folder.
        set_startup_dir(root.c_str());
        folder = startup_path("forecasts");
        // The dialog looks for a file named after the site, so the name is taken from the same
        // daily block that the season uses.
        file = startup_path(("forecasts/" + std::string(daily->SITE) + ".csv").c_str());
        ::mkdir(folder.c_str(), 0777);
        std::FILE* f = std::fopen(file.c_str(), "wb");
        std::fputs(text.c_str(), f);
        std::fclose(f);
    }
    // rmdir removes only empty folders, so the file goes first, then its folder, then the root.
    ~SiteForecast() {
        std::remove(file.c_str());
        ::rmdir(folder.c_str());
        ::rmdir(root.c_str());
        set_startup_dir("");
    }
};

// Row 11 is 21 April with a full forecast, row 12 has rain only, and row 13 has no line in the
// file. Rows 11 and 12 are drawn in teal, while row 13 stays an ordinary grey prediction.
TEST_F(WaterBalance, ForecastDaysDrawTheForecastInAColourOfTheirOwnAndRunOnIt) {
    constexpr COLORREF TEAL = RGB(0, 110, 140);
    Season season(97, 3, 10); // today 20 April is row 10
    const SiteForecast forecast(season.daily, "date,tmin,tmax,rain,cover\n"
                                              "1997-04-20,30,40,3.0,C\n" // today: not used
                                              "1997-04-21,50,70,0.5,S\n"
                                              "1997-04-22,,,0.1,\n");
    open(season, [&](HWND dialog) {
        EXPECT_TRUE(errors.empty());
        EXPECT_EQ(draw_row(dialog, 10).rain().text_color, WHITE); // today, selected
        // The file gives 3.0 of rain for today, so 0.00 shows that its line for today was passed
        // over.
        EXPECT_EQ(draw_row(dialog, 10).rain().text, " 0.00" + blanks(20));
        // Hot and cloudy are chosen so that a forecast row following the buttons would show: its
        // minimum would read 60 instead of 50 and its icon CDY_I instead of SUN_I.
        click_button(dialog, IDC_PREDICT_HOT);
        click_button(dialog, IDC_PREDICT_CLOUDY);
        const Row given = draw_row(dialog, 11);
        EXPECT_EQ(given.rain().text, " 0.50" + blanks(20));
        EXPECT_EQ(given.tmin().text, "   50" + blanks(20)); // the forecast's, without the offset
        EXPECT_EQ(given.tmax().text, "   70" + blanks(20));
        EXPECT_EQ(given.icon().text, "SUN_I"); // its own cover, whatever the buttons say
        for (int k = 0; k < 5; ++k) EXPECT_EQ(given.ops[k].text_color, TEAL);
        // The 22 April line leaves both temperatures and the cover empty. The temperatures fall
        // back to the normals, 41 rather than the 51 of the hot setting, but the cover falls back
        // to the prediction, here cloudy.
        const Row normals = draw_row(dialog, 12); // the normals, without the offset
        EXPECT_EQ(normals.rain().text, " 0.10" + blanks(20));
        EXPECT_EQ(normals.tmin().text,
                  format_text("%5.0f", double(season.daily->NTMIN[112])) + blanks(20));
        EXPECT_EQ(normals.icon().text, "CDY_I"); // none given: the prediction's
        EXPECT_EQ(normals.rain().text_color, TEAL);
        EXPECT_EQ(draw_row(dialog, 13).rain().text_color, GREY);
        // The forecast goes on the engine: the model entry is not called, and
        // every day still gets its soil water.
        click_button(dialog, IDC_RUN_MODEL);
        EXPECT_EQ(model_call.calls, 0);
        // A past day without data, a forecast day and a day far beyond the forecast: all three
        // must have a value after the run.
        for (int i : {0, 11, 100}) EXPECT_NE(draw_row(dialog, i).soil_water(), nullptr) << i;
        // A forecast day is still a day after today.
        click_list_item(dialog, IDC_DAY_LIST, 11);
        // Leaves only the boxes raised by the Edit Day click below.
        errors.clear();
        click_button(dialog, IDC_EDIT_DAY);
        EXPECT_EQ(errors, std::vector<std::string>{msg::CANNOT_EDIT_FUTURE});
    });
    EXPECT_EQ(edit_day_openings(), 0);
}

// One unreadable value discards the whole file, including the good minimum of 50 on the same line,
// so row 11 is drawn as predicted and the run goes through the model entry again.
TEST_F(WaterBalance, ABadForecastIsToldAndTheDaysAheadArePredicted) {
    Season season(97, 3, 10);
    const SiteForecast forecast(season.daily, "date,tmin,tmax,rain\n1997-04-21,50,cold,0\n");
    open(season, [&](HWND dialog) {
        // The message comes while the dialog opens, before any step of the test.
        ASSERT_EQ(errors.size(), 1u);
        // Searched for from the line number on, because the text in front of it is not part of
        // what is compared.
        EXPECT_NE(
            errors[0].find(
                ": Line 2: tmax \"cold\" is not a number (header row: line 1, date, tmin, tmax, "
                "rain) - nothing of it used"),
            std::string::npos)
            << errors[0];
        EXPECT_EQ(draw_row(dialog, 11).rain().text_color, GREY);
        click_button(dialog, IDC_RUN_MODEL);
        // One call here against none in the test above: only an accepted forecast takes the run
        // away from the entry.
        EXPECT_EQ(model_call.calls, 1);
    });
}

TEST_F(WaterBalance, CoverIconFollowsTheCode) {
    Season season(97, 3, 10);
    const struct {
        char cover;
        const char* icon;
    } cases[] = {{'S', "SUN_I"},  {'P', "PSUN_I"}, {'L', "MCDY_I"}, {'C', "CDY_I"},
                 {'V', "VCDY_I"}, {'I', "UNDF_I"}, {'U', "UNDF_I"}};
    int doy = 100;
    for (const auto& c : cases) season.observe(doy++, 50.0f, 70.0f, 0.0f, 0.0f, c.cover);
    open(season, [&](HWND dialog) {
        for (int i = 0; i < static_cast<int>(std::size(cases)); ++i)
            EXPECT_EQ(draw_row(dialog, i).icon().text, cases[i].icon) << cases[i].cover;
    });
}

// The texts are filled in although the controls are hidden. Years count from 1900, so 105 appears
// as 2005.
TEST_F(WaterBalance, HiddenCurrentDayLines) {
    const struct {
        int year, month_index, day;
        const char* line;
    } cases[] = {{97, 1, 2, "Date: Febuary 2, 1997"}, {105, 9, 31, "Date: October 31, 2005"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        Season season(97, 0, 1);
        fix_today(c.year, c.month_index, c.day);
        open(season, [&](HWND dialog) {
            EXPECT_EQ(control_text(dialog, IDC_CURRENT_DATE), c.line);
            // Before a run there is no leaf area to show; after one the same control carries a
            // number, as the next test checks.
            EXPECT_EQ(control_text(dialog, IDC_CURRENT_LAI), "Leaf Area Index: N/A");
            EXPECT_FALSE(control_visible(dialog, IDC_CURRENT_DATE));
            EXPECT_FALSE(control_visible(dialog, IDC_CURRENT_LAI));
            EXPECT_FALSE(control_visible(dialog, IDC_CURRENT_GROUP));
            // Shows that the other controls are hidden themselves and not merely part of a dialog
            // that is not on screen.
            EXPECT_TRUE(control_visible(dialog, IDC_DAY_LIST));
        });
    }
}

// ---------------------------------------------------------------- soil-water cells

struct CellCase {
    // The fraction the double returns for the row, before any clamping.
    float soil_water;
    std::string text; // empty: no cell
    COLORREF back;
};

// The percentage is cut, not rounded, and clamped to 0..100. It is followed by one blank for each
// full 5 %, which makes the coloured cell a bar: 75 gets 15 blanks, 46 gets 9 and 100 gets 20. A
// value equal to the trigger already counts as enough water.
TEST_F(WaterBalance, SoilWaterCellAgainstTheTrigger) {
    const CellCase cases[] = {
        {0.755f, "75" + blanks(15), GREEN},
        {0.46f, "46" + blanks(9), RGB(200, 80, 0)},
        {0.48f, "47" + blanks(9), RGB(160, 200, 0)}, // 0.48 is 0.4799999 in float32: cut
        {0.44f, "43" + blanks(8), RED},              // 0.4399999
        {0.5f, "50" + blanks(10), GREEN},            // at the trigger
        {-0.2f, "0", RED},
        {1.3f, "100" + blanks(20), GREEN},
    };
    Season season(97, 3, 10);
    const int first = season.planting_day();
    // Row i gets the fraction of cases[i]: day 100 the first, day 106 the last. Later days get
    // 0.5. The index cannot be negative, as the double starts at the planting day.
    model_fraction = [&](int d) {
        const int i = d - first;
        return i < static_cast<int>(std::size(cases)) ? cases[i].soil_water : 0.5f;
    };
    open(season, [&](HWND dialog) {
        // Checked for the whole list before the run, so the cells found afterwards can only come
        // from it.
        for (int i = 0; i < list_message(dialog, LB_GETCOUNT); ++i)
            ASSERT_EQ(draw_row(dialog, i).soil_water(), nullptr) << "row " << i;
        click_button(dialog, IDC_RUN_MODEL);
        ASSERT_EQ(model_call.calls, 1);
        EXPECT_EQ(model_call.plday, first);
        EXPECT_EQ(control_text(dialog, IDC_CURRENT_LAI), "Leaf Area Index:  0.00");
        for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) {
            SCOPED_TRACE(cases[i].soil_water);
            // Twice: the clamped value stored back draws the same.
            for (int pass = 0; pass < 2; ++pass) {
                const Row row = draw_row(dialog, i);
                if (cases[i].text.empty()) {
                    EXPECT_EQ(row.soil_water(), nullptr);
                    continue;
                }
                ASSERT_NE(row.soil_water(), nullptr);
                const DrawOp& cell = *row.soil_water();
                EXPECT_EQ(cell.kind, DrawOp::Text);
                EXPECT_EQ(cell.text, cases[i].text);
                EXPECT_EQ(cell.text_color, WHITE);
                EXPECT_EQ(cell.back_color, cases[i].back);
                const int w = row.rain().x - row.date().x;
                // The cell is the seventh column, but it starts 20 to the left of where six column
                // widths would put it.
                EXPECT_EQ(cell.x, row.date().x + 6 * w - 20);
            }
        }
    });
}

// A season the model is not defined for: one box with the reason, no model
// call, and no soil water in any row, also after an earlier run filled them.
TEST_F(WaterBalance, RunOnASeasonThatCannotRunSaysWhyAndShowsNoSoilWater) {
    // A plain value for every day, so that a cell left over from the earlier run would be seen in
    // any row.
    model_fraction = [](int) { return 0.4f; };
    Season season(97, 3, 10);
    open(season, [&](HWND dialog) {
        click_button(dialog, IDC_RUN_MODEL);
        ASSERT_EQ(model_call.calls, 1);
        ASSERT_NE(draw_row(dialog, 0).soil_water(), nullptr);
        // spoil breaks one value of the open season and mend restores it, so each case fails for
        // its own reason only.
        struct Case {
            const char* what;
            std::function<void()> spoil, mend;
            const char* reason;
        };
        // In the second case layer 2 ends at 20, the same depth as layer 1. Equal bottoms are
        // refused as well as decreasing ones, and the message names the lower layer.
        const Case cases[] = {
            {"management depth 0", [&] { season.record->IRDEP = 0.0f; },
             [&] { season.record->IRDEP = 100.8f; },
             "the management depth must be greater than 0"},
            {"bottoms not increasing", [&] { season.record->soil.SLB[2] = 20.0f; },
             [&] { season.record->soil.SLB[2] = 50.0f; },
             "layer bottoms must increase with depth (layer 2)"},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            c.spoil();
            errors.clear();
            click_button(dialog, IDC_RUN_MODEL);
            // Still the one call of the first run: the season is refused before the entry is
            // reached.
            EXPECT_EQ(model_call.calls, 1);
            ASSERT_EQ(errors.size(), 1u);
            EXPECT_EQ(errors[0], format_text(msg::MODEL_CANNOT_RUN, c.reason));
            for (int i = 0; i < list_message(dialog, LB_GETCOUNT); ++i)
                ASSERT_EQ(draw_row(dialog, i).soil_water(), nullptr) << "row " << i;
            // Needed for the next case and for the good run after the loop.
            c.mend();
        }
        // The model's trace file as a FIFO: refused before the run, which
        // would otherwise wait for a reader for ever.
        click_button(dialog, IDC_RUN_MODEL);
        // The second call to the model has filled the cells again, so the blank rows checked after
        // the next run are the work of that run.
        ASSERT_NE(draw_row(dialog, 0).soil_water(), nullptr);
        ::unlink("OUT");
        // The name was unlinked first because mkfifo fails when it already exists, and an earlier
        // run may have left an ordinary file there.
        ASSERT_EQ(::mkfifo("OUT", 0600), 0);
        errors.clear();
        click_button(dialog, IDC_RUN_MODEL);
        ::unlink("OUT");
        // One call from the first run and one from the good run just above; the run against the
        // FIFO added none.
        EXPECT_EQ(model_call.calls, 2);
        EXPECT_EQ(errors,
                  std::vector<std::string>{format_text(
                      msg::RUN_OUTPUT_REFUSED, (std::string("OUT: ") + msg::IS_FIFO).c_str())});
        for (int i = 0; i < list_message(dialog, LB_GETCOUNT); ++i)
            ASSERT_EQ(draw_row(dialog, i).soil_water(), nullptr) << "row " << i;

        // A run whose fraction is no finite number on some day (a soil the
        // model cannot use): the reason, and no soil water on any day.
        const int bad_day = season.planting_day() + 5;
        // Only day 105 gets the bad value and every other day 0.4, yet no row may show a cell: a
        // result is shown for the whole season or not at all.
        for (const float bad : {std::nanf(""), std::numeric_limits<float>::infinity()}) {
            SCOPED_TRACE(bad);
            model_fraction = [&](int d) { return d == bad_day ? bad : 0.4f; };
            errors.clear();
            const int calls = model_call.calls;
            click_button(dialog, IDC_RUN_MODEL);
            // Unlike the refusals above, this one comes after the model has run, since the fault
            // is in its result.
            EXPECT_EQ(model_call.calls, calls + 1);
            // Two messages, one inside the other: the inner names the day, 105, and becomes the
            // reason in the outer.
            EXPECT_EQ(errors, std::vector<std::string>{format_text(
                                  msg::MODEL_CANNOT_RUN,
                                  format_text(msg::MODEL_RESULT_NOT_FINITE, bad_day).c_str())});
            for (int i = 0; i < list_message(dialog, LB_GETCOUNT); ++i)
                ASSERT_EQ(draw_row(dialog, i).soil_water(), nullptr) << "row " << i;
        }
    });
}

// A trace that cannot be written (the disk is full) does not stop the runs,
// and is told once in a box for the whole session, not at every run.
TEST_F(WaterBalance, TraceFailuresAreToldOncePerSession) {
    // Starts from the real calls and replaces only openat, so every other file operation still
    // works.
    FileCalls full = system_file_calls();
    full.openat = [](int, const char*, int, mode_t) {
        // Fails the way the real call does, with -1 and the reason in errno; the expected text
        // below is built from the same error number.
        errno = ENOSPC;
        return -1;
    };
    model_fraction = [](int) { return 0.6f; };
    Season season(97, 3, 10);
    open(season, [&](HWND dialog) {
        // Put in place only once the dialog is open, and taken out again before the checks, so
        // that just the two runs meet the full disk.
        set_file_calls(&full);
        errors.clear();
        click_button(dialog, IDC_RUN_MODEL);
        click_button(dialog, IDC_RUN_MODEL);
        set_file_calls(nullptr);
        EXPECT_EQ(model_call.calls, 2);
        const std::string told = format_text(msg::RUN_OUTPUT_FAILED, "OUT", std::strerror(ENOSPC));
        // Counts this one text instead of the size of the list, so boxes about anything else do
        // not disturb the check.
        EXPECT_EQ(std::count(errors.begin(), errors.end(), told), 1);
        ASSERT_NE(draw_row(dialog, 0).soil_water(), nullptr);
    });
}

// Values no field can have: the model runs on them all the same and the rows
// show its soil water, and the reason is told once while the dialog is open.
TEST_F(WaterBalance, RunOnImpossibleValuesRunsAndTellsTheReasonOnce) {
    // 0.4 is an ordinary result, so the cells appear although the inputs make no sense.
    model_fraction = [](int) { return 0.4f; };
    Season season(97, 3, 10);
    season.record->PLD = 4.3f;
    // A fraction, so 5.0 reads as 500 % in the message.
    season.record->TRGGR = 5.0f;
    const std::string trigger =
        format_text(msg::MODEL_RAN_ON_IMPOSSIBLE, "the trigger is 500 %, outside 0 to 100 %");
    // Opened twice because the memory of what was told lasts for one opening: the second must tell
    // the same reason again, once.
    for (int opening = 1; opening <= 2; ++opening) {
        SCOPED_TRACE(opening);
        open(season, [&](HWND dialog) {
            errors.clear();
            click_button(dialog, IDC_RUN_MODEL);
            click_button(dialog, IDC_RUN_MODEL);
            // Each opening makes three runs, and the last is taken off the count at its end. That
            // leaves 2 here in the first opening and 2 + 2 = 4 in the second.
            EXPECT_EQ(model_call.calls, 2 * opening);
            ASSERT_NE(draw_row(dialog, 0).soil_water(), nullptr);
            EXPECT_EQ(errors, std::vector<std::string>{trigger});
            // Another reason is told in its turn.
            season.record->soil.SSAT[1] = season.record->soil.SDUL[1] - 0.01f;
            // Saturation of layer 1 is now 0.29, just under its SDUL of 0.30. The trigger is still
            // impossible but has been told already, so only the new reason may appear.
            errors.clear();
            click_button(dialog, IDC_RUN_MODEL);
            ASSERT_EQ(errors.size(), 1u);
            EXPECT_NE(errors[0].find("is above saturation"), std::string::npos) << errors[0];
            // Back above SDUL, at 0.40, so the second opening starts with the trigger as its
            // reason again.
            season.record->soil.SSAT[1] = season.record->soil.SDUL[1] + 0.1f;
            model_call.calls -= 1;
        });
    }
}

// Day 100 gives 700 % 100 = 0, day 101 gives 7, day 102 gives 14, so neighbouring days always
// differ. The added half percent keeps float rounding from pushing the cut value down to the next
// lower whole number.
TEST_F(WaterBalance, RunStoresEachDaysOwnResult) {
    // Each day a different whole percentage, so a row reading its neighbour's
    // slot shows.
    model_fraction = [](int d) { return ((d * 7) % 100 + 0.5f) / 100.0f; };
    Season season(97, 3, 10);
    open(season, [&](HWND dialog) {
        click_button(dialog, IDC_RUN_MODEL);
        const int count = static_cast<int>(list_message(dialog, LB_GETCOUNT));
        ASSERT_EQ(count, 266);
        for (int i = 0; i < count; ++i) {
            const int d = season.planting_day() + i;
            const Row row = draw_row(dialog, i);
            ASSERT_NE(row.soil_water(), nullptr) << "day " << d;
            const std::string expected = std::to_string((d * 7) % 100);
            // Only the leading digits are compared, because the number of blanks behind them
            // changes with the value.
            EXPECT_EQ(row.soil_water()->text.substr(0, expected.size()), expected) << "day " << d;
        }
    });
}

// A reading's day has a mark at the end of its date, and a run shows the
// reading there: the engine runs the season with it.
TEST_F(WaterBalance, AReadingsDayIsMarkedAndTheRunShowsTheReading) {
    // The real run writes OUT and wbmodel.out: in a folder of its own, not
    // the one the other tests of this program share, which some make a FIFO.
    const std::filesystem::path shared = std::filesystem::current_path();
    std::string own = (std::filesystem::temp_directory_path() / "dewlet-wb-XXXXXX").string();
    // mkdtemp writes the chosen name into the string itself, so own is the real path from here on.
    ASSERT_NE(::mkdtemp(own.data()), nullptr);
    std::filesystem::current_path(own);
    // Restores the working folder however the test ends, including an early return from a failed
    // assertion. It leaves the folder before deleting it, and the error_code overload keeps a
    // failed removal from throwing out of the destructor.
    struct Back {
        std::filesystem::path shared, own;
        ~Back() {
            std::filesystem::current_path(shared);
            std::error_code ignored;
            std::filesystem::remove_all(own, ignored);
        }
    } back{shared, own};
    Season season(97, 3, 10); // day 100; today is day 110
    // Dates are year times 1000 plus day of year: 97105 is 15 April, row 5. The value is in
    // percent, while the model's results are fractions.
    put_reading(edit_field(season.record), SoilReading{97105, 48.0f, {}});
    put_reading(edit_field(season.record), SoilReading{97111, 90.0f, {}}); // after today: not used
    open(season, [&](HWND dialog) {
        // Counts the texts drawn on the mark's own background colour, a colour that no other cell
        // uses in these tests.
        const auto marks = [&](int index) {
            int n = 0;
            for (const DrawOp& op : draw_list_item(dialog, IDC_DAY_LIST, index))
                n += op.kind == DrawOp::Text && op.back_color == RGB(74, 20, 140);
            return n;
        };
        // The range takes in row 11, the day of the second reading, which must stay without a mark
        // because it lies after today.
        for (int i = 0; i < 20; ++i) EXPECT_EQ(marks(i), i == 5 ? 1 : 0) << i;
        const std::vector<DrawOp> ops = draw_list_item(dialog, IDC_DAY_LIST, 5);
        ASSERT_GE(ops.size(), 2u);
        EXPECT_EQ(ops[0].text.rfind("4/15/97", 0), 0u);
        EXPECT_EQ(ops[1].text, " ");
        // The mark is drawn right after the date, which makes ops[2] the rain column here and not
        // ops[1].
        EXPECT_LT(ops[1].x, ops[2].x); // before the rain column
        click_button(dialog, IDC_RUN_MODEL);
        const std::vector<DrawOp> after = draw_list_item(dialog, IDC_DAY_LIST, 5);
        // The soil-water cell is drawn last. It starts with 48, the reading itself.
        EXPECT_EQ(after.back().text.rfind("48", 0), 0u) << after.back().text;
    });
    EXPECT_EQ(model_call.calls, 0); // the run went to the engine, not the entry
}

// The model stops at day 365: 31 December of a leap year draws no soil water
// (not a red 0 that would read as irrigation due).
TEST_F(WaterBalance, LeapYearLastDayHasNoSoilWaterAfterRun) {
    model_fraction = [](int) { return 0.8f; };
    // Rows 0 to 11 are days 355 to 366, so row 10 is the last day the model computes and row 11
    // the one it never writes.
    Season season(96, 11, 20); // day 355 of a leap year
    // Today is in the next year, so row 0 is selected and neither of the two rows checked is.
    fix_today(97, 0, 1);
    open(season, [&](HWND dialog) {
        click_button(dialog, IDC_RUN_MODEL);
        ASSERT_EQ(list_message(dialog, LB_GETCOUNT), 12);
        const Row day365 = draw_row(dialog, 10);
        ASSERT_NE(day365.soil_water(), nullptr);
        EXPECT_EQ(day365.soil_water()->text, "80" + blanks(16));
        EXPECT_EQ(day365.soil_water()->back_color, GREEN);
        const Row day366 = draw_row(dialog, 11);
        EXPECT_EQ(day366.date().text, "12/31/96" + blanks(17));
        EXPECT_EQ(day366.soil_water(), nullptr);
    });
}

// The running notice is on screen, owned by this dialog, while the model
// computes, and gone once the run is over.
TEST_F(WaterBalance, RunShowsTheNoticeOverThisDialog) {
    Season season(97, 3, 10);
    open(season, [&](HWND dialog) {
        click_button(dialog, IDC_RUN_MODEL);
        ASSERT_EQ(model_call.calls, 1);
        // The handle was noted by the double during the run, as were the owner and the visibility
        // checked next.
        ASSERT_NE(model_call.notice, nullptr);
        EXPECT_EQ(model_call.notice_owner, dialog);
        EXPECT_TRUE(model_call.notice_visible);
        EXPECT_EQ(running_notice(), nullptr);
        // The old handle is dead, not just hidden: the notice is destroyed after each run.
        EXPECT_FALSE(window_exists(model_call.notice));
        EXPECT_TRUE(IsWindowVisible(dialog));
    });
}

// ---------------------------------------------------------------- prediction buttons

TEST_F(WaterBalance, PredictionButtonsRedrawPredictedRowsOnly) {
    // Row 0 has data and must not react to any button; row 1 is predicted and must follow each of
    // them.
    Season season(97, 3, 10);
    season.observe(100, 47.0f, 67.0f, 0.0f, 0.0f, 'P');
    // The steps build on each other. Temperature and cover are separate groups, so each click
    // changes one and keeps the other: hot adds 10 to the normals 41 and 78, cold takes 10 off,
    // and the cover chosen before stays.
    const struct {
        int button;
        const char* tmin;
        const char* tmax;
        const char* icon;
    } steps[] = {
        {IDC_PREDICT_HOT, "   51", "   88", "MCDY_I"},
        {IDC_PREDICT_SUNNY, "   51", "   88", "SUN_I"},
        {IDC_PREDICT_COLD, "   31", "   68", "SUN_I"},
        {IDC_PREDICT_CLOUDY, "   31", "   68", "CDY_I"},
        {IDC_PREDICT_MILD, "   41", "   78", "CDY_I"},
        {IDC_PREDICT_COLD, "   31", "   68", "CDY_I"},
    };
    open(season, [&](HWND dialog) {
        // Taken inside the dialog, after opening has filled the working arrays.
        const Working before(season.daily);
        for (const auto& step : steps) {
            SCOPED_TRACE(step.button);
            click_button(dialog, step.button);
            const Row predicted = draw_row(dialog, 1);
            EXPECT_EQ(predicted.tmin().text, step.tmin + blanks(20));
            EXPECT_EQ(predicted.tmax().text, step.tmax + blanks(20));
            EXPECT_EQ(predicted.icon().text, step.icon);
            const Row observed = draw_row(dialog, 0);
            EXPECT_EQ(observed.tmin().text, "   47" + blanks(20));
            EXPECT_EQ(observed.icon().text, "PSUN_I");
        }
        EXPECT_TRUE(Working(season.daily) == before) << "the buttons touch no working array";

        // The next run takes the settings: cloudy and cold.
        click_button(dialog, IDC_RUN_MODEL);
        ASSERT_EQ(model_call.calls, 1);
        // Inputs reach the model in Celsius with the offset applied first: (41 - 10 - 32) * 5 / 9
        // is about -0.56, and the maximum becomes 36 * 5 / 9 = 20.
        EXPECT_NEAR(model_call.tmin[101], (41.0 - 10.0 - 32.0) * 5.0 / 9.0, TOLERANCE);
        EXPECT_NEAR(model_call.tmax[101], (78.0 - 10.0 - 32.0) * 5.0 / 9.0, TOLERANCE);
        // A cloudy day gets 0.4 of the clear-sky radiation, 8 of 20.
        EXPECT_NEAR(model_call.srad[101], 0.4 * 20.0, TOLERANCE);
        // Day 100 has data, so its 47 is converted without the cold offset, to about 8.33.
        EXPECT_NEAR(model_call.tmin[100], (47.0 - 32.0) * 5.0 / 9.0, TOLERANCE);
    });
}

// Run Model reads the buttons as they stand, even when no click told the
// dialog of them, and leaves the rows' cover codes alone.
TEST_F(WaterBalance, RunReadsTheButtonsAndKeepsTheRows) {
    Season season(97, 3, 10);
    open(season, [&](HWND dialog) {
        // Sets the buttons directly, which sends the dialog no click message, so its stored
        // prediction is out of date when the run starts.
        CheckRadioButton(dialog, IDC_PREDICT_SUNNY, IDC_PREDICT_CLOUDY, IDC_PREDICT_CLOUDY);
        CheckRadioButton(dialog, IDC_PREDICT_HOT, IDC_PREDICT_MILD, IDC_PREDICT_HOT);
        click_button(dialog, IDC_RUN_MODEL);
        ASSERT_EQ(model_call.calls, 1);
        // The run has brought the stored prediction in line with the buttons.
        EXPECT_EQ(predicted_cover, 'C');
        EXPECT_EQ(predicted_temp_offset, 10.0f);
        EXPECT_NEAR(model_call.srad[101], 0.4 * 20.0, TOLERANCE);
        EXPECT_NEAR(model_call.tmin[101], (41.0 + 10.0 - 32.0) * 5.0 / 9.0, TOLERANCE);
        EXPECT_NEAR(model_call.tmax[101], (78.0 + 10.0 - 32.0) * 5.0 / 9.0, TOLERANCE);
        const Row predicted = draw_row(dialog, 1);
        // The cover icon comes from a code kept with the row and changes only on a click. The
        // temperature offset is added while drawing, so the same row already shows 51.
        EXPECT_EQ(predicted.icon().text, "MCDY_I") << "the run touches no row's cover";
        EXPECT_EQ(predicted.tmin().text, "   51" + blanks(20));
    });
}

// The prediction outlives the dialog: the hot and sunny choice is still there after closing, and
// only the next opening puts it back to mostly cloudy with no offset.
TEST_F(WaterBalance, EachOpeningResetsThePrediction) {
    Season season(97, 3, 10);
    open(season, [&](HWND dialog) {
        click_button(dialog, IDC_PREDICT_HOT);
        click_button(dialog, IDC_PREDICT_SUNNY);
    });
    EXPECT_EQ(predicted_cover, 'S');
    EXPECT_EQ(predicted_temp_offset, 10.0f);
    open(season, [&](HWND dialog) {
        EXPECT_EQ(predicted_cover, 'L');
        EXPECT_EQ(predicted_temp_offset, 0.0f);
        EXPECT_EQ(draw_row(dialog, 1).tmin().text, "   41" + blanks(20));
        EXPECT_EQ(draw_row(dialog, 1).icon().text, "MCDY_I");
    });
}

// ---------------------------------------------------------------- Edit Day

TEST_F(WaterBalance, EditDayOpensOnlyForDaysUpToToday) {
    // Every way of asking is tried once on an allowed and once on a refused row. Rows 10 and 11
    // are the two sides of the limit, and row 265 is the last of the 266.
    const struct {
        const char* how;
        int row; // today, 20 April, is row 10
        bool opens;
    } cases[] = {{"button", 3, true},   {"Enter", 10, true},  {"double-click", 0, true},
                 {"button", 11, false}, {"Enter", 50, false}, {"double-click", 265, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.how) + " on row " + std::to_string(c.row));
        Season season(97, 3, 10);
        errors.clear();
        edit_answer = ID_CANCEL;
        open(season, [&](HWND dialog) {
            // Selects the row first, since the button and Enter act on the selection.
            click_list_item(dialog, IDC_DAY_LIST, c.row);
            if (std::string(c.how) == "button")
                click_button(dialog, IDC_EDIT_DAY);
            else if (std::string(c.how) == "Enter")
                press_enter(dialog);
            else
                double_click_list_item(dialog, IDC_DAY_LIST, c.row);
        });
        EXPECT_EQ(edit_day_openings(), c.opens ? 1 : 0);
        if (c.opens)
            EXPECT_TRUE(errors.empty());
        else
            EXPECT_EQ(errors, std::vector<std::string>{msg::CANNOT_EDIT_FUTURE});
    }
}

// Hot is switched on before editing to show that the offset belongs to the drawing only: it must
// appear neither in the Edit Day fields nor in what is stored.
TEST_F(WaterBalance, EditDayStoresWholeDegreesInTheWorkingArrays) {
    Season season(97, 3, 10);
    edit_fill = [](HWND edit) {
        // The stored normal, without the hot offset the row is drawn with.
        EXPECT_EQ(control_text(edit, IDC_EDIT_TMIN), " 41");
        EXPECT_EQ(control_text(edit, IDC_EDIT_TMAX), " 78");
        // Fractions show how the value is made whole: -3.7 must become -3, where rounding or
        // flooring would give -4, and 80.9 must become 80.
        type_text(edit, IDC_EDIT_TMIN, "-3.7");
        type_text(edit, IDC_EDIT_TMAX, "80.9");
        type_text(edit, IDC_EDIT_RAIN, "0.5");
        type_text(edit, IDC_EDIT_IRR, "0.25");
        click_button(edit, IDC_COVER_CLOUDY);
    };
    edit_answer = ID_OK;
    const Committed committed(season.daily);
    open(
        season,
        [&](HWND dialog) {
            // Row 2 is now drawn as 51 and 88, while the Edit Day fields must still offer 41 and
            // 78.
            click_button(dialog, IDC_PREDICT_HOT);
            double_click_list_item(dialog, IDC_DAY_LIST, 2); // 12 April, day 102
            // The Edit Day dialog has been opened, filled and closed by the time the double-click
            // returns, so the working arrays can be read straight away.
            ASSERT_EQ(edit_day_openings(), 1);
            EXPECT_EQ(season.daily->WTMIN[102], -3.0f); // cut towards zero
            EXPECT_EQ(season.daily->WTMAX[102], 80.0f);
            EXPECT_EQ(season.daily->WRAIN[102], 0.5f);
            EXPECT_EQ(season.daily->WIRR[102], 0.25f);
            EXPECT_EQ(season.daily->WCOVER[102], 'C');
            EXPECT_EQ(season.daily->WSOLRD[102], MISSING);
            EXPECT_TRUE(Committed(season.daily) == committed) << "only Keep Changes commits";
            EXPECT_EQ(list_message(dialog, LB_GETCOUNT), 266);
            // The edited row stays selected, with the list at its full length.
            EXPECT_EQ(list_message(dialog, LB_GETCURSEL), 2);
            // Moves the selection away so that row 2 is drawn in its own colours and not in white
            // on navy.
            click_list_item(dialog, IDC_DAY_LIST, 0);
            const Row row = draw_row(dialog, 2);
            EXPECT_EQ(row.date().text, "4/12/97" + blanks(17));
            EXPECT_EQ(row.tmin().text, "   -3" + blanks(20)) << "a day with data takes no offset";
            EXPECT_EQ(row.tmax().text, "   80" + blanks(20));
            EXPECT_EQ(row.rain().text, " 0.50" + blanks(20));
            EXPECT_EQ(row.irr().text, " 0.25" + blanks(21));
            EXPECT_EQ(row.icon().text, "CDY_I");
            EXPECT_EQ(row.tmin().text_color, BLACK);
        },
        Close::KeepChanges);
    // Read after the dialog has closed: the same values as in the working arrays, now committed.
    EXPECT_EQ(season.daily->TMIN[102], -3.0f);
    EXPECT_EQ(season.daily->TMAX[102], 80.0f);
    EXPECT_EQ(season.daily->RAIN[102], 0.5f);
    EXPECT_EQ(season.daily->IRR[102], 0.25f);
    EXPECT_EQ(season.daily->COVER[102], 'C');
    EXPECT_EQ(season.record->changed, 1);
}

// Typing exactly what would be predicted turns a day with data back into a predicted one: the
// normals, no rain, no irrigation and the predicted cover. The day starts with a solar value of
// its own to show that it does not prevent this.
TEST_F(WaterBalance, EditDayBackToThePredictionMakesAPredictedDay) {
    Season season(97, 3, 10);
    season.observe(101, 50.0f, 70.0f, 0.3f, 0.0f, 'I', 12.5f);
    edit_fill = [](HWND edit) {
        type_text(edit, IDC_EDIT_TMIN, "41");
        type_text(edit, IDC_EDIT_TMAX, "78");
        type_text(edit, IDC_EDIT_RAIN, "0");
        type_text(edit, IDC_EDIT_IRR, "0");
        click_button(edit, IDC_COVER_MOSTLY_CLOUDY); // the predicted cover
    };
    edit_answer = ID_OK;
    open(
        season,
        [&](HWND dialog) {
            click_list_item(dialog, IDC_DAY_LIST, 1);
            click_button(dialog, IDC_EDIT_DAY);
            ASSERT_EQ(edit_day_openings(), 1);
            // A missing minimum is what marks the day as predicted from here on.
            EXPECT_EQ(season.daily->WTMIN[101], MISSING);
            // Only the working copy keeps the radiation; Keep Changes clears it with the rest of
            // the day, as the checks at the end show.
            EXPECT_EQ(season.daily->WSOLRD[101], 12.5f) << "a user solar value does not count";
            click_list_item(dialog, IDC_DAY_LIST, 0);
            const Row row = draw_row(dialog, 1);
            EXPECT_EQ(row.tmin().text_color, GREY);
            EXPECT_EQ(row.tmin().text, "   41" + blanks(20));
            EXPECT_EQ(row.icon().text, "MCDY_I");
            // A predicted row follows the prediction buttons again.
            click_button(dialog, IDC_PREDICT_COLD);
            // 41 - 10: the offset applies again now that the day has no data.
            EXPECT_EQ(draw_row(dialog, 1).tmin().text, "   31" + blanks(20));
        },
        Close::KeepChanges);
    // Every value of a day without data is committed as missing, and its cover as U.
    EXPECT_EQ(season.daily->TMIN[101], MISSING);
    EXPECT_EQ(season.daily->TMAX[101], MISSING);
    EXPECT_EQ(season.daily->RAIN[101], MISSING);
    EXPECT_EQ(season.daily->IRR[101], MISSING);
    EXPECT_EQ(season.daily->SOLRD[101], MISSING);
    EXPECT_EQ(season.daily->COVER[101], 'U');
}

TEST_F(WaterBalance, EditDayCancelChangesNothing) {
    Season season(97, 3, 10);
    season.observe(100, 47.0f, 67.0f, 0.25f, 1.5f, 'P');
    edit_fill = [](HWND edit) {
        type_text(edit, IDC_EDIT_TMIN, "60");
        type_text(edit, IDC_EDIT_RAIN, "2");
        click_button(edit, IDC_COVER_SUNNY);
    };
    edit_answer = ID_CANCEL;
    open(season, [&](HWND dialog) {
        click_list_item(dialog, IDC_DAY_LIST, 0);
        // Taken after the row is selected and just before Edit Day opens, so any difference comes
        // from that dialog.
        const Working working(season.daily);
        const std::vector<DrawOp> before = draw_row(dialog, 0).ops;
        click_button(dialog, IDC_EDIT_DAY);
        ASSERT_EQ(edit_day_openings(), 1);
        EXPECT_TRUE(Working(season.daily) == working);
        const std::vector<DrawOp> after = draw_row(dialog, 0).ops;
        // Fatal, so that the loop does not index past a shorter row.
        ASSERT_EQ(after.size(), before.size());
        for (std::size_t k = 0; k < before.size(); ++k) {
            EXPECT_EQ(after[k].text, before[k].text);
            EXPECT_EQ(after[k].text_color, before[k].text_color);
        }
    });
}

// ---------------------------------------------------------------- closing

TEST_F(WaterBalance, OnlyKeepChangesCommits) {
    // All four ways out are given the same edit, so only the way of closing can make the
    // difference.
    const struct {
        const char* name;
        Close close;
        bool commits;
    } cases[] = {{"Keep Changes", Close::KeepChanges, true},
                 {"Cancel", Close::CancelButton, false},
                 {"Esc", Close::Escape, false},
                 {"close box", Close::CloseBox, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Season season(97, 3, 10);
        season.observe(100, 47.0f, 67.0f, 0.25f, 1.5f, 'P');
        // Junk behind a missing day: Keep Changes clears the whole day.
        season.daily->RAIN[200] = 3.0f;
        // Day 200 has rain and a cover but no minimum, so it counts as a day without data.
        season.daily->COVER[200] = 'S';
        // Includes the junk on day 200, which the three ways of cancelling must leave exactly as
        // it is.
        const Committed before(season.daily);
        // Only the minimum is typed. The other fields keep what the dialog filled in, which is why
        // the commit below also finds 78 and the cover L.
        edit_fill = [](HWND edit) { type_text(edit, IDC_EDIT_TMIN, "55"); };
        edit_answer = ID_OK;
        const std::intptr_t result = open(
            season,
            [&](HWND dialog) {
                click_list_item(dialog, IDC_DAY_LIST, 5);
                click_button(dialog, IDC_EDIT_DAY);
            },
            c.close);
        // The same result for all four ways out, so a caller can tell a commit only by the
        // record's changed flag.
        EXPECT_EQ(result, 1);
        // The working arrays keep the edit after closing, even after a cancel; only the committed
        // ones decide what is kept.
        EXPECT_EQ(season.daily->WTMIN[105], 55.0f) << "the edit reached the working arrays";
        if (!c.commits) {
            EXPECT_TRUE(Committed(season.daily) == before);
            EXPECT_EQ(season.record->changed, 0);
            // The next opening shows the committed day again.
            open(season, [&](HWND dialog) {
                // Opening fills the working arrays anew from the committed ones, so the abandoned
                // 55 is gone. Row 5 is not selected here, as today is row 10, and shows its
                // predicted grey.
                EXPECT_EQ(draw_row(dialog, 5).tmin().text, "   41" + blanks(20));
                EXPECT_EQ(draw_row(dialog, 5).tmin().text_color, GREY);
            });
            continue;
        }
        EXPECT_EQ(season.record->changed, 1);
        EXPECT_EQ(season.daily->TMIN[105], 55.0f);
        EXPECT_EQ(season.daily->TMAX[105], 78.0f);
        EXPECT_EQ(season.daily->COVER[105], 'L');
        EXPECT_EQ(season.daily->TMIN[100], 47.0f);
        EXPECT_EQ(season.daily->RAIN[100], 0.25f);
        EXPECT_EQ(season.daily->COVER[100], 'P');
        // The day had no minimum, so the commit replaces its stray rain and cover with the values
        // of an empty day.
        EXPECT_EQ(season.daily->RAIN[200], MISSING);
        EXPECT_EQ(season.daily->COVER[200], 'U');
    }
}

} // namespace
