// The main window around the season: its start-up folder, its menu, the error
// box, the About box and the running notice, and how they look.
#include <utility>

#include "io/datafolder.h"
#include "io/version.h"
#include "run/run_model.h"
#include "screens/dialogs.h"
#include "screens/notice.h"
#include "screens/prediction.h"
#include "tests/data_home.h"
#include "tests/png_image.h"
#include "tests/shell_support.h"

namespace shell_test {
namespace {

// Opens the Open dialog, cancels it, and returns the folder it was shown in.
std::string open_dialog_folder(HWND main, std::deque<std::optional<std::string>>* answers) {
    clear_recorded_file_dialogs();
    answers->push_back(std::nullopt);
    choose_menu_item(main, CMD_OPEN);
    if (recorded_file_dialogs().size() != 1) return "<no dialog>";
    return recorded_file_dialogs()[0].initial_dir;
}

// A second main window, made from the working folder as it is; destroyed with the test.
class SecondWindow {
  public:
    SecondWindow() { create_main_window(program_instance(), SW_SHOWNORMAL, &window); }
    ~SecondWindow() {
        if (window && window_exists(window)) DestroyWindow(window);
    }
    SecondWindow(const SecondWindow&) = delete;
    SecondWindow& operator=(const SecondWindow&) = delete;
    HWND window = nullptr;
};

// The window carries the menu entry's name and shows the icon the menu
// entry shows, from the icons the build lays out as installed.
TEST_F(ShellTest, TheWindowIsTheMenuEntrysOwn) {
    const std::string icons = installed_data_folder() + "/../icons";
    SetDesktopIdentity(DEWLET_DESKTOP_ID, DEWLET_ICON_NAME, icons.c_str());
    DestroyWindow(window);
    open_window();
    EXPECT_EQ(desktop_file_name(), "org.dewlet.dewlet");
    ASSERT_TRUE(window_icon_png(window, 48, "icon.png"));
    png_test::Image shown, entry;
    ASSERT_TRUE(png_test::read_png("icon.png", &shown));
    ASSERT_TRUE(png_test::read_png(icons + "/hicolor/48x48/apps/dewlet.png", &entry));
    EXPECT_EQ(shown.width, 48);
    EXPECT_EQ(shown.pixels, entry.pixels);
}

TEST_F(ShellTest, FileDialogsAreTheSeasonFileDialogs) {
    settings_answers = {ID_OK};
    file_answers = {std::nullopt, std::nullopt};
    choose_menu_item(window, CMD_OPEN);
    choose_menu_item(window, CMD_NEW);
    choose_menu_item(window, CMD_SAVE_AS);
    const std::vector<FileDialogCall>& calls = recorded_file_dialogs();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_TRUE(calls[0].open);
    EXPECT_FALSE(calls[1].open);
    EXPECT_EQ(calls[0].title, "Open");
    EXPECT_EQ(calls[1].title, "Save As");
    for (const FileDialogCall& call : calls) {
        EXPECT_EQ(call.initial_dir, dir.string()); // as read: no "/" added
        EXPECT_EQ(call.filter_name, "Management File (*.MGT)");
        EXPECT_EQ(call.filter_pattern, "*.MGT");
        EXPECT_EQ(call.default_ext, "MGT");
        EXPECT_EQ(call.flags, OFN_HIDEREADONLY);
    }
}

// The start-up folder is taken once: later changes of the working folder move
// neither the data files nor the dialogs.
TEST_F(ShellTest, StartUpFolderOutlivesTheWorkingFolder) {
    char other[] = "/tmp/dewlet-shell-other-XXXXXX";
    ASSERT_NE(::mkdtemp(other), nullptr);
    fs::current_path(other);
    EXPECT_EQ(open_dialog_folder(window, &file_answers), dir.string());
    settings_answers = {ID_OK};
    choose_menu_item(window, CMD_NEW);
    EXPECT_EQ(errors(), std::vector<std::string>{});
    EXPECT_EQ(season()->season_open, 1);
    EXPECT_STREQ(season()->soil.IDEN, DEFAULT_SOIL_ID);
    fs::current_path(dir);
    fs::remove_all(other);
}

// Started from a folder without the data files, as a menu launch from the
// home folder is, the program works in the user's data folder: made, filled
// with the bundled files, the folder of the data, the dialogs and the model's
// files.
TEST_F(ShellTest, StartedElsewhereWorksInTheUserDataFolder) {
    const fs::path xdg = dir / "xdg";
    const UserDataHome home(xdg);
    const fs::path data = xdg / "dewlet";
    const fs::path elsewhere = dir / "elsewhere";
    fs::create_directory(elsewhere);
    fs::current_path(elsewhere);
    SecondWindow started;
    ASSERT_NE(started.window, nullptr);
    EXPECT_EQ(errors(), std::vector<std::string>{});
    EXPECT_EQ(startup_path("SOIL.SOL"), (data / "SOIL.SOL").string());
    EXPECT_EQ(fs::current_path(), data);
    for (const char* name : {"SOIL.SOL", "WEATHER.WTH", "SUMMER.MGT"})
        EXPECT_TRUE(fs::is_regular_file(data / name)) << name;
    EXPECT_EQ(open_dialog_folder(started.window, &file_answers), data.string());

    settings_answers = {ID_OK};
    choose_menu_item(started.window, CMD_NEW);
    EXPECT_EQ(errors(), std::vector<std::string>{});
    const auto* record = reinterpret_cast<SeasonRecord*>(GetWindowLongPtr(started.window, 0));
    EXPECT_STREQ(record->soil.IDEN, DEFAULT_SOIL_ID);

    // Saved where the dialog opened, and read back from there.
    const std::string field = (data / "FIELD.MGT").string();
    file_answers = {field};
    choose_menu_item(started.window, CMD_SAVE_AS);
    choose_menu_item(started.window, CMD_CLOSE);
    file_answers = {field};
    choose_menu_item(started.window, CMD_OPEN);
    EXPECT_EQ(errors(), std::vector<std::string>{});
    EXPECT_EQ(record->season_open, 1);
    ASSERT_NE(record->file_name, nullptr);
    EXPECT_EQ(std::string(record->file_name), field);
    EXPECT_STREQ(record->soil.IDEN, DEFAULT_SOIL_ID);
    EXPECT_TRUE(fs::is_empty(elsewhere));
    fs::current_path(dir);
}

// Folders of any length: the start-up folder, the dialogs, the title and the
// season's file keep the whole path.
TEST_F(ShellTest, LongPathsWorkWhole) {
    const fs::path deep =
        dir / std::string(100, 'a') / std::string(100, 'b') / std::string(100, 'c');
    fs::create_directories(deep);
    fs::copy_file(dir / "SOIL.SOL", deep / "SOIL.SOL");
    fs::copy_file(dir / "WEATHER.WTH", deep / "WEATHER.WTH");
    fs::current_path(deep);
    SecondWindow long_window;
    ASSERT_NE(long_window.window, nullptr);
    HWND main = long_window.window;
    EXPECT_EQ(startup_path("SOIL.SOL"), (deep / "SOIL.SOL").string());

    const std::string season_file = (deep / "LONG.MGT").string();
    settings_answers = {ID_OK};
    file_answers = {season_file};
    choose_menu_item(main, CMD_NEW);
    choose_menu_item(main, CMD_SAVE_AS);
    EXPECT_EQ(errors(), std::vector<std::string>{});
    EXPECT_EQ(window_caption(main),
              format_text(msg::TITLE_WITH_FILE, msg::PRODUCT, season_file.c_str()));

    choose_menu_item(main, CMD_CLOSE);
    file_answers = {season_file};
    choose_menu_item(main, CMD_OPEN);
    EXPECT_EQ(errors(), std::vector<std::string>{});
    const auto* record = reinterpret_cast<SeasonRecord*>(GetWindowLongPtr(main, 0));
    ASSERT_NE(record->file_name, nullptr);
    EXPECT_EQ(std::string(record->file_name), season_file);
    EXPECT_EQ(recorded_file_dialogs().back().initial_dir, deep.string());
    fs::current_path(dir);
}

// A working folder that is gone cannot be read: the user's data folder takes
// its place.
TEST_F(ShellTest, UnreadableWorkingFolderFallsBackToTheUserDataFolder) {
    const UserDataHome home(dir / "xdg");
    const fs::path gone = dir / "gone";
    fs::create_directory(gone);
    fs::current_path(gone);
    fs::remove(gone);
    SecondWindow fallback;
    fs::current_path(dir);
    ASSERT_NE(fallback.window, nullptr);
    EXPECT_EQ(errors(), std::vector<std::string>{});
    EXPECT_EQ(open_dialog_folder(fallback.window, &file_answers), (dir / "xdg" / "dewlet").string());
}

// Without a working folder and without a home, there is nothing to work in:
// both reasons are shown and no window is made.
TEST_F(ShellTest, NoWorkingFolderAndNoHomeMakesNoWindow) {
    const UserDataHome home("");
    const fs::path gone = dir / "gone";
    fs::create_directory(gone);
    fs::current_path(gone);
    fs::remove(gone);
    HWND none = nullptr;
    EXPECT_FALSE(create_main_window(program_instance(), SW_SHOWNORMAL, &none));
    fs::current_path(dir);
    const std::vector<std::string> shown = errors();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0], msg::NO_DATA_FOLDER);
    EXPECT_EQ(shown[1].rfind("Cannot read the working directory: ", 0), 0u) << shown[1];
}

