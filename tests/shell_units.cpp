// View > Metric Units through the program's own main window: the check item,
// the choice remembered in the user's settings file and read at the next
// start (missing, unreadable, unwritable), and a season typed in metric,
// saved, closed and opened again, which shows what was typed and whose file
// keeps deg F and inches.
#include <sys/stat.h>

#include <optional>

#include "screens/prediction.h"
#include "tests/config_home.h"
#include "tests/shell_support.h"

namespace {

using namespace shell_test;

class MetricUnits : public ShellTest {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/dewlet-config-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        config = pattern;
        config_home.emplace(config);
        ShellTest::SetUp();
    }
    void TearDown() override {
        ShellTest::TearDown();
        config_home.reset();
        std::error_code ignored;
        fs::remove_all(config, ignored);
    }

    // The main window closed and made again, as at the next start.
    void restart() {
        DestroyWindow(window);
        set_display_units(Units::US);
        open_window();
    }

    fs::path config;
    fs::path settings_file() const { return UserConfigHome::settings(config); }
    std::optional<UserConfigHome> config_home;
};

TEST_F(MetricUnits, MenuSwitchesTheUnitsAndTheNextStartKeepsThem) {
    EXPECT_FALSE(menu_item_checked(window, CMD_METRIC_UNITS)) << "no settings file: US units";
    EXPECT_EQ(display_units(), Units::US);
    EXPECT_TRUE(menu_item_enabled(window, CMD_METRIC_UNITS)) << "with no season open too";

    choose_menu_item(window, CMD_METRIC_UNITS);
    EXPECT_EQ(display_units(), Units::METRIC);
    EXPECT_TRUE(menu_item_checked(window, CMD_METRIC_UNITS));
    EXPECT_EQ(read_file(settings_file()), "units=metric\n");

    restart();
    EXPECT_EQ(display_units(), Units::METRIC);
    EXPECT_TRUE(menu_item_checked(window, CMD_METRIC_UNITS));

    choose_menu_item(window, CMD_METRIC_UNITS);
    EXPECT_EQ(display_units(), Units::US);
    EXPECT_FALSE(menu_item_checked(window, CMD_METRIC_UNITS));
    EXPECT_EQ(read_file(settings_file()), "units=us\n");
    restart();
    EXPECT_EQ(display_units(), Units::US);
    EXPECT_TRUE(errors().empty());
}

TEST_F(MetricUnits, UnreadableSettingsMeanUsUnitsWithoutAMessage) {
    fs::create_directories(settings_file()); // a folder where the file should be
    restart();
    EXPECT_EQ(display_units(), Units::US);
    EXPECT_FALSE(menu_item_checked(window, CMD_METRIC_UNITS));
    fs::remove(settings_file());
    write_file(settings_file(), std::string("units=metric\0", 13));
    restart();
    EXPECT_EQ(display_units(), Units::US);
    write_file(settings_file(), "units=metric\n");
    restart();
    EXPECT_EQ(display_units(), Units::METRIC);
    EXPECT_TRUE(errors().empty());
}

TEST_F(MetricUnits, UnwritableSettingsAreToldOnceAndTheChoiceHolds) {
    write_file(config / "dewlet", "a file where the settings folder should be");
    choose_menu_item(window, CMD_METRIC_UNITS);
    EXPECT_EQ(display_units(), Units::METRIC);
    EXPECT_TRUE(menu_item_checked(window, CMD_METRIC_UNITS));
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_EQ(errors()[0].rfind("The choice of units cannot be remembered", 0), 0u) << errors()[0];
    EXPECT_NE(errors()[0].find((config / "dewlet").string()), std::string::npos) << errors()[0];
    choose_menu_item(window, CMD_METRIC_UNITS);
    choose_menu_item(window, CMD_METRIC_UNITS);
    EXPECT_EQ(display_units(), Units::METRIC) << "the session's choice";
    EXPECT_EQ(errors().size(), 1u) << "told once";
}

