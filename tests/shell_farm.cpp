// Open Farm: the Fields dialog driven through its controls offscreen (its
// rows in urgency order, refreshed when shown again and on Refresh, another
// folder, opening a row with the unsaved-changes prompt of Open), and a
// season file opened at start as the command line gives it.
#include <algorithm>

#include "season/units.h"
#include "tests/shell_support.h"

namespace shell_test {
namespace {

const fs::path TEST_DATA = DEWLET_TEST_DATA_DIR;

struct Row {
    std::string field, status, due, refill, flags;
};

Row row_at(HWND dialog, int index) {
    const std::string text = item_text(dialog, IDC_FARM_LIST, index);
    std::vector<std::string> cells;
    std::size_t start = 0;
    for (std::size_t tab; (tab = text.find('\t', start)) != std::string::npos; start = tab + 1)
        cells.push_back(text.substr(start, tab - start));
    cells.push_back(text.substr(start));
    cells.resize(5);
    return {cells[0], cells[1], cells[2], cells[3], cells[4]};
}

std::vector<std::string> fields_of(HWND dialog) {
    std::vector<std::string> names;
    const int count =
        static_cast<int>(SendDlgItemMessage(dialog, IDC_FARM_LIST, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) names.push_back(row_at(dialog, i).field);
    return names;
}

class FarmTest : public ShellTest {
  protected:
    // What the test does in the Fields dialog, each time it is shown.
    std::deque<std::function<void(HWND)>> in_fields;
    int fields_shown = 0;

    void SetUp() override {
        ShellTest::SetUp();
        // 8 July 2026: SPRING overdue, SUMMER due, LEAP's 2024 season over.
        std::tm fixed = {};
        fixed.tm_year = 126;
        fixed.tm_mon = 6;
        fixed.tm_mday = 8;
        fix_clock(&fixed);
        for (const char* name : {"SUMMER.MGT", "SPRING.MGT", "LEAP.MGT"}) copy_data(name);
        fs::copy_file(TEST_DATA / "shell" / "BADLAYER.MGT", dir / "BADLAYER.MGT");
        write_file(dir / "notes.txt", "not a season\n");
        fs::create_directory(dir / "FOLDER.MGT"); // not a file: not listed
        set_dialog_hook([this](HWND dialog, const char* name) {
            if (std::string(name) != "FarmDlg") return;
            ++fields_shown;
            if (in_fields.empty()) {
                ADD_FAILURE() << "unexpected Fields dialog";
            } else {
                const auto act = in_fields.front();
                in_fields.pop_front();
                act(dialog);
            }
            if (IsWindowVisible(dialog)) click_button(dialog, ID_CANCEL);
        });
    }
};

TEST_F(FarmTest, ListsTheFolderInUrgencyOrder) {
    in_fields.push_back([](HWND dialog) {
        EXPECT_EQ(fields_of(dialog), (std::vector<std::string>{"BADLAYER.MGT", "SPRING.MGT",
                                                               "SUMMER.MGT", "LEAP.MGT"}));
        const Row bad = row_at(dialog, 0), spring = row_at(dialog, 1), summer = row_at(dialog, 2),
                  leap = row_at(dialog, 3);
        EXPECT_EQ(bad.status, "cannot run");
        EXPECT_NE(bad.flags.find("BADLAYER.MGT"), std::string::npos)
            << bad.flags; // the reader's word
        EXPECT_EQ(spring.status, "overdue");
        EXPECT_EQ(spring.due, "2026-07-08");
        EXPECT_EQ(spring.refill, "3.34 in");
        EXPECT_EQ(spring.flags, "no weather entered");
        EXPECT_EQ(summer.status, "due");
        EXPECT_EQ(summer.due, "2026-07-14");
        EXPECT_EQ(summer.refill, "4.02 in");
        EXPECT_EQ(summer.flags, "-");
        EXPECT_EQ(leap.status, "season over");
        EXPECT_EQ(leap.flags, "-"); // over: its old weather is not flagged
        EXPECT_EQ(control_text(dialog, IDC_FARM_FOLDER), "Folder: " + fs::current_path().string());
        EXPECT_EQ(control_text(dialog, IDC_FARM_COUNT), "4 season files");
    });
    choose_menu_item(window, CMD_OPEN_FARM);
    EXPECT_EQ(fields_shown, 1);
    EXPECT_TRUE(errors().empty()) << errors()[0]; // the unreadable file told in its row only
    EXPECT_FALSE(season()->season_open);
    // The folder's own trace files are left as they were.
    EXPECT_FALSE(fs::exists(dir / "OUT"));
    EXPECT_FALSE(fs::exists(dir / "wbmodel.out"));
}

TEST_F(FarmTest, RefillInTheDisplaysUnits) {
    set_display_units(Units::METRIC);
    in_fields.push_back([](HWND dialog) {
        EXPECT_EQ(row_at(dialog, 1).refill, "84.2 mm"); // SPRING: 3.34 in of 2.52 cm
        EXPECT_EQ(row_at(dialog, 2).refill, "101.4 mm");
    });
    choose_menu_item(window, CMD_OPEN_FARM);
    set_display_units(Units::US);
    EXPECT_EQ(fields_shown, 1);
}

TEST_F(FarmTest, ReadAfreshWhenShownAgainAndOnRefresh) {
    in_fields.push_back([this](HWND dialog) {
        EXPECT_EQ(fields_of(dialog).size(), 4u);
        fs::remove(dir / "BADLAYER.MGT");
        click_button(dialog, IDC_FARM_REFRESH);
        EXPECT_EQ(fields_of(dialog),
                  (std::vector<std::string>{"SPRING.MGT", "SUMMER.MGT", "LEAP.MGT"}));
    });
    choose_menu_item(window, CMD_OPEN_FARM);
    fs::copy_file(dir / "SUMMER.MGT", dir / "North.mgt");
    in_fields.push_back([](HWND dialog) {
        EXPECT_EQ(fields_of(dialog),
                  (std::vector<std::string>{"SPRING.MGT", "North.mgt", "SUMMER.MGT", "LEAP.MGT"}));
    });
    choose_menu_item(window, CMD_OPEN_FARM);
    EXPECT_EQ(fields_shown, 2);
}

// A season file with a field section is listed by the field's name.
TEST_F(FarmTest, AFieldSectionsNameNamesItsRow) {
    fs::copy_file(TEST_DATA / "cli" / "FIELD.MGT", dir / "Z.MGT");
    in_fields.push_back([](HWND dialog) {
        const std::vector<std::string> fields = fields_of(dialog);
        EXPECT_EQ(std::count(fields.begin(), fields.end(), "North pivot"), 1);
        EXPECT_EQ(std::count(fields.begin(), fields.end(), "Z.MGT"), 0);
        EXPECT_EQ(fields.size(), 5u);
    });
    choose_menu_item(window, CMD_OPEN_FARM);
    EXPECT_EQ(fields_shown, 1);
}

TEST_F(FarmTest, FolderButtonListsAnotherFolderAndItIsKept) {
    fs::create_directory(dir / "east");
    fs::copy_file(dir / "SUMMER.MGT", dir / "east" / "E1.MGT");
    file_answers = {(dir / "east").string()};
    in_fields.push_back([](HWND dialog) {
        click_button(dialog, IDC_FARM_CHOOSE);
        EXPECT_EQ(fields_of(dialog), std::vector<std::string>{"E1.MGT"});
        EXPECT_EQ(control_text(dialog, IDC_FARM_COUNT), "1 season file");
    });
    in_fields.push_back([](HWND dialog) { // the folder chosen last
        EXPECT_EQ(fields_of(dialog), std::vector<std::string>{"E1.MGT"});
    });
    choose_menu_item(window, CMD_OPEN_FARM);
    choose_menu_item(window, CMD_OPEN_FARM);
    ASSERT_EQ(recorded_file_dialogs().size(), 1u);
    EXPECT_TRUE(recorded_file_dialogs()[0].flags & OFN_PICKFOLDERS);
    file_answers = {std::nullopt}; // cancelled: the list stays
    in_fields.push_back([](HWND dialog) {
        click_button(dialog, IDC_FARM_CHOOSE);
        EXPECT_EQ(fields_of(dialog), std::vector<std::string>{"E1.MGT"});
    });
    choose_menu_item(window, CMD_OPEN_FARM);
}

// A double click or Enter opens the row's season as Open does: with unsaved
// changes the prompt comes first, and Cancel there keeps the dialog open.
TEST_F(FarmTest, OpeningARowAsksAboutUnsavedChangesFirst) {
    in_fields.push_back([](HWND dialog) { double_click_list_item(dialog, IDC_FARM_LIST, 2); });
    choose_menu_item(window, CMD_OPEN_FARM);
    ASSERT_TRUE(season()->season_open);
    EXPECT_EQ(std::string(season()->file_name), path("SUMMER.MGT"));
    EXPECT_EQ(window_caption(window),
              format_text(msg::TITLE_WITH_FILE, msg::PRODUCT, path("SUMMER.MGT").c_str()));

    season()->changed = 1;
    prompt_answers = {IDCANCEL, IDNO};
    in_fields.push_back([this](HWND dialog) {
        double_click_list_item(dialog, IDC_FARM_LIST, 1);
        EXPECT_TRUE(IsWindowVisible(dialog)); // cancelled: still choosing
        EXPECT_EQ(std::string(season()->file_name), path("SUMMER.MGT"));
        click_list_item(dialog, IDC_FARM_LIST, 1);
        press_enter(dialog);
    });
    choose_menu_item(window, CMD_OPEN_FARM);
    EXPECT_EQ(prompts().size(), 2u);
    EXPECT_EQ(std::string(season()->file_name), path("SPRING.MGT"));
    EXPECT_EQ(season()->changed, 1); // as after Open: the mark survives No

    // A row that cannot be read keeps the dialog open after Open's message.
    prompt_answers = {IDNO};
    in_fields.push_back([](HWND dialog) {
        double_click_list_item(dialog, IDC_FARM_LIST, 0);
        EXPECT_TRUE(IsWindowVisible(dialog));
    });
    choose_menu_item(window, CMD_OPEN_FARM);
    EXPECT_EQ(errors().back().rfind(format_text(msg::INVALID_FORMAT, path("BADLAYER.MGT").c_str(), ""), 0),
              0u)
        << errors().back();
}

// dewlet FILE.MGT: the season open at start, by its full name; a file that
// cannot be read gets Open's message and an empty window.
TEST_F(FarmTest, SeasonFileGivenAtStartIsOpened) {
    DestroyWindow(window);
    window = nullptr;
    ASSERT_TRUE(create_main_window(program_instance(), SW_SHOWNORMAL, &window, "SPRING.MGT"));
    ASSERT_TRUE(season()->season_open);
    EXPECT_EQ(std::string(season()->file_name), path("SPRING.MGT"));
    EXPECT_EQ(season()->PDATE, ReadBack(dir / "SPRING.MGT").record.PDATE);

    DestroyWindow(window);
    window = nullptr;
    ASSERT_TRUE(create_main_window(program_instance(), SW_SHOWNORMAL, &window, "NOSUCH.MGT"));
    EXPECT_FALSE(season()->season_open);
    EXPECT_EQ(errors().back().rfind(format_text(msg::INVALID_FORMAT, path("NOSUCH.MGT").c_str(), ""), 0),
              0u)
        << errors().back();
    EXPECT_EQ(window_caption(window), msg::PRODUCT);
}

} // namespace
} // namespace shell_test