TEST_F(ShellTest, StartsEmptyAndTitled) {
    EXPECT_EQ(window_caption(window), msg::PRODUCT);
    EXPECT_TRUE(IsWindowVisible(window));
    const SeasonRecord* record = season();
    ASSERT_NE(record, nullptr);
    ASSERT_NE(record->daily, nullptr);
    EXPECT_EQ(record->main_window, window);
    EXPECT_EQ(record->instance, program_instance());
    EXPECT_EQ(record->changed, 0);
    EXPECT_EQ(record->season_open, 0);
    EXPECT_EQ(record->file_name, nullptr);
    EXPECT_EQ(today.date, TODAY_YYDDD);
    EXPECT_EQ(month_lengths[1], 29);
}

TEST_F(ShellTest, MenuHoldsTheCommands) {
    const std::pair<UINT, const char*> items[] = {
        {CMD_NEW, "&New"},
        {CMD_OPEN, "&Open ..."},
        {CMD_SAVE, "&Save"},
        {CMD_SAVE_AS, "Save &As ..."},
        {CMD_CLOSE, "&Close"},
        {CMD_EXIT, "E&xit"},
        {CMD_ABOUT, "A&bout ..."},
        {CMD_SETTINGS, "&Settings ..."},
        {CMD_WATER_BALANCE, "&Water Balance"},
        {CMD_OUTLOOK, "Irrigation &Outlook..."},
        {CMD_METRIC_UNITS, "&Metric Units"},
    };
    for (const auto& [id, text] : items) EXPECT_EQ(menu_item_text(window, id), text) << id;
    for (UINT unused = 6; unused <= 12; ++unused) EXPECT_EQ(menu_item_text(window, unused), "");
}