// A season made in metric: the depths typed in cm and a day typed in deg C
// and mm are what the reopened season shows, and its file holds deg F and
// hundredths of an inch.
TEST_F(MetricUnits, SeasonTypedInMetricReadsBackAfterSaveAndOpen) {
    choose_menu_item(window, CMD_METRIC_UNITS);
    before_settings_answer = [](HWND dialog) {
        type_text(dialog, IDC_IRRIGATION_DEPTH, "90");
        type_text(dialog, IDC_PLANTING_DEPTH, "4.5");
    };
    settings_answers = {ID_OK};
    choose_menu_item(window, CMD_NEW);
    ASSERT_EQ(season()->season_open, 1);

    // Today, 10 May 2024, is the planting day: the first row.
    std::vector<std::string> told;
    set_dialog_hook([&](HWND dialog, const char* name) {
        const std::string opened = name;
        if (opened == "EditDayDlg") {
            type_text(dialog, IDC_EDIT_TMIN, "8.5");  // 47.3 F: 47 F, shown 8.3
            type_text(dialog, IDC_EDIT_TMAX, "19.4"); // 66.9 F: 67 F
            type_text(dialog, IDC_EDIT_RAIN, "6.3");  // 0.25 in
            type_text(dialog, IDC_EDIT_IRR, "38");    // 1.508 in: 1.51 in
            click_button(dialog, ID_OK);
        } else if (opened == "WatbalDlg") {
            click_list_item(dialog, IDC_DAY_LIST, 0);
            click_button(dialog, IDC_EDIT_DAY);
            click_button(dialog, ID_OK); // Keep Changes
        }
    });
    choose_menu_item(window, CMD_WATER_BALANCE);
    for (const std::string& box : errors()) told.push_back(box);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0], format_text(msg::STORED_AS, "Minimum Temperature", "8.5", "C", "8.3 C",
                                   "47 F"));

    file_answers = {std::string("METRIC")};
    choose_menu_item(window, CMD_SAVE_AS);
    const fs::path saved = dir / "METRIC.MGT";
    ASSERT_TRUE(fs::exists(saved));
    {
        ReadBack file(saved);
        ASSERT_EQ(file.ok, 1);
        EXPECT_EQ(file.record.IRDEP, 90.0f);
        EXPECT_EQ(file.record.PLDEP, 4.5f);
        const DailyBlock& d = *file.record.daily;
        EXPECT_EQ(d.TMIN[131], 47.0f);
        EXPECT_EQ(d.TMAX[131], 67.0f);
        EXPECT_EQ(d.RAIN[131], 0.25f);
        EXPECT_EQ(d.IRR[131], 1.51f);
    }
    EXPECT_NE(read_file(saved).find("\n 131    47    67  0.25  1.51"), std::string::npos)
        << read_file(saved);

    choose_menu_item(window, CMD_CLOSE);
    file_answers = {saved.string()};
    choose_menu_item(window, CMD_OPEN);
    ASSERT_EQ(season()->season_open, 1);
    std::vector<std::string> shown;
    set_dialog_hook([&](HWND dialog, const char* name) {
        const std::string opened = name;
        if (opened == "ManSetDlg") {
            shown.push_back(control_text(dialog, IDC_IRRIGATION_DEPTH));
            shown.push_back(control_text(dialog, IDC_PLANTING_DEPTH));
            click_button(dialog, ID_CANCEL);
        } else if (opened == "EditDayDlg") {
            for (int id : {IDC_EDIT_TMIN, IDC_EDIT_TMAX, IDC_EDIT_RAIN, IDC_EDIT_IRR})
                shown.push_back(control_text(dialog, id));
            click_button(dialog, ID_CANCEL);
        } else if (opened == "WatbalDlg") {
            click_list_item(dialog, IDC_DAY_LIST, 0);
            click_button(dialog, IDC_EDIT_DAY);
            click_button(dialog, ID_CANCEL);
        }
    });
    choose_menu_item(window, CMD_SETTINGS);
    choose_menu_item(window, CMD_WATER_BALANCE);
    EXPECT_EQ(shown, (std::vector<std::string>{"90.00", "4.50", "8.3", "19.4", "  6.3", " 38.1"}));
}

} // namespace
