// One season as a user makes it, through the program's own main window and
// menu, offscreen, with the real model: New, the settings, Save As, Close and
// Open, the Water Balance with an edited day and a run, Keep Changes, Save As,
// Close, Open, and the same run again, which must show the same soil water on
// every day; then the Irrigation Outlook of the committed days.
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "io/common.h"
#include "platform/testing.h"
#include "platform/win.h"
#include "resources/ids.h"
#include "resources/resources.h"
#include "season/calendar.h"
#include "season/messages.h"
#include "season/record.h"
#include "shell/errorbox.h"
#include "shell/mainwin.h"
#include "tests/screens_dialog_support.h"

namespace {

namespace fs = std::filesystem;

using screens_test::fix_today;

SeasonRecord* season_of(HWND window) {
    return reinterpret_cast<SeasonRecord*>(GetWindowLongPtr(window, 0));
}

// The soil-water cell of every row, "" where a row draws none.
std::vector<std::string> soil_water_column(HWND dialog) {
    std::vector<std::string> column;
    const LRESULT count = SendDlgItemMessage(dialog, IDC_DAY_LIST, LB_GETCOUNT, 0, 0);
    for (int i = 0; i < count; ++i) {
        const std::vector<DrawOp> ops = draw_list_item(dialog, IDC_DAY_LIST, i);
        column.push_back(ops.size() > 6 ? ops[6].text : "");
    }
    return column;
}

// What the user does in each dialog as it opens, by template name.
std::function<void(HWND, const std::string&)> user;

TEST(Journey, SeasonSavedAndReopenedRunsTheSame) {
    // The program looks for the soil library and the weather file in the
    // folder it starts in.
    for (const char* name : {"SOIL.SOL", "WEATHER.WTH"})
        fs::copy_file(fs::path(DEWLET_DATA_DIR) / name, fs::current_path() / name,
                      fs::copy_options::overwrite_existing);
    const fs::path saved = fs::current_path() / "JOURNEY.MGT";
    fs::remove(saved);

    static int argc = 1;
    static char name[] = "journey_test";
    static char* argv[] = {name, nullptr};
    HINSTANCE instance = InitApplication(&argc, argv, &dewlet_resources);
    set_message_hook(show_message_box);
    set_message_box_responder([](const MessageBoxCall&) { return IDOK; });
    set_file_dialog_responder([&](const FileDialogCall&, std::string* path) {
        *path = (fs::current_path() / "JOURNEY").string(); // the dialog adds .MGT
        return true;
    });
    set_dialog_hook([](HWND dialog, const char* template_name) {
        if (user) user(dialog, template_name);
    });

    // The season is made on 10 May; the user comes back on 6 June.
    fix_today(126, 4, 10);
    ASSERT_TRUE(register_main_class(instance));
    HWND window = nullptr;
    ASSERT_TRUE(create_main_window(instance, SW_SHOWNORMAL, &window));

    user = [](HWND dialog, const std::string& name) {
        if (name == "ManSetDlg") click_button(dialog, ID_OK);
    };
    choose_menu_item(window, CMD_NEW);
    ASSERT_EQ(season_of(window)->season_open, 1);
    EXPECT_EQ(season_of(window)->PDATE, 26130);

    // A soil fresh from the library and the same soil read back from a season
    // file differ in their matrix conductivity (the file gives a quarter of
    // SSKS, the library a third), so both runs compared below are of the
    // season as its file holds it.
    choose_menu_item(window, CMD_SAVE_AS);
    ASSERT_TRUE(fs::exists(saved));
    choose_menu_item(window, CMD_CLOSE);
    choose_menu_item(window, CMD_OPEN);
    ASSERT_EQ(season_of(window)->season_open, 1);

    fix_today(126, 5, 6);
    std::vector<std::string> before_edit, after_edit, reopened;
    user = [&](HWND dialog, const std::string& name) {
        if (name == "EditDayDlg") {
            type_text(dialog, IDC_EDIT_TMIN, "52");
            type_text(dialog, IDC_EDIT_TMAX, "81");
            type_text(dialog, IDC_EDIT_RAIN, "1.20");
            type_text(dialog, IDC_EDIT_IRR, "0.50");
            click_button(dialog, IDC_COVER_SUNNY);
            click_button(dialog, ID_OK);
            return;
        }
        if (name != "WatbalDlg") return;
        click_button(dialog, IDC_RUN_MODEL);
        before_edit = soil_water_column(dialog);
        click_list_item(dialog, IDC_DAY_LIST, 5); // 15 May
        click_button(dialog, IDC_EDIT_DAY);
        click_button(dialog, IDC_RUN_MODEL);
        after_edit = soil_water_column(dialog);
        click_button(dialog, ID_OK); // Keep Changes
    };
    choose_menu_item(window, CMD_WATER_BALANCE);
    ASSERT_EQ(after_edit.size(), 236u); // 10 May to 31 December
    EXPECT_NE(after_edit, before_edit) << "the edited day's water shows in the run";
    EXPECT_NE(after_edit.front(), "");
    EXPECT_EQ(season_of(window)->changed, 1);
    EXPECT_EQ(season_of(window)->daily->RAIN[135], 1.2f);

    fs::remove(saved);
    choose_menu_item(window, CMD_SAVE_AS);
    ASSERT_TRUE(fs::exists(saved));
    EXPECT_EQ(season_of(window)->changed, 0);
    EXPECT_EQ(window_caption(window), std::string(msg::PRODUCT) + " - [" + saved.string() + "]");

    clear_recorded_message_boxes();
    choose_menu_item(window, CMD_CLOSE);
    EXPECT_TRUE(recorded_message_boxes().empty()) << "a saved season closes without a prompt";
    EXPECT_EQ(season_of(window)->season_open, 0);

    choose_menu_item(window, CMD_OPEN);
    ASSERT_EQ(season_of(window)->season_open, 1);
    user = [&](HWND dialog, const std::string& name) {
        if (name != "WatbalDlg") return;
        const std::vector<DrawOp> edited = draw_list_item(dialog, IDC_DAY_LIST, 5);
        ASSERT_GE(edited.size(), 6u);
        EXPECT_EQ(edited[1].text, " 1.20" + std::string(20, ' '));
        EXPECT_EQ(edited[5].text, "SUN_I");
        click_button(dialog, IDC_RUN_MODEL);
        reopened = soil_water_column(dialog);
        click_button(dialog, ID_CANCEL);
    };
    choose_menu_item(window, CMD_WATER_BALANCE);
    EXPECT_EQ(reopened, after_edit);
    EXPECT_TRUE(recorded_message_boxes().empty());

    // The outlook of the committed days, with the kept day's rain in the
    // season so far.
    std::string status, so_far;
    int chart_width = 0, chart_height = 0;
    user = [&](HWND dialog, const std::string& name) {
        if (name != "OutlookDlg") return;
        status = control_text(dialog, IDC_OUTLOOK_STATUS);
        so_far = control_text(dialog, IDC_OUTLOOK_SO_FAR);
        picture_size(dialog, IDC_OUTLOOK_CHART, &chart_width, &chart_height);
        click_button(dialog, ID_OK);
    };
    choose_menu_item(window, CMD_OUTLOOK);
    EXPECT_EQ(status.rfind("irrigation ", 0), 0u) << status;
    EXPECT_NE(so_far.find("1 observed day, 1.20 in rain, 0.50 in irrigation"), std::string::npos)
        << so_far;
    EXPECT_GT(chart_width, 0);
    EXPECT_GT(chart_height, 0);
    EXPECT_TRUE(recorded_message_boxes().empty());

    user = nullptr;
    set_dialog_hook(nullptr);
    close_window(window);
    EXPECT_FALSE(window_exists(window));
    set_message_hook(nullptr);
    set_message_box_responder(nullptr);
    set_file_dialog_responder(nullptr);
    fix_clock(nullptr);
}

} // namespace
