// The fixture of the shell tests: the main window made as the program makes
// it, in a start-up folder of its own holding the soil library and the weather
// file, with the user's answers to prompts, file dialogs and the settings
// dialog taken from scripts and everything shown recorded.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "io/common.h"
#include "platform/testing.h"
#include "platform/win.h"
#include "resources/ids.h"
#include "resources/resources.h"
#include "season/calendar.h"
#include "season/field.h"
#include "season/messages.h"
#include "season/mgtfile.h"
#include "season/record.h"
#include "season/soilfile.h"
#include "shell/errorbox.h"
#include "shell/mainwin.h"
#include "tests/data_home.h"

namespace shell_test {

namespace fs = std::filesystem;

inline std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void write_file(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// The program instance and its registered class, once per test process, as
// the program's entry makes them.
inline HINSTANCE program_instance() {
    static HINSTANCE instance = [] {
        static int argc = 1;
        static char name[] = "dewlet-test";
        static char* argv[] = {name, nullptr};
        HINSTANCE made = InitApplication(&argc, argv, &dewlet_resources);
        if (!register_main_class(made)) ADD_FAILURE() << "register_main_class failed";
        return made;
    }();
    return instance;
}

// A season record as read from a file on its own, to check what was written.
struct ReadBack {
    SeasonRecord record{};
    int ok = 0;
    explicit ReadBack(const fs::path& path) {
        record.daily = static_cast<DailyBlock*>(alloc_or_exit(sizeof(DailyBlock)));
        ok = read_management_file(&record, path.c_str());
    }
    ~ReadBack() {
        set_default_soil(&record.soil);
        release_field(&record);
        release(record.daily);
    }
    ReadBack(const ReadBack&) = delete;
    ReadBack& operator=(const ReadBack&) = delete;
};

// Today for every shell test: 10 May 2024, day 131 of a leap year.
constexpr int TODAY_YYDDD = 24131;

class ShellTest : public ::testing::Test {
  protected:
    // Answers, taken in order. A prompt or a file dialog beyond its script is
    // a test failure (and is cancelled); error boxes are answered with OK.
    std::deque<int> prompt_answers; // IDYES, IDNO, IDCANCEL
    std::deque<std::optional<std::string>>
        file_answers;                                 // a name in the start-up folder; none cancels
    std::deque<int> settings_answers;                 // ID_OK or ID_CANCEL
    std::function<void(HWND)> before_settings_answer; // acts in the dialog first, when set

    fs::path dir; // the start-up folder
    std::optional<UserDataHome> home; // the user's data folder, inside dir
    HWND window = nullptr;
    int settings_opened = 0;

    void SetUp() override {
        program_instance();
        char pattern[] = "/tmp/dewlet-shell-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir = pattern;
        fs::copy_file(fs::path(DEWLET_DATA_DIR) / "SOIL.SOL", dir / "SOIL.SOL");
        fs::copy_file(fs::path(DEWLET_DATA_DIR) / "WEATHER.WTH", dir / "WEATHER.WTH");
        previous_cwd = fs::current_path();
        fs::current_path(dir);
        home.emplace(dir / "home" / "share");

        std::tm fixed = {};
        fixed.tm_year = 124;
        fixed.tm_mon = 4;
        fixed.tm_mday = 10;
        fix_clock(&fixed);
        set_message_hook(show_message_box);
        clear_recorded_message_boxes();
        clear_recorded_file_dialogs();
        set_message_box_responder([this](const MessageBoxCall& box) { return answer(box); });
        set_file_dialog_responder(
            [this](const FileDialogCall&, std::string* path) { return answer(path); });
        set_dialog_hook([this](HWND dialog, const char* name) { answer(dialog, name); });
        open_window();
    }

    void TearDown() override {
        if (window && window_exists(window)) DestroyWindow(window);
        set_dialog_hook(nullptr);
        set_file_dialog_responder(nullptr);
        set_message_box_responder(nullptr);
        set_message_hook(nullptr);
        fix_clock(nullptr);
        home.reset();
        std::error_code ignored;
        fs::current_path(previous_cwd, ignored);
        fs::remove_all(dir, ignored);
    }

    // The main window as create_main_window makes it, from the current folder.
    void open_window() {
        window = nullptr;
        ASSERT_TRUE(create_main_window(program_instance(), SW_SHOWNORMAL, &window));
        ASSERT_NE(window, nullptr);
    }

    SeasonRecord* season() const {
        return reinterpret_cast<SeasonRecord*>(GetWindowLongPtr(window, 0));
    }
    std::string path(const std::string& name) const { return (dir / name).string(); }
    void copy_data(const char* name) {
        fs::copy_file(fs::path(DEWLET_DATA_DIR) / name, dir / name,
                      fs::copy_options::overwrite_existing);
    }

    // What was shown, by kind.
    static std::vector<std::string> prompts() {
        std::vector<std::string> out;
        for (const MessageBoxCall& box : recorded_message_boxes())
            if (is_prompt(box)) out.push_back(box.text);
        return out;
    }
    static std::vector<std::string> errors() {
        std::vector<std::string> out;
        for (const MessageBoxCall& box : recorded_message_boxes())
            if (!is_prompt(box)) out.push_back(box.text);
        return out;
    }
    static std::vector<std::string> file_dialog_titles() {
        std::vector<std::string> out;
        for (const FileDialogCall& call : recorded_file_dialogs()) out.push_back(call.title);
        return out;
    }

  private:
    fs::path previous_cwd;

    // A box that asks the user (save changes, overwrite a changed file).
    static bool is_prompt(const MessageBoxCall& box) {
        return box.caption == msg::SAVE_CHANGES_CAPTION ||
               box.caption == msg::SEASON_FILE_CHANGED_CAPTION;
    }

    int answer(const MessageBoxCall& box) {
        if (!is_prompt(box)) return IDOK;
        if (prompt_answers.empty()) {
            ADD_FAILURE() << "unexpected prompt: " << box.text;
            return IDCANCEL;
        }
        const int reply = prompt_answers.front();
        prompt_answers.pop_front();
        return reply;
    }

    bool answer(std::string* chosen) {
        if (file_answers.empty()) {
            ADD_FAILURE() << "unexpected file dialog";
            return false;
        }
        const std::optional<std::string> reply = file_answers.front();
        file_answers.pop_front();
        if (!reply) return false;
        *chosen = reply->empty() || (*reply)[0] == '/' ? *reply : path(*reply);
        return true;
    }

    void answer(HWND dialog, const char* name) {
        if (std::string(name) != "ManSetDlg") return;
        ++settings_opened;
        if (settings_answers.empty()) {
            ADD_FAILURE() << "unexpected settings dialog";
            click_button(dialog, ID_CANCEL);
            return;
        }
        const int button = settings_answers.front();
        settings_answers.pop_front();
        if (before_settings_answer) before_settings_answer(dialog);
        click_button(dialog, button);
        if (IsWindowVisible(dialog)) { // refused: never leave the test hanging in the dialog
            ADD_FAILURE() << "the settings dialog stayed open after button " << button;
            click_button(dialog, ID_CANCEL);
        }
    }
};

} // namespace shell_test
