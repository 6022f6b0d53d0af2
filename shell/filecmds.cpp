#include "shell/filecmds.h"

#include <cstring>

#include "io/common.h"
#include "platform/win.h"
#include "resources/ids.h"
#include "screens/dialogs.h"
#include "season/calendar.h"
#include "season/field.h"
#include "season/messages.h"
#include "season/mgtfile.h"
#include "season/soilfile.h"
#include "season/weatherfile.h"
#include "shell/mainwin.h"

namespace {

std::string dialog_folder;
std::string farm_folder;             // listed by Open Farm; empty: dialog_folder
SeasonRecord* farm_season = nullptr; // the record Open Farm opens into

constexpr char OPEN_TITLE[] = "Open";
constexpr char SAVE_AS_TITLE[] = "Save As";
constexpr char IMPORT_TITLE[] = "Import Weather";

HWND window_of(const SeasonRecord* season) {
    return static_cast<HWND>(season->main_window);
}

} // namespace

// The product's name, the open season's field's name when it has one, and
// the file's path when there is a file: "Orvantis - North pivot - [path]".
void show_title(const SeasonRecord* season) {
    std::string title = msg::PRODUCT;
    if (season->season_open && !field_name(season).empty())
        title = format_text(msg::TITLE_WITH_FIELD, title.c_str(), field_name(season).c_str());
    if (season->file_name)
        title = format_text(msg::TITLE_WITH_FILE, title.c_str(), season->file_name);
    SetWindowText(window_of(season), title.c_str());
}

namespace {

struct FileKind {
    const char* filter_name;
    const char* pattern;
    const char* extension; // added to a name typed without one; null = none
};

// The Open or Save dialog in the season-file folder; non-zero when the user
// chose a name, which *path then holds in full.
int choose_file(SeasonRecord* season, const FileKind& kind, const char* title, bool open,
                std::string* path) {
    OPENFILENAME dialog = {};
    dialog.hwndOwner = window_of(season);
    dialog.lpstrFilterName = kind.filter_name;
    dialog.lpstrFilterPattern = kind.pattern;
    dialog.lpstrInitialDir = dialog_folder.c_str();
    dialog.lpstrTitle = title;
    dialog.Flags = OFN_HIDEREADONLY; // and no existence check, no overwrite prompt
    dialog.lpstrDefExt = kind.extension;
    path->clear();
    const BOOL chosen = open ? GetOpenFileName(&dialog) : GetSaveFileName(&dialog);
    if (chosen) *path = dialog.file;
    return chosen && !path->empty();
}

void set_file_name(SeasonRecord* season, const std::string& path) {
    release(season->file_name);
    season->file_name = static_cast<char*>(alloc_or_exit(path.size() + 1));
    std::memcpy(season->file_name, path.c_str(), path.size() + 1);
    show_title(season);
}

// The settings of a new season; the depths are 40 and 2 inches.
void set_new_values(SeasonRecord* season) {
    season->ROWSP = 43.0f;
    season->IRDEP = static_cast<float>(40 * CM_PER_INCH);
    season->TRGGR = 0.5f;
    season->PLD = 4.3f;
    season->PLDEP = static_cast<float>(2 * CM_PER_INCH);
    season->BSTMP = 8.0f;
    season->PHYL = 40.6f;
    season->NAO = 4.0f;
    season->COK = 0.09f;
    season->B = 6.8f;
    season->RUE = 3.0f;
    season->RPF1 = 0.2f;
    season->RPF2 = 0.1f;
    season->RLC = 0.35f;
    season->RDF1 = 0.1f;
    season->RDF2 = 0.2f;
    season->PNDMX = 1.0f;
}

} // namespace

void set_season_dialog_folder(const std::string& folder) {
    dialog_folder = folder;
}

void new_season(SeasonRecord* season) {
    if (!close_season(season)) return;
    season->changed = 1;
    // The clock may have passed midnight since the program started.
    get_today(&today.year, &today.month, &today.day, &today.date);
    season->PDAY = today.day;
    season->PMONTH = today.month;
    season->PYEAR = today.year;
    season->PDATE = today.date;
    set_new_values(season);
    release_field(season); // a new season has no field or readings yet

    set_default_soil(&season->soil);
    if (!read_soil_data(&season->soil)) {
        show_error(msg::NO_DEFAULT_SOIL);
        return;
    }
    reset_daily_block(season->daily);
    if (!read_weather_data(season->daily, DEFAULT_SITE)) {
        show_error(msg::NO_DEFAULT_WEATHER);
        return;
    }
    // Its OK opens the season; its Cancel leaves the defaults in a closed record.
    set_soil_just_read(&season->soil);
    run_modal_dialog(window_of(season), "ManSetDlg", MANSETDLGPROC);
    set_soil_just_read(nullptr);
}

