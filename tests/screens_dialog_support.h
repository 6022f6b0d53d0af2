// Shared fixtures of the dialog tests: the application
// with a main window that keeps a season record at offset 0 of its storage,
// error boxes answered and recorded by the windowing layer's responder, a
// fixed clock, and a start-up folder holding copies of the test soil library
// and weather file.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "io/common.h"
#include "platform/testing.h"
#include "platform/win.h"
#include "resources/resources.h"
#include "screens/dialogs.h"
#include "season/calendar.h"
#include "season/field.h"
#include "season/record.h"
#include "season/soilfile.h"
#include "season/weatherfile.h"

namespace screens_test {

namespace fs = std::filesystem;

inline HINSTANCE instance = nullptr;
inline HWND main_window = nullptr;

// show_error goes through the real message box, so the responder sees it.
inline void error_box(const char* text, const char* caption, bool stop_icon) {
    MessageBox(nullptr, text, caption, MB_OK | MB_SYSTEMMODAL | (stop_icon ? MB_ICONSTOP : 0));
}

inline void start_application() {
    if (instance) return;
    static int argc = 1;
    static char name[] = "screens_dialogs";
    static char* argv[] = {name, nullptr};
    instance = InitApplication(&argc, argv, &dewlet_resources);
    WNDCLASS window_class{};
    window_class.lpfnWndProc = DefWindowProc;
    window_class.cbWndExtra = sizeof(void*);
    window_class.hInstance = instance;
    window_class.lpszClassName = "ScreensDialogTestMain";
    ASSERT_TRUE(RegisterClass(&window_class));
    main_window = CreateWindow("ScreensDialogTestMain", "Orvantis", WS_OVERLAPPEDWINDOW, 0, 0, 640,
                               480, nullptr, nullptr, instance, nullptr);
    ASSERT_NE(main_window, nullptr);
    ShowWindow(main_window, SW_SHOWNORMAL);
}

// The texts of the boxes shown since the last clear, in order.
inline std::vector<std::string> shown_boxes() {
    std::vector<std::string> texts;
    for (const MessageBoxCall& call : recorded_message_boxes()) texts.push_back(call.text);
    return texts;
}

inline void fix_today(int years_since_1900, int month_index, int day) {
    std::tm date{};
    date.tm_year = years_since_1900;
    date.tm_mon = month_index;
    date.tm_mday = day;
    fix_clock(&date);
}

// A start-up folder of its own with the chosen fixture files of tests/data/screens.
class StartupFolder {
  public:
    explicit StartupFolder(bool soils = true, bool stations = true) {
        std::string pattern = (fs::temp_directory_path() / "dewlet-screens-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) ADD_FAILURE() << "cannot create a temporary folder";
        path_ = pattern;
        const fs::path fixtures = fs::path(DEWLET_TEST_DATA_DIR) / "screens";
        if (soils) fs::copy_file(fixtures / "SOIL.SOL", path_ / "SOIL.SOL");
        if (stations) fs::copy_file(fixtures / "WEATHER.WTH", path_ / "WEATHER.WTH");
        set_startup_dir(path_.c_str());
    }
    ~StartupFolder() {
        set_startup_dir("");
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    StartupFolder(const StartupFolder&) = delete;
    StartupFolder& operator=(const StartupFolder&) = delete;

  private:
    fs::path path_;
};

// A season record as New leaves it: planted today, the default settings, the
// default soil and site loaded from the start-up folder.
struct Season {
    SeasonRecord record{};

    Season() {
        record.daily = static_cast<DailyBlock*>(alloc_or_exit(sizeof(DailyBlock)));
        get_today(&today.year, &today.month, &today.day, &today.date);
        record.PDAY = today.day;
        record.PMONTH = today.month;
        record.PYEAR = today.year;
        record.PDATE = today.date;
        record.ROWSP = 43.0f;
        record.IRDEP = 100.8f;
        record.TRGGR = 0.5f;
        record.PLDEP = 5.04f;
        set_default_soil(&record.soil);
        read_soil_data(&record.soil);
        reset_daily_block(record.daily);
        read_weather_data(record.daily, DEFAULT_SITE);
        record.changed = 1;
        record.main_window = main_window;
        record.instance = instance;
    }
    ~Season() {
        set_default_soil(&record.soil);
        release_field(&record);
        release(record.daily);
    }
    Season(const Season&) = delete;
    Season& operator=(const Season&) = delete;
};

// Stands in for the Water Balance dialog: a dialog of the main window that
// opens Edit Day over itself.
inline BOOL owner_stand_in(HWND, UINT message, WPARAM, LPARAM) {
    return message == WM_INITDIALOG;
}

// The crop values New gives a season, so that the model runs on it.
inline void set_crop(SeasonRecord& r) {
    r.PLD = 4.3f, r.BSTMP = 8.0f, r.PHYL = 40.6f, r.NAO = 4.0f, r.COK = 0.09f, r.B = 6.8f;
    r.RUE = 3.0f, r.RPF1 = 0.2f, r.RPF2 = 0.1f, r.RLC = 0.35f, r.RDF1 = 0.1f, r.RDF2 = 0.2f;
    r.PNDMX = 1.0f;
}

// Base of the dialog tests: a fixed clock, recorded boxes, the season at the
// main window.
class DialogTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { start_application(); }

    void SetUp() override {
        ASSERT_NE(main_window, nullptr);
        set_message_hook(error_box);
        set_message_box_responder([](const MessageBoxCall&) { return IDOK; });
        clear_recorded_message_boxes();
    }
    void TearDown() override {
        set_dialog_hook(nullptr);
        set_message_box_responder(nullptr);
        set_message_hook(nullptr);
        fix_clock(nullptr);
        SetWindowLongPtr(main_window, 0, 0);
    }

    void attach(Season& season) {
        SetWindowLongPtr(main_window, 0, reinterpret_cast<std::intptr_t>(&season.record));
    }

    // Runs `act` in a dialog that it must end; a dialog still open afterwards
    // is a failure, and is ended with -2 so that the test goes on.
    static void act_and_end(HWND dialog, const std::function<void(HWND)>& act) {
        act(dialog);
        if (window_exists(dialog) && IsWindowVisible(dialog)) {
            ADD_FAILURE() << "the dialog is still open";
            EndDialog(dialog, -2);
        }
    }

    // Edit Daily Weather as the Water Balance dialog opens it: modally over a
    // stand-in dialog of the main window, on the edit_day already filled;
    // `act` works in it and must end it. Returns its result.
    static std::intptr_t run_edit_day(const std::function<void(HWND)>& act) {
        std::intptr_t result = -1;
        set_dialog_hook([&](HWND dialog, const char* name) {
            const std::string opened = name;
            if (opened == "ManSetDlg") {
                result = DialogBox(instance, "EditDayDlg", dialog, EDITDAYDLGPROC);
                EndDialog(dialog, 0);
            } else if (opened == "EditDayDlg") {
                act_and_end(dialog, act);
            }
        });
        DialogBox(instance, "ManSetDlg", main_window, owner_stand_in);
        set_dialog_hook(nullptr);
        return result;
    }

    // Runs the template modally over `owner`; `act` works in the dialog once
    // it is shown and must end it. Returns the dialog's result.
    static std::intptr_t run_dialog(const char* name, DLGPROC proc, HWND owner,
                                    const std::function<void(HWND)>& act) {
        set_dialog_hook([&](HWND dialog, const char* opened) {
            if (std::string(opened) == name) act_and_end(dialog, act);
        });
        const std::intptr_t result = DialogBox(instance, name, owner, proc);
        set_dialog_hook(nullptr);
        return result;
    }
};

constexpr float TOLERANCE = 1e-5f; // float32 values derived from the same decimal

} // namespace screens_test
