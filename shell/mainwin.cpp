#include "season/field.h"
#include "shell/mainwin.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "io/common.h"
#include "io/datafolder.h"
#include "resources/ids.h"
#include "screens/dialogs.h"
#include "season/calendar.h"
#include "season/messages.h"
#include "season/record.h"
#include "season/soilfile.h"
#include "shell/filecmds.h"
#include "shell/recovery.h"
#include "shell/unitsmenu.h"

namespace {

SeasonRecord* season_of(HWND window) {
    return reinterpret_cast<SeasonRecord*>(GetWindowLongPtr(window, 0));
}

// The data folder, of any length, made the working folder too, so a start
// from the menu keeps the model's OUT and wbmodel.out beside the data rather
// than in the home folder. Empty, with the message shown, when none can be had.
std::string startup_directory() {
    const std::string dir = choose_data_folder();
    std::error_code error;
    if (!dir.empty() && std::filesystem::current_path(error) != dir)
        std::filesystem::current_path(dir, error);
    return dir;
}

// The window is gone, and with it the program: the record and all it owns go back.
void release_season(SeasonRecord* season) {
    if (!season) return;
    release(season->file_name);
    set_default_soil(&season->soil); // releases the layer arrays
    release_field(season);
    release(season->daily);
    release(season);
}

void run_command(HWND window, SeasonRecord* season, UINT command) {
    switch (command) {
    case CMD_ABOUT:
        run_modal_dialog(window, "AboutBox", ABOUTDLGPROC);
        break;
    case CMD_NEW:
        new_season(season);
        break;
    case CMD_OPEN:
        open_season(season); // sets season_open itself when the file was read
        break;
    case CMD_SAVE:
        save_season(season, false);
        break;
    case CMD_SAVE_AS:
        save_season(season, true);
        break;
    case CMD_EXIT:
        if (close_season(season)) DestroyWindow(window);
        break;
    case CMD_SETTINGS:
        run_modal_dialog(window, "ManSetDlg", MANSETDLGPROC);
        break;
    case CMD_WATER_BALANCE:
        run_modal_dialog(window, "WatbalDlg", WATBALDLGPROC);
        break;
    case CMD_OUTLOOK:
        run_modal_dialog(window, "OutlookDlg", OUTLOOKDLGPROC);
        break;
    case CMD_FIELD:
        run_modal_dialog(window, "FieldDlg", FIELDDLGPROC);
        show_title(season); // the field's name is in it
        break;
    case CMD_CLOSE:
        close_season(season);
        break;
    case CMD_OPEN_FARM:
        open_farm(season);
        break;
    case CMD_IMPORT_WEATHER:
        import_weather(season);
        break;
    case CMD_METRIC_UNITS:
        switch_display_units(GetMenu(window));
        break;
    default: // 6-12: no command
        break;
    }
}

} // namespace

int run_program(HINSTANCE instance, HINSTANCE previous, int show, const char* file) {
    if (!previous && !register_main_class(instance)) return 0;
    if (!create_main_window(instance, show, nullptr, file)) return 0;
    MSG message;
    while (GetMessage(&message)) {
        TranslateMessage(&message);
        DispatchMessage(&message);
    }
    return static_cast<int>(message.wParam);
}

bool register_main_class(HINSTANCE instance) {
    WNDCLASS window_class = {};
    window_class.style = CS_HREDRAW | CS_VREDRAW;
    window_class.lpfnWndProc = WINDOWPROC;
    window_class.cbClsExtra = 0;
    window_class.cbWndExtra = sizeof(SeasonRecord*);
    window_class.hInstance = instance;
    window_class.hIcon = LoadIcon(instance, "GenericIcon");
    window_class.hCursor = LoadCursor(nullptr, IDC_ARROW);
    window_class.hbrBackground = GetStockObject(WHITE_BRUSH);
    window_class.lpszMenuName = "EditMenu";
    window_class.lpszClassName = MAIN_CLASS;
    return RegisterClass(&window_class) != FALSE;
}

bool create_main_window(HINSTANCE instance, int show, HWND* created, const char* file) {
    HWND window =
        CreateWindow(MAIN_CLASS, msg::PRODUCT, WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
                     CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, instance, nullptr);
    if (!window) return false;
    get_today(&today.year, &today.month, &today.day, &today.date);
    load_display_units();
    check_units_item(GetMenu(window));

    // As read for the file dialogs; with a trailing "/" for SOIL.SOL and WEATHER.WTH.
    const std::string dir = startup_directory();
    if (dir.empty()) {
        DestroyWindow(window);
        return false;
    }
    set_season_dialog_folder(dir);
    set_startup_dir(dir.c_str());

    auto* season = static_cast<SeasonRecord*>(alloc_or_exit(sizeof(SeasonRecord)));
    season->daily = static_cast<DailyBlock*>(alloc_or_exit(sizeof(DailyBlock)));
    season->main_window = window;
    season->instance = instance;
    season->season_open = 0;
    SetWindowLongPtr(window, 0, reinterpret_cast<std::intptr_t>(season));

    ShowWindow(window, show);
    UpdateWindow(window);
    tell_recovered_seasons();
    if (file) {
        // The name as the title and Save will use it, whatever folder is current later.
        std::error_code error;
        const std::filesystem::path full = std::filesystem::absolute(file, error);
        open_season_file(season, error ? std::string(file) : full.string());
    }
    if (created) *created = window;
    return true;
}

LRESULT WINDOWPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    SeasonRecord* season = season_of(window); // null until create_main_window attached it
    switch (message) {
    case WM_CREATE:
        return 0;
    case WM_DESTROY:
        SetWindowLongPtr(window, 0, 0);
        release_season(season);
        PostQuitMessage(0);
        return 0;
    case WM_CLOSE:
        if (query_save_changes(season)) DestroyWindow(window);
        return 0;
    case WM_QUERYENDSESSION:
        return query_save_changes(season);
    case WM_ENDSESSION:
        keep_unsaved_season(season);
        return 0;
    case WM_INITMENU:
        if (reinterpret_cast<HMENU>(wParam) == GetMenu(window)) {
            set_menu_state(season);
            check_units_item(GetMenu(window));
        }
        return 0;
    case WM_COMMAND:
        // run_command ignores what is not a command of the menu.
        run_command(window, season, LOWORD(wParam));
        return 0;
    default:
        return DefWindowProc(window, message, wParam, lParam);
    }
}

void run_modal_dialog(HWND owner, const char* template_name, DLGPROC proc) {
    DialogBox(GetWindowInstance(owner), template_name, owner, proc);
}
