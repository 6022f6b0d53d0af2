// Makes the pictures of the program in docs/: the main window with the
// example summer season open, its Management Settings, its Water Balance after
// a model run, Edit Daily Weather on an observed day, the Irrigation
// Outlook, and Import Weather on a metric station file. Runs offscreen, so
// the pictures do not depend on the desktop it is started from.
//
// Usage: screenshots [folder]   (default: the source tree's docs/)
// Exit status 0 when every picture was written, 1 otherwise.
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <system_error>

#include "io/common.h"
#include "platform/testing.h"
#include "platform/win.h"
#include "resources/ids.h"
#include "resources/resources.h"
#include "season/calendar.h"
#include "season/record.h"
#include "season/units.h"
#include "shell/errorbox.h"
#include "shell/mainwin.h"

namespace {

std::string folder = DEWLET_DOCS_DIR;
int written = 0;
constexpr int PICTURES = 6;

void grab(HWND window, const char* name) {
    process_events();
    const std::string path = folder + "/" + name;
    if (grab_png(window, path.c_str())) {
        std::printf("wrote %s\n", path.c_str());
        ++written;
    } else {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 1) folder = argv[1];
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    HINSTANCE instance = InitApplication(&argc, argv, &dewlet_resources);
    set_message_hook(show_message_box);

    // 8 July 2026, the last observed day of the example season.
    std::tm date{};
    date.tm_year = 126;
    date.tm_mon = 6;
    date.tm_mday = 8;
    fix_clock(&date);

    HWND window = nullptr;
    if (!register_main_class(instance) || !create_main_window(instance, SW_SHOWNORMAL, &window))
        return 1;
    // The data files are read from the source tree, whatever folder this runs in.
    set_startup_dir(DEWLET_DATA_DIR);
    // The README's pictures are in US units, whatever the user chose.
    set_display_units(Units::US);
    set_file_dialog_responder([](const FileDialogCall& call, std::string* path) {
        *path = call.title == "Import Weather" ? DEWLET_IMPORT_CSV : DEWLET_DATA_DIR "/SUMMER.MGT";
        return true;
    });
    choose_menu_item(window, CMD_OPEN);
    const auto* season = reinterpret_cast<SeasonRecord*>(GetWindowLongPtr(window, 0));
    if (!season->season_open) {
        std::fprintf(stderr, "cannot open %s/SUMMER.MGT\n", DEWLET_DATA_DIR);
        return 1;
    }
    grab(window, "main_window.png");

    set_dialog_hook([](HWND dialog, const char* name) {
        const std::string template_name = name;
        if (template_name == "ManSetDlg") {
            grab(dialog, "settings.png");
            click_button(dialog, ID_CANCEL);
        } else if (template_name == "WatbalDlg") {
            click_button(dialog, IDC_RUN_MODEL);
            grab(dialog, "water_balance.png");
            click_button(dialog, IDC_EDIT_DAY); // today's row, observed
            click_button(dialog, ID_CANCEL);
        } else if (template_name == "EditDayDlg") {
            grab(dialog, "edit_day.png");
            click_button(dialog, ID_CANCEL);
        } else if (template_name == "OutlookDlg") {
            grab(dialog, "outlook.png");
            click_button(dialog, ID_OK);
        } else if (template_name == "ImportDlg") {
            grab(dialog, "import.png");
            click_button(dialog, ID_CANCEL);
        }
    });
    choose_menu_item(window, CMD_SETTINGS);
    choose_menu_item(window, CMD_WATER_BALANCE);
    choose_menu_item(window, CMD_OUTLOOK);
    choose_menu_item(window, CMD_IMPORT_WEATHER);
    set_dialog_hook(nullptr);

    close_window(window);
    return written == PICTURES ? 0 : 1;
}