// Errors are system-modal stop boxes without owner or title; the
// out-of-memory notice alone is captioned and has no icon.
TEST_F(ShellTest, MessageHookShowsTheBoxes) {
    struct Case {
        const char* text;
        const char* caption;
        bool stop_icon;
        UINT flags;
    };
    const Case cases[] = {
        {"Error finding default soil type", "", true, MB_OK | MB_ICONSTOP | MB_SYSTEMMODAL},
        {msg::OUT_OF_MEMORY, msg::PRODUCT, false, MB_OK | MB_SYSTEMMODAL},
    };
    for (const Case& c : cases) {
        clear_recorded_message_boxes();
        show_message_box(c.text, c.caption, c.stop_icon);
        ASSERT_EQ(recorded_message_boxes().size(), 1u);
        const MessageBoxCall& box = recorded_message_boxes()[0];
        EXPECT_EQ(box.text, c.text);
        EXPECT_EQ(box.caption, c.caption);
        EXPECT_EQ(box.flags, c.flags);
        EXPECT_FALSE(box.owned);
    }
    clear_recorded_message_boxes();
    show_errorf(msg::INVALID_FORMAT, "/x/y.MGT", "NLAYR is 25, below 0");
    ASSERT_EQ(recorded_message_boxes().size(), 1u);
    EXPECT_EQ(recorded_message_boxes()[0].text, "Invalid format - /x/y.MGT: NLAYR is 25, below 0");
}

// ---------------------------------------------------------------- the About box

// Esc leaves the box open; OK and Enter close it with 1.
TEST_F(ShellTest, AboutBoxClosesOnlyWithOkOrEnter) {
    for (const bool with_enter : {false, true}) {
        bool was_open_after_escape = false;
        set_dialog_hook([&](HWND box, const char* name) {
            EXPECT_STREQ(name, "AboutBox");
            press_escape(box);
            process_events();
            was_open_after_escape = IsWindowVisible(box); // EndDialog hides at once
            if (with_enter)
                press_enter(box);
            else
                click_button(box, ID_OK);
            if (IsWindowVisible(box)) click_button(box, ID_OK); // never hang the test
        });
        EXPECT_EQ(DialogBox(program_instance(), "AboutBox", window, ABOUTDLGPROC), 1)
            << (with_enter ? "Enter" : "OK");
        EXPECT_TRUE(was_open_after_escape) << "Esc closed the About box";
    }
}

TEST_F(ShellTest, AboutCommandOpensTheBoxOverTheMainWindow) {
    std::string opened;
    set_dialog_hook([&](HWND box, const char* name) {
        opened = name;
        EXPECT_EQ(GetParent(box), window);
        click_button(box, ID_OK);
    });
    choose_menu_item(window, CMD_ABOUT);
    EXPECT_EQ(opened, "AboutBox");
    EXPECT_TRUE(window_exists(window));
}

