// The life of the season in the main window: New, Open, Save, Save As, Close,
// the save-changes prompt, the window title and the menu state. The flags
// `changed` and `season_open` of the record steer them.
#pragma once

#include <string>

#include "season/record.h"

// The initial folder of the season-file dialogs: the start-up directory as read.
void set_season_dialog_folder(const std::string& folder);

// New: closes the current season, fills the record with today's planting date,
// the default settings, soil and weather site, then opens the settings dialog.
void new_season(SeasonRecord* season);
// Open: asks for a file and reads it; 1 when a file was opened (season_open 1,
// file_name and title set), 0 when cancelled or unreadable (message shown).
int open_season(SeasonRecord* season);
// Reads the season file at `path` into the closed record as Open does: 1
// when opened (season_open 1, file_name and title set), 0 after the reader's
// messages (read_season_file).
int open_season_file(SeasonRecord* season, const std::string& path);
// Open Farm: the Fields dialog on the folder last listed (the start-up folder
// at first); a season opened from it settles unsaved changes as Open does.
// 1 when a season was opened.
int open_farm(SeasonRecord* season);
// Save (always_ask false: asks only when there is no file) and Save As (true);
// 1 when the season was written (changed 0, file_name and title set).
int save_season(SeasonRecord* season, bool always_ask);
// 1 when the caller may go on (no changes, saved, or the user declined),
// 0 when the user cancelled or the save failed.
int query_save_changes(SeasonRecord* season);
// Settles unsaved changes of an open season, forgets the file; 1 when closed,
// 0 when the user cancelled. changed and the record's contents are kept.
int close_season(SeasonRecord* season);
// The Open or Save dialog for a .MGT file; non-zero when the user chose a name,
// which *path then holds in full (with ".MGT" added when typed without one).
int choose_season_file(SeasonRecord* season, std::string* path, const char* title, bool open);

// Import Weather: asks for a CSV file and opens the Import Weather dialog on
// it; 1 when days were imported (the season is then marked changed).
int import_weather(SeasonRecord* season);

// The window's title: the product, the field's name and the file's path.
void show_title(const SeasonRecord* season);

// Enables and greys the items of the main window's menu by season_open.
void set_menu_state(const SeasonRecord* season);
