// The season's life in the main window, driven from the menu and the close
// box: flags, title, menu state, prompts, file dialogs and files on disk.
#include <cerrno>
#include <csignal>
#include <cstring>
#include <initializer_list>
#include <ostream>
#include <set>

#include "shell/recovery.h"
#include "tests/shell_support.h"

namespace shell_test {
namespace {

// One thing the user does in the main window.
struct Step {
    enum Kind { Menu, CloseBox } kind;
    UINT command;
};
constexpr Step menu(UINT command) {
    return {Step::Menu, command};
}
constexpr Step CLOSE_BOX = {Step::CloseBox, 0};

constexpr const char* NO_FILE = nullptr;
// In expected prompts: "Save Changes?" (no file yet).
constexpr const char* UNNAMED = nullptr;

struct Journey {
    const char* name;
    std::vector<Step> steps;
    // The user's answers.
    std::vector<int> settings;                     // settings dialog buttons
    std::vector<int> prompts;                      // Save Changes answers
    std::vector<std::optional<std::string>> files; // file dialog names; nullopt cancels
    // What follows.
    bool window_alive;
    int changed, season_open;               // when alive
    const char* file_name;                  // when alive: the season's file in the start-up folder
    std::vector<const char*> prompts_shown; // the file named in each prompt, or UNNAMED
    std::vector<const char*> dialog_titles; // file dialogs shown, in order
    std::vector<const char*> seasons_written; // files that now hold a season
};

// Test names in place of the bytes of the record.
void PrintTo(const Journey& journey, std::ostream* out) {
    *out << journey.name;
}

const std::optional<std::string> CANCEL = std::nullopt;

const Journey journeys[] = {
    {"StartUp", {}, {}, {}, {}, true, 0, 0, NO_FILE, {}, {}, {}},
    {"NewConfirmed", {menu(CMD_NEW)}, {ID_OK}, {}, {}, true, 1, 1, NO_FILE, {}, {}, {}},
    {"NewCancelledKeepsAChangeMark",
     {menu(CMD_NEW)},
     {ID_CANCEL},
     {},
     {},
     true,
     1,
     0,
     NO_FILE,
     {},
     {},
     {}},
    {"NewCancelledThenCloseBoxSavesTheDefaults",
     {menu(CMD_NEW), CLOSE_BOX},
     {ID_CANCEL},
     {IDYES},
     {"DEFAULT.MGT"},
     false,
     0,
     0,
     NO_FILE,
     {UNNAMED},
     {"Save As"},
     {"DEFAULT.MGT"}},
    {"CloseUnnamedYesThenCancelledDialogStaysOpen",
     {menu(CMD_NEW), menu(CMD_CLOSE)},
     {ID_OK},
     {IDYES},
     {CANCEL},
     true,
     1,
     1,
     NO_FILE,
     {UNNAMED},
     {"Save As"},
     {}},
    {"CloseUnnamedCancelStaysOpen",
     {menu(CMD_NEW), menu(CMD_CLOSE)},
     {ID_OK},
     {IDCANCEL},
     {},
     true,
     1,
     1,
     NO_FILE,
     {UNNAMED},
     {},
     {}},
    {"CloseUnnamedYesSaves",
     {menu(CMD_NEW), menu(CMD_CLOSE)},
     {ID_OK},
     {IDYES},
     {"FIELD.MGT"},
     true,
     0,
     0,
     NO_FILE,
     {UNNAMED},
     {"Save As"},
     {"FIELD.MGT"}},
    {"SaveAsNamesTheSeason",
     {menu(CMD_NEW), menu(CMD_SAVE_AS)},
     {ID_OK},
     {},
     {"NEW.MGT"},
     true,
     0,
     1,
     "NEW.MGT",
     {},
     {"Save As"},
     {"NEW.MGT"}},
    {"SaveWithoutFileAsksForAName",
     {menu(CMD_NEW), menu(CMD_SAVE)},
     {ID_OK},
     {},
     {"NEW.MGT"},
     true,
     0,
     1,
     "NEW.MGT",
     {},
     {"Save As"},
     {"NEW.MGT"}},
    {"SaveAsTypedWithoutExtensionGetsMGT",
     {menu(CMD_NEW), menu(CMD_SAVE_AS)},
     {ID_OK},
     {},
     {"PLAIN"},
     true,
     0,
     1,
     "PLAIN.MGT",
     {},
     {"Save As"},
     {"PLAIN.MGT"}},
    {"SaveAsCancelledChangesNothing",
     {menu(CMD_NEW), menu(CMD_SAVE_AS)},
     {ID_OK},
     {},
     {CANCEL},
     true,
     1,
     1,
     NO_FILE,
     {},
     {"Save As"},
     {}},
    {"OpenSucceeds",
     {menu(CMD_OPEN)},
     {},
     {},
     {"SPRING.MGT"},
     true,
     0,
     1,
     "SPRING.MGT",
     {},
     {"Open"},
     {}},
    {"OpenCancelled", {menu(CMD_OPEN)}, {}, {}, {CANCEL}, true, 0, 0, NO_FILE, {}, {"Open"}, {}},
    {"SaveOfAnOpenedSeasonAsksNothing",
     {menu(CMD_OPEN), menu(CMD_SAVE)},
     {},
     {},
     {"SPRING.MGT"},
     true,
     0,
     1,
     "SPRING.MGT",
     {},
     {"Open"},
     {"SPRING.MGT"}},
    {"SaveAsMovesToTheNewName",
     {menu(CMD_OPEN), menu(CMD_SAVE_AS)},
     {},
     {},
     {"SPRING.MGT", "COPY.MGT"},
     true,
     0,
     1,
     "COPY.MGT",
     {},
     {"Open", "Save As"},
     {"COPY.MGT"}},
    {"SettingsConfirmedMarksTheOpenedSeason",
     {menu(CMD_OPEN), menu(CMD_SETTINGS)},
     {ID_OK},
     {},
     {"SPRING.MGT"},
     true,
     1,
     1,
     "SPRING.MGT",
     {},
     {"Open"},
     {}},
    {"SettingsCancelledLeavesItSaved",
     {menu(CMD_OPEN), menu(CMD_SETTINGS)},
     {ID_CANCEL},
     {},
     {"SPRING.MGT"},
     true,
     0,
     1,
     "SPRING.MGT",
     {},
     {"Open"},
     {}},
    {"CloseOfASavedSeasonAsksNothing",
     {menu(CMD_OPEN), menu(CMD_CLOSE)},
     {},
     {},
     {"SPRING.MGT"},
     true,
     0,
     0,
     NO_FILE,
     {},
     {"Open"},
     {}},
    {"CloseThenOpenAnotherAsksNothing",
     {menu(CMD_OPEN), menu(CMD_CLOSE), menu(CMD_OPEN)},
     {},
     {},
     {"SPRING.MGT", "SUMMER.MGT"},
     true,
     0,
     1,
     "SUMMER.MGT",
     {},
     {"Open", "Open"},
     {}},
    {"ChangedOpenSeasonCloseNamesItsFile",
     {menu(CMD_OPEN), menu(CMD_SETTINGS), menu(CMD_CLOSE)},
     {ID_OK},
     {IDNO},
     {"SPRING.MGT"},
     true,
     1,
     0,
     NO_FILE,
     {"SPRING.MGT"},
     {"Open"},
     {}},
    {"ChangeMarkSurvivesNoAndMarksTheNextOpen",
     {menu(CMD_NEW), menu(CMD_CLOSE), menu(CMD_OPEN), CLOSE_BOX},
     {ID_OK},
     {IDNO, IDCANCEL},
     {"SPRING.MGT"},
     true,
     1,
     1,
     "SPRING.MGT",
     {UNNAMED, "SPRING.MGT"},
     {"Open"},
     {}},
    {"ExitWithChangesCancelKeepsRunning",
     {menu(CMD_NEW), menu(CMD_EXIT)},
     {ID_OK},
     {IDCANCEL},
     {},
     true,
     1,
     1,
     NO_FILE,
     {UNNAMED},
     {},
     {}},
    {"ExitWithChangesNoEndsWithoutWriting",
     {menu(CMD_NEW), menu(CMD_EXIT)},
     {ID_OK},
     {IDNO},
     {},
     false,
     0,
     0,
     NO_FILE,
     {UNNAMED},
     {},
     {}},
    {"ExitWithChangesYesSavesThenEnds",
     {menu(CMD_NEW), menu(CMD_EXIT)},
     {ID_OK},
     {IDYES},
     {"LAST.MGT"},
     false,
     0,
     0,
     NO_FILE,
     {UNNAMED},
     {"Save As"},
     {"LAST.MGT"}},
    {"ExitOfAClosedSeasonAsksNothing",
     {menu(CMD_NEW), menu(CMD_EXIT)},
     {ID_CANCEL},
     {},
     {},
     false,
     0,
     0,
     NO_FILE,
     {},
     {},
     {}},
    {"CloseBoxOfAClosedChangedSeasonAsks",
     {menu(CMD_NEW), CLOSE_BOX},
     {ID_CANCEL},
     {IDCANCEL},
     {},
     true,
     1,
     0,
     NO_FILE,
     {UNNAMED},
     {},
     {}},
    {"CloseBoxAfterStartUpAsksNothing", {CLOSE_BOX}, {}, {}, {}, false, 0, 0, NO_FILE, {}, {}, {}},
    {"CloseBoxOfASavedSeasonAsksNothing",
     {menu(CMD_OPEN), CLOSE_BOX},
     {},
     {},
     {"SPRING.MGT"},
     false,
     0,
     0,
     NO_FILE,
     {},
     {"Open"},
     {}},
};

class Lifecycle : public ShellTest, public ::testing::WithParamInterface<Journey> {};

TEST_P(Lifecycle, Journey) {
    const Journey& journey = GetParam();
    copy_data("SPRING.MGT");
    copy_data("SUMMER.MGT");
    settings_answers.assign(journey.settings.begin(), journey.settings.end());
    prompt_answers.assign(journey.prompts.begin(), journey.prompts.end());
    file_answers.assign(journey.files.begin(), journey.files.end());

    for (const Step& step : journey.steps) {
        ASSERT_TRUE(window_exists(window)) << "the window ended early";
        if (step.kind == Step::Menu)
            choose_menu_item(window, step.command);
        else
            close_window(window);
    }

    EXPECT_TRUE(settings_answers.empty()) << "settings dialogs not opened";
    EXPECT_TRUE(prompt_answers.empty()) << "prompts not shown";
    EXPECT_TRUE(file_answers.empty()) << "file dialogs not shown";
    EXPECT_EQ(errors(), std::vector<std::string>{});

    std::vector<std::string> expected_prompts;
    for (const char* file : journey.prompts_shown)
        expected_prompts.push_back(file ? format_text(msg::SAVE_CHANGES_TO, path(file).c_str())
                                        : std::string(msg::SAVE_CHANGES));
    EXPECT_EQ(prompts(), expected_prompts);
    EXPECT_EQ(file_dialog_titles(),
              std::vector<std::string>(journey.dialog_titles.begin(), journey.dialog_titles.end()));

    for (const char* name : journey.seasons_written) {
        ReadBack saved(dir / name);
        EXPECT_EQ(saved.ok, 1) << name << " does not hold a season";
    }
    // Nothing else was written beside the files the test began with.
    std::set<std::string> expected_files = {"SOIL.SOL", "WEATHER.WTH", "SPRING.MGT", "SUMMER.MGT"};
    expected_files.insert(journey.seasons_written.begin(), journey.seasons_written.end());
    std::set<std::string> files;
    for (const auto& entry : fs::directory_iterator(dir)) files.insert(entry.path().filename());
    EXPECT_EQ(files, expected_files);

    ASSERT_EQ(window_exists(window), journey.window_alive);
    if (!journey.window_alive) return;
    const SeasonRecord* record = season();
    EXPECT_EQ(record->changed, journey.changed);
    EXPECT_EQ(record->season_open, journey.season_open);
    if (journey.file_name) {
        ASSERT_NE(record->file_name, nullptr);
        EXPECT_EQ(std::string(record->file_name), path(journey.file_name));
        EXPECT_EQ(window_caption(window),
                  format_text(msg::TITLE_WITH_FILE, msg::PRODUCT, path(journey.file_name).c_str()));
    } else {
        EXPECT_EQ(record->file_name, nullptr);
        EXPECT_EQ(window_caption(window), msg::PRODUCT);
    }
    const bool open = journey.season_open == 1;
    for (UINT id :
         {CMD_SAVE, CMD_SAVE_AS, CMD_CLOSE, CMD_IMPORT_WEATHER, CMD_SETTINGS, CMD_WATER_BALANCE,
          CMD_OUTLOOK})
        EXPECT_EQ(menu_item_enabled(window, id), open) << "menu item " << id;
    for (UINT id : {CMD_NEW, CMD_OPEN}) EXPECT_EQ(menu_item_enabled(window, id), !open) << id;
    for (UINT id : {CMD_EXIT, CMD_ABOUT}) EXPECT_TRUE(menu_item_enabled(window, id)) << id;
}

INSTANTIATE_TEST_SUITE_P(Shell, Lifecycle, ::testing::ValuesIn(journeys),
                         [](const ::testing::TestParamInfo<Journey>& info) {
                             return std::string(info.param.name);
                         });

// New fills the record with today and the defaults before the settings dialog
// sees it; a cancelled dialog keeps them, and the close box saves exactly them.
TEST_F(ShellTest, NewSeasonHoldsTodayAndTheDefaults) {
    settings_answers = {ID_CANCEL};
    choose_menu_item(window, CMD_NEW);
    const SeasonRecord* record = season();
    EXPECT_EQ(record->PDATE, TODAY_YYDDD);
    EXPECT_EQ(record->PYEAR, 24);
    EXPECT_EQ(record->PMONTH, 4);
    EXPECT_EQ(record->PDAY, 10);
    EXPECT_NEAR(record->IRDEP, 100.8f, 1e-5f);
    EXPECT_NEAR(record->PLDEP, 5.04f, 1e-6f);
    EXPECT_NEAR(record->TRGGR, 0.5f, 1e-6f);
    EXPECT_STREQ(record->soil.IDEN, DEFAULT_SOIL_ID);
    EXPECT_GT(record->soil.NLAYR, 0);
    EXPECT_STREQ(record->daily->SITE, DEFAULT_SITE);
    EXPECT_GT(record->daily->NTMAX[TODAY_YYDDD % 1000], MISSING);
    EXPECT_EQ(record->daily->TMAX[1], MISSING);

    prompt_answers = {IDYES};
    file_answers = {"DEFAULT.MGT"};
    close_window(window);
    EXPECT_FALSE(window_exists(window));
    ReadBack saved(dir / "DEFAULT.MGT");
    ASSERT_EQ(saved.ok, 1);
    EXPECT_EQ(saved.record.PDATE, TODAY_YYDDD);
    EXPECT_STREQ(saved.record.soil.IDEN, DEFAULT_SOIL_ID);
    EXPECT_STREQ(saved.record.daily->SITE, DEFAULT_SITE);
}

// New reads the default soil, and its settings Ok with that soil still chosen
// takes New's layers (the library replaced meanwhile is not read again), with
// the initial water of the moisture entered.
TEST_F(ShellTest, NewAndOkReadTheDefaultSoilOnce) {
    const std::string library = read_file(dir / "SOIL.SOL");
    before_settings_answer = [&](HWND dialog) {
        type_text(dialog, IDC_SOIL_MOISTURE, "40");
        write_file(dir / "SOIL.SOL", "*SOILS: replaced while the dialog was open\r\n");
    };
    settings_answers = {ID_OK};
    choose_menu_item(window, CMD_NEW);
    ASSERT_EQ(season()->season_open, 1);

    write_file(dir / "SOIL.SOL", library);
    SoilProfile fresh{};
    set_default_soil(&fresh);
    fresh.SWF = 0.4f;
    ASSERT_EQ(read_soil_data(&fresh), 1);
    const SoilProfile& soil = season()->soil;
    EXPECT_STREQ(soil.IDEN, DEFAULT_SOIL_ID);
    EXPECT_EQ(soil.SWF, fresh.SWF);
    EXPECT_EQ(soil.SALB, fresh.SALB);
    ASSERT_EQ(soil.NLAYR, fresh.NLAYR);
    const auto arrays = [](const SoilProfile& p) {
        return std::vector<const float*>{p.SLB,  p.SLLL, p.SDUL, p.SSAT,  p.RWUCN,
                                         p.SSKS, p.SWCX, p.SBDM, p.InitSW};
    };
    for (std::size_t a = 0; a < arrays(soil).size(); ++a)
        for (int L = 1; L <= soil.NLAYR; ++L)
            EXPECT_EQ(arrays(soil)[a][L], arrays(fresh)[a][L]) << "array " << a << " layer " << L;
    set_default_soil(&fresh);
}

// Save of an opened, unchanged season over a file another program changed
// since it was read asks first: No leaves that file as it is, Yes writes the
// record again, without a file dialog and under the same title. Saved, the
// file is the season's own again and the next Save asks nothing.
TEST_F(ShellTest, SaveOverAFileChangedSinceItWasReadAsksFirst) {
    copy_data("SPRING.MGT");
    file_answers = {"SPRING.MGT"};
    choose_menu_item(window, CMD_OPEN);
    const std::string title = window_caption(window);
    write_file(dir / "SPRING.MGT", "not a season\r\n");

    prompt_answers = {IDNO, IDYES};
    choose_menu_item(window, CMD_SAVE);
    EXPECT_EQ(read_file(dir / "SPRING.MGT"), "not a season\r\n");
    choose_menu_item(window, CMD_SAVE);
    const std::string asked = format_text(msg::SEASON_FILE_CHANGED_ASK, season()->file_name);
    EXPECT_EQ(prompts(), (std::vector<std::string>{asked, asked}));
    EXPECT_EQ(file_dialog_titles(), std::vector<std::string>{"Open"});
    EXPECT_EQ(window_caption(window), title);
    ReadBack saved(dir / "SPRING.MGT");
    ASSERT_EQ(saved.ok, 1);
    EXPECT_EQ(saved.record.PDATE, season()->PDATE);
    EXPECT_STREQ(saved.record.soil.IDEN, season()->soil.IDEN);

    choose_menu_item(window, CMD_SAVE);
    EXPECT_EQ(prompts().size(), 2u);
    EXPECT_TRUE(errors().empty());
}

TEST_F(ShellTest, SaveAsOntoAnExistingFileReplacesItWithoutAsking) {
    write_file(dir / "OLD.MGT", "an older file\r\n");
    settings_answers = {ID_OK};
    file_answers = {"OLD.MGT"};
    choose_menu_item(window, CMD_NEW);
    choose_menu_item(window, CMD_SAVE_AS);
    EXPECT_TRUE(recorded_message_boxes().empty());
    EXPECT_EQ(season()->changed, 0);
    ReadBack saved(dir / "OLD.MGT");
    EXPECT_EQ(saved.ok, 1);
}

// A failed Open leaves the window as it was and says why, the reader's own
// message first.
struct FailedOpen {
    const char* name;
    const char* fixture; // copied into the start-up folder; null: the file does not exist
    bool cannot_open;    // "Cannot open file %s" comes first
    std::string reason;  // after "Invalid format - %s: "
};

void PrintTo(const FailedOpen& failure, std::ostream* out) {
    *out << failure.name;
}

class OpenFailure : public ShellTest, public ::testing::WithParamInterface<FailedOpen> {};

TEST_P(OpenFailure, ShowsItsMessagesAndChangesNothing) {
    const FailedOpen& failure = GetParam();
    if (failure.fixture)
        fs::copy_file(fs::path(DEWLET_TEST_DATA_DIR) / "shell" / failure.fixture,
                      dir / "CHOSEN.MGT");
    file_answers = {"CHOSEN.MGT"};
    choose_menu_item(window, CMD_OPEN);

    const std::string chosen = path("CHOSEN.MGT");
    std::vector<std::string> expected;
    if (failure.cannot_open)
        expected.push_back(
            format_text(msg::CANNOT_OPEN_FILE, chosen.c_str(), std::strerror(ENOENT)));
    expected.push_back(format_text(msg::INVALID_FORMAT, chosen.c_str(), failure.reason.c_str()));
    EXPECT_EQ(errors(), expected);
    for (const MessageBoxCall& box : recorded_message_boxes()) {
        EXPECT_EQ(box.caption, "");
        EXPECT_EQ(box.flags, MB_OK | MB_ICONSTOP | MB_SYSTEMMODAL);
        EXPECT_FALSE(box.owned);
    }
    EXPECT_EQ(season()->season_open, 0);
    EXPECT_EQ(season()->file_name, nullptr);
    EXPECT_EQ(window_caption(window), msg::PRODUCT);
    EXPECT_FALSE(menu_item_enabled(window, CMD_SAVE));
    EXPECT_TRUE(menu_item_enabled(window, CMD_OPEN));
}

INSTANTIATE_TEST_SUITE_P(
    Shell, OpenFailure,
    ::testing::Values(FailedOpen{"MissingFile", nullptr, true, msg::MGT_NOT_OPENED},
                      FailedOpen{
                          "BadLayerLine", "BADLAYER.MGT", false,
                          format_text(msg::MGT_BAD_LAYER_LINE, 2, "    30 0.120 0.260 wet")}),
    [](const ::testing::TestParamInfo<FailedOpen>& info) { return std::string(info.param.name); });

// Layer lines beyond NLAYR: the season opens as the format reads it, and one
// message names the file and the counts.
TEST_F(ShellTest, OpenTellsOnceOfLayerLinesBeyondNlayr) {
    std::string text = read_file(fs::path(DEWLET_TEST_DATA_DIR) / "shell" / "BADLAYER.MGT");
    text.replace(text.find("wet"), 3,
                 "0.430 0.250 12.00 1.400  3.00\r\n    45 0.120 0.260 0.430 "
                 "0.250 12.00 1.400  3.00");
    write_file(dir / "DEEP.MGT", text);
    file_answers = {"DEEP.MGT"};
    choose_menu_item(window, CMD_OPEN);
    const std::string chosen = path("DEEP.MGT");
    EXPECT_EQ(errors(), std::vector<std::string>{
                            format_text(msg::EXTRA_LAYER_LINES, chosen.c_str(), 3, 2, 2)});
    EXPECT_EQ(season()->season_open, 1);
    EXPECT_EQ(season()->soil.NLAYR, 2);
}

// A save that cannot be written keeps the season as it was: still changed,
// still without a file.
TEST_F(ShellTest, FailedSaveKeepsTheSeasonUnsaved) {
    settings_answers = {ID_OK};
    file_answers = {"NO_SUCH_FOLDER/NEW.MGT"};
    choose_menu_item(window, CMD_NEW);
    choose_menu_item(window, CMD_SAVE_AS);
    const std::string target = path("NO_SUCH_FOLDER/NEW.MGT");
    EXPECT_EQ(errors(), std::vector<std::string>{format_text(
                            msg::CANNOT_CREATE_FILE, target.c_str(), std::strerror(ENOENT))});
    EXPECT_EQ(season()->changed, 1);
    EXPECT_EQ(season()->file_name, nullptr);
    EXPECT_EQ(window_caption(window), msg::PRODUCT);
}

// New without its data files: the message, no settings dialog, and a closed
// season that keeps its change mark.
struct MissingData {
    const char* name;
    const char* removed;
    const char* message;
};

void PrintTo(const MissingData& missing, std::ostream* out) {
    *out << missing.name;
}

class NewFailure : public ShellTest, public ::testing::WithParamInterface<MissingData> {};

TEST_P(NewFailure, StopsBeforeTheSettingsDialog) {
    fs::remove(dir / GetParam().removed);
    choose_menu_item(window, CMD_NEW);
    ASSERT_FALSE(errors().empty());
    EXPECT_EQ(errors().back(), GetParam().message);
    EXPECT_EQ(settings_opened, 0);
    EXPECT_EQ(season()->changed, 1);
    EXPECT_EQ(season()->season_open, 0);
    EXPECT_TRUE(menu_item_enabled(window, CMD_NEW));
}

INSTANTIATE_TEST_SUITE_P(
    Shell, NewFailure,
    ::testing::Values(MissingData{"NoSoilLibrary", "SOIL.SOL", msg::NO_DEFAULT_SOIL},
                      MissingData{"NoWeatherFile", "WEATHER.WTH", msg::NO_DEFAULT_WEATHER}),
    [](const ::testing::TestParamInfo<MissingData>& info) { return std::string(info.param.name); });

// The session's end asks like the close box and passes the answer on.
TEST_F(ShellTest, SessionEndAsksOnlyWhenChanged) {
    EXPECT_TRUE(end_session(window));
    EXPECT_TRUE(prompts().empty());

    settings_answers = {ID_CANCEL};
    choose_menu_item(window, CMD_NEW);
    prompt_answers = {IDCANCEL, IDNO};
    EXPECT_FALSE(end_session(window));
    EXPECT_TRUE(end_session(window));
    EXPECT_EQ(prompts(), (std::vector<std::string>{msg::SAVE_CHANGES, msg::SAVE_CHANGES}));
}

// File > Import Weather... over an opened season: the CSV file from the file
// dialog, Ok in the preview, the days in the season (marked changed), the
// Water Balance listing them as observed days, and Save writing them.
TEST_F(ShellTest, ImportWeatherPutsObservedDaysIntoTheOpenSeason) {
    copy_data("SPRING.MGT"); // planted 20 April 2026 (day 110), no day entered
    write_file(dir / "station.csv", "\xEF\xBB\xBF"
                                    "Date;Tmin (\xC2\xB0"
                                    "C);Tmax (\xC2\xB0"
                                    "C);Rain (mm)\r\n"
                                    "2026-05-10;10;21,5;12,6\r\n");
    file_answers = {"SPRING.MGT", std::nullopt};
    choose_menu_item(window, CMD_OPEN);
    ASSERT_EQ(season()->season_open, 1);
    EXPECT_EQ(menu_item_text(window, CMD_IMPORT_WEATHER), "&Import Weather...");

    choose_menu_item(window, CMD_IMPORT_WEATHER); // cancelled in the file dialog
    EXPECT_EQ(season()->changed, 0);

    file_answers = {"station.csv"};
    std::tm may_11{};
    may_11.tm_year = 126; // the day after the one imported, as no day to come can be
    may_11.tm_mon = 4;
    may_11.tm_mday = 11;
    fix_clock(&may_11);
    std::vector<DrawOp> row;
    set_dialog_hook([&](HWND dialog, const char* name) {
        if (std::string(name) == "ImportDlg") click_button(dialog, ID_OK);
        if (std::string(name) == "WatbalDlg") {
            row = draw_list_item(dialog, IDC_DAY_LIST, 130 - 110);
            click_button(dialog, ID_CANCEL);
        }
    });
    choose_menu_item(window, CMD_IMPORT_WEATHER);
    EXPECT_EQ(file_dialog_titles().back(), "Import Weather");
    EXPECT_EQ(recorded_file_dialogs().back().filter_pattern, "*.csv");
    EXPECT_EQ(season()->changed, 1);
    EXPECT_EQ(season()->daily->TMAX[130], 71.0f);

    choose_menu_item(window, CMD_WATER_BALANCE);
    ASSERT_GE(row.size(), 3u);
    EXPECT_EQ(row[0].text.substr(0, 7), "5/10/26");
    EXPECT_EQ(row[0].text_color, RGB(0, 0, 0)) << "an observed day is black";
    EXPECT_EQ(row[2].text.substr(0, 5), "   50");

    choose_menu_item(window, CMD_SAVE);
    ReadBack saved(dir / "SPRING.MGT");
    ASSERT_EQ(saved.ok, 1);
    EXPECT_EQ(saved.record.daily->TMIN[130], 50.0f);
    EXPECT_FLOAT_EQ(saved.record.daily->RAIN[130], 0.5f);
}

// Actions > Field and Readings on an open season: its Ok marks the season
// changed and puts the field's name in the title; Save writes the section,
// and the file opened again gives the name back.
TEST_F(ShellTest, FieldAndReadingsNameTheWindowAndAreSaved) {
    copy_data("SPRING.MGT");
    file_answers = {"SPRING.MGT"};
    choose_menu_item(window, CMD_OPEN);
    ASSERT_EQ(season()->season_open, 1);
    EXPECT_EQ(menu_item_text(window, CMD_FIELD), "&Field and Readings...");
    EXPECT_TRUE(menu_item_enabled(window, CMD_FIELD));
    set_dialog_hook([&](HWND dialog, const char* name) {
        if (std::string(name) != "FieldDlg") return;
        type_text(dialog, IDC_FIELD_NAME, "North pivot");
        click_button(dialog, ID_OK);
    });
    choose_menu_item(window, CMD_FIELD);
    set_dialog_hook(nullptr);
    EXPECT_EQ(season()->changed, 1);
    const std::string path_text = path("SPRING.MGT");
    EXPECT_EQ(window_caption(window),
              format_text(msg::TITLE_WITH_FILE,
                          format_text(msg::TITLE_WITH_FIELD, msg::PRODUCT, "North pivot").c_str(),
                          path_text.c_str()));
    choose_menu_item(window, CMD_SAVE);
    EXPECT_NE(read_file(dir / "SPRING.MGT").find("\r\n*FIELD\r\n@KEY    VALUE\r\n NAME    North pivot\r\n"),
              std::string::npos);
    choose_menu_item(window, CMD_CLOSE);
    EXPECT_EQ(window_caption(window), msg::PRODUCT);
    EXPECT_FALSE(menu_item_enabled(window, CMD_FIELD));
    file_answers = {"SPRING.MGT"};
    choose_menu_item(window, CMD_OPEN);
    EXPECT_EQ(field_name(season()), "North pivot");
}

// A session that ends without leave to ask keeps unsaved changes in a
// recovery file beside the season, asking nothing, and the next start says
// where they are.
TEST_F(ShellTest, SessionEndWithoutAskingKeepsUnsavedChanges) {
    end_session_without_asking(window); // nothing open: nothing kept
    EXPECT_EQ(fs::exists(path("Untitled-recovered.MGT")), false);

    settings_answers = {ID_OK, ID_OK};
    file_answers = {"FIELD.MGT"};
    choose_menu_item(window, CMD_NEW);
    choose_menu_item(window, CMD_SAVE_AS);
    const std::string saved = read_file(path("FIELD.MGT"));
    end_session_without_asking(window); // saved: nothing kept
    EXPECT_FALSE(fs::exists(path("FIELD-recovered.MGT")));

    season()->TRGGR = 0.25f; // an unsaved change
    season()->changed = 1;
    clear_recorded_message_boxes();
    end_session_without_asking(window);
    EXPECT_TRUE(recorded_message_boxes().empty()); // nobody is asked or told now
    EXPECT_EQ(read_file(path("FIELD.MGT")), saved);
    EXPECT_EQ(season()->changed, 1);
    ASSERT_TRUE(fs::exists(path("FIELD-recovered.MGT")));
    ReadBack recovered(dir / "FIELD-recovered.MGT");
    ASSERT_EQ(recovered.ok, 1);
    EXPECT_EQ(recovered.record.TRGGR, 0.25f);

    // The next start says so once.
    DestroyWindow(window);
    clear_recorded_message_boxes();
    open_window();
    const std::string told =
        format_text(msg::RECOVERED_SEASONS, (path("FIELD-recovered.MGT") + "\n").c_str());
    EXPECT_EQ(errors(), std::vector<std::string>{told});
    DestroyWindow(window);
    clear_recorded_message_boxes();
    open_window();
    EXPECT_TRUE(errors().empty());
}

// A recovery never replaces a file that stands under its name, nor writes
// through a link someone left there, even one naming nothing yet: it takes
// the next free number.
TEST_F(ShellTest, RecoveryTakesANameWhereNothingStands) {
    settings_answers = {ID_OK};
    file_answers = {"FIELD.MGT"};
    choose_menu_item(window, CMD_NEW);
    choose_menu_item(window, CMD_SAVE_AS);
    const std::string victim = path("victim.txt");
    write_file(victim, "precious\n");
    fs::create_symlink(victim, path("FIELD-recovered.MGT"));
    write_file(path("FIELD-recovered-2.MGT"), "an earlier recovery\n");
    fs::create_symlink(path("planted.MGT"), path("FIELD-recovered-3.MGT"));

    season()->TRGGR = 0.25f;
    season()->changed = 1;
    end_session_without_asking(window);
    EXPECT_EQ(read_file(victim), "precious\n");
    EXPECT_EQ(read_file(path("FIELD-recovered-2.MGT")), "an earlier recovery\n");
    EXPECT_FALSE(fs::exists(path("planted.MGT")));
    ReadBack recovered(dir / "FIELD-recovered-4.MGT");
    ASSERT_EQ(recovered.ok, 1);
    EXPECT_EQ(recovered.record.TRGGR, 0.25f);
}

// A recovery file is no more readable than its season: it takes the season
// file's permissions; a season never saved gets the usual ones.
TEST_F(ShellTest, RecoveryTakesTheSeasonsPermissions) {
    const mode_t umask_now = ::umask(022);
    settings_answers = {ID_OK, ID_OK};
    file_answers = {"FIELD.MGT"};
    choose_menu_item(window, CMD_NEW);
    choose_menu_item(window, CMD_SAVE_AS);
    ASSERT_EQ(::chmod(path("FIELD.MGT").c_str(), 0600), 0);
    season()->changed = 1;
    end_session_without_asking(window);
    EXPECT_EQ(fs::status(path("FIELD-recovered.MGT")).permissions(),
              fs::perms::owner_read | fs::perms::owner_write);

    prompt_answers = {IDNO};
    choose_menu_item(window, CMD_CLOSE);
    choose_menu_item(window, CMD_NEW);
    season()->changed = 1;
    end_session_without_asking(window);
    EXPECT_EQ(fs::status(path("Untitled-recovered.MGT")).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                  fs::perms::others_read);
    ::umask(umask_now);
}

TEST(RecoveryPath, BesideTheSeasonWithinTheLongestName) {
    const std::string longest(251, 'L');
    const struct {
        const char* file_name;
        std::string recovery;
    } cases[] = {
        {"/srv/fields/FIELD.MGT", "/srv/fields/FIELD-recovered.MGT"},
        {"/srv/fields/no.extension/FIELD", "/srv/fields/no.extension/FIELD-recovered.MGT"},
        {"FIELD.mgt", "FIELD-recovered.MGT"},
        {".MGT", ".MGT-recovered.MGT"},
        {nullptr, "/srv/data/Untitled-recovered.MGT"}, // in the data folder
    };
    // The data folder is the start-up folder, which other tests of this
    // program set too: fix it here, so the case holds in any order.
    const std::string kept_startup = startup_path("");
    set_startup_dir("/srv/data");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file_name ? c.file_name : "(none)");
        SeasonRecord season{};
        season.file_name = const_cast<char*>(c.file_name);
        EXPECT_EQ(recovery_path(&season), c.recovery);
    }
    const std::string full = "/srv/" + longest + ".MGT";
    SeasonRecord season{};
    season.file_name = const_cast<char*>(full.c_str());
    const std::string name = fs::path(recovery_path(&season)).filename().string();
    EXPECT_EQ(name.size(), 255u);
    EXPECT_EQ(name, longest.substr(0, 241) + "-recovered.MGT");
    set_startup_dir(kept_startup.c_str());
}

// The end of a session without a session manager, by signal: the changes are
// kept and the signal then ends the program as it would have.
TEST_F(ShellTest, EndingSignalKeepsUnsavedChangesAndEndsTheProgram) {
    settings_answers = {ID_OK};
    choose_menu_item(window, CMD_NEW);
    ASSERT_EQ(season()->changed, 1);
    for (int signal_number : {SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal_number);
        fs::remove(path("Untitled-recovered.MGT"));
        auto signalled = [&] {
            ::raise(signal_number);
            for (int i = 0; i < 100; ++i) process_events();
            std::exit(0); // the signal was not acted on
        };
        EXPECT_EXIT(signalled(), testing::KilledBySignal(signal_number), "");
        ReadBack kept(dir / "Untitled-recovered.MGT");
        EXPECT_EQ(kept.ok, 1);
    }
}

} // namespace
} // namespace shell_test