// The box shows the picture unscaled from its corner, the OK button over its
// bottom-right part; the client area is exactly the picture.
TEST_F(ShellTest, AboutBoxScreenshotIsThePicture) {
    png_test::Image picture;
    ASSERT_TRUE(png_test::read_png(
        std::string(DEWLET_SOURCE_DIR) + "/resources/images/bitmap_1.png", &picture));
    const std::string shot = path("about.png");
    RECT ok_button = {};
    int width = 0, height = 0;
    std::string caption;
    set_dialog_hook([&](HWND box, const char*) {
        client_size(box, &width, &height);
        caption = window_caption(box);
        ok_button = control_rect(box, ID_OK);
        EXPECT_TRUE(grab_png(box, shot.c_str()));
        click_button(box, ID_OK);
    });
    choose_menu_item(window, CMD_ABOUT);

    EXPECT_EQ(caption, "About Tavrick Water Balance");
    EXPECT_EQ(width, 550);
    EXPECT_EQ(height, 330);
    EXPECT_EQ(ok_button.left, 436);
    EXPECT_EQ(ok_button.top, 282);
    EXPECT_EQ(ok_button.right, 500);
    EXPECT_EQ(ok_button.bottom, 310);

    png_test::Image grabbed;
    ASSERT_TRUE(png_test::read_png(shot, &grabbed));
    ASSERT_EQ(grabbed.width, 550);
    ASSERT_EQ(grabbed.height, 330);
    EXPECT_GT(png_test::distinct_colours(grabbed), 16u);
    int same = 0, compared = 0;
    for (int y = 0; y < 330; ++y)
        for (int x = 0; x < 550; ++x) {
            if (x >= ok_button.left && x < ok_button.right && y >= ok_button.top &&
                y < ok_button.bottom)
                continue;
            ++compared;
            same += (grabbed.pixels[y * 550 + x] | 0xFF000000u) ==
                    (picture.pixels[y * 550 + x] | 0xFF000000u);
        }
    EXPECT_GT(same, compared * 99 / 100) << "the grab is not the picture drawn at (0, 0)";
}

TEST_F(ShellTest, MainWindowScreenshotIsNotBlank) {
    const std::string shot = path("main.png");
    process_events();
    ASSERT_TRUE(grab_png(window, shot.c_str()));
    png_test::Image grabbed;
    ASSERT_TRUE(png_test::read_png(shot, &grabbed));
    EXPECT_GT(grabbed.width, 0);
    EXPECT_GT(grabbed.height, 0);
    EXPECT_GT(png_test::distinct_colours(grabbed), 1u);
}

// ---------------------------------------------------------------- the running notice

TEST_F(ShellTest, NoticeIsShownAndRemoved) {
    set_notice_owner(window);
    show_running_notice();
    HWND first = running_notice();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(window_exists(first));
    EXPECT_TRUE(IsWindowVisible(first));
    EXPECT_EQ(GetParent(first), window);

    show_running_notice(); // a second show replaces the first: never two on screen
    HWND second = running_notice();
    EXPECT_FALSE(window_exists(first));
    ASSERT_TRUE(window_exists(second));

    const std::string shot = path("notice.png");
    ASSERT_TRUE(grab_png(second, shot.c_str()));
    png_test::Image grabbed;
    ASSERT_TRUE(png_test::read_png(shot, &grabbed));
    EXPECT_GT(png_test::distinct_colours(grabbed), 1u) << "no text on the notice";

    remove_running_notice();
    EXPECT_FALSE(window_exists(second));
    EXPECT_EQ(running_notice(), nullptr);
    remove_running_notice(); // nothing to remove: harmless
    set_notice_owner(nullptr);
}

// Around a real model run: the notice is on screen when the model is called
// and gone when run_model returns.
bool notice_visible_during_run = false;
void show_and_check() {
    show_running_notice();
    notice_visible_during_run = running_notice() && IsWindowVisible(running_notice());
}

TEST_F(ShellTest, NoticeLivesExactlyAsLongAsTheModelCall) {
    settings_answers = {ID_OK};
    choose_menu_item(window, CMD_NEW);
    ASSERT_EQ(season()->season_open, 1);
    set_notice_owner(window);
    notice_visible_during_run = false;
    float* fractions = run_model(season(), predicted_cover, predicted_temp_offset, show_and_check,
                                 remove_running_notice);
    ASSERT_NE(fractions, nullptr);
    release(fractions);
    EXPECT_TRUE(notice_visible_during_run);
    EXPECT_EQ(running_notice(), nullptr);
    set_notice_owner(nullptr);
}

} // namespace
} // namespace shell_test