int open_season(SeasonRecord* season) {
    if (season->season_open && !close_season(season)) return 0;
    std::string path;
    if (!choose_season_file(season, &path, OPEN_TITLE, true)) return 0;
    return open_season_file(season, path);
}

int open_season_file(SeasonRecord* season, const std::string& path) {
    if (!read_season_file(season, path.c_str())) return 0;
    season->season_open = 1;
    set_file_name(season, path);
    return 1;
}

namespace {

int open_farm_field(const char* path) {
    if (farm_season->season_open && !close_season(farm_season)) return 0;
    return open_season_file(farm_season, path);
}

} // namespace

int open_farm(SeasonRecord* season) {
    if (farm_folder.empty()) farm_folder = dialog_folder;
    farm_season = season;
    const std::intptr_t opened = farm_dialog(window_of(season), &farm_folder, open_farm_field);
    farm_season = nullptr;
    return opened == 1;
}

int save_season(SeasonRecord* season, bool always_ask) {
    std::string path;
    if (!season->file_name || always_ask) {
        if (!choose_season_file(season, &path, SAVE_AS_TITLE, false)) return 0;
    } else {
        path = season->file_name;
    }
    // Over its own file only when that is still the one it read or saved,
    // or the user says so: another program may have changed it meanwhile.
    const bool own_file = season->file_name && path == season->file_name;
    int saved = write_season_file(season, path.c_str(), own_file);
    if (saved == SEASON_FILE_CHANGED) {
        if (MessageBox(window_of(season), format_text(msg::SEASON_FILE_CHANGED_ASK, path.c_str()).c_str(),
                       msg::SEASON_FILE_CHANGED_CAPTION, MB_YESNO) != IDYES)
            return 0;
        saved = write_season_file(season, path.c_str(), false);
    }
    if (saved != 1) return 0;
    season->changed = 0;
    set_file_name(season, path);
    return 1;
}

int query_save_changes(SeasonRecord* season) {
    if (!season->changed) return 1;
    const std::string text = season->file_name
                                 ? format_text(msg::SAVE_CHANGES_TO, season->file_name)
                                 : std::string(msg::SAVE_CHANGES);
    switch (
        MessageBox(window_of(season), text.c_str(), msg::SAVE_CHANGES_CAPTION, MB_YESNOCANCEL)) {
    case IDYES:
        return save_season(season, false);
    case IDNO:
        return 1;
    default:
        return 0;
    }
}

int close_season(SeasonRecord* season) {
    if (season->changed && season->season_open && !query_save_changes(season)) return 0;
    release(season->file_name);
    season->file_name = nullptr;
    season->season_open = 0;
    show_title(season);
    return 1;
}

int choose_season_file(SeasonRecord* season, std::string* path, const char* title, bool open) {
    return choose_file(season, {"Management File (*.MGT)", "*.MGT", "MGT"}, title, open, path);
}

int import_weather(SeasonRecord* season) {
    std::string path;
    if (!choose_file(season, {"Weather CSV File (*.csv)", "*.csv", nullptr}, IMPORT_TITLE, true,
                     &path))
        return 0;
    return import_weather_dialog(window_of(season), path.c_str()) == 1;
}

void set_menu_state(const SeasonRecord* season) {
    HMENU menu = GetMenu(window_of(season));
    const UINT open_items = season->season_open ? MF_ENABLED : MF_GRAYED;
    const UINT closed_items = season->season_open ? MF_GRAYED : MF_ENABLED;
    for (UINT id :
         {CMD_SAVE, CMD_SAVE_AS, CMD_CLOSE, CMD_IMPORT_WEATHER, CMD_SETTINGS, CMD_WATER_BALANCE,
          CMD_OUTLOOK, CMD_FIELD})
        EnableMenuItem(menu, id, MF_BYCOMMAND | open_items);
    for (UINT id : {CMD_NEW, CMD_OPEN}) EnableMenuItem(menu, id, MF_BYCOMMAND | closed_items);
}
