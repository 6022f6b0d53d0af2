// The management file (.MGT): the saved form of one season record.
#pragma once

#include <string>

#include "season/record.h"

// Reads the whole file into the record in place; 1 on success, 0 on failure
// ("Cannot open file %s: %s" with the reason, a read problem, or the weather
// file's own message; a format error shows nothing: the caller adds "Invalid
// format - %s"). Fields reached before a failure keep what was read. Never
// changes file_name, changed, season_open, main_window or instance.
// Format errors beyond the layout: a planting date that is no day of a
// two-digit year, a day of year outside 1-366, a layer count outside
// 0-MAX_SOIL_LAYERS, a number that is not finite ("nan", "inf") anywhere, a
// soil line field that is not a number written whole ("0.-25"). A
// longer site name is cut to 40 characters. The soil's description is the
// rest of its line, without the blanks around it, cut to 50 characters; a
// soil line with no description gives an empty one.
// The file's identity as read goes to file_identity.
int read_management_file(SeasonRecord* season, const char* path);

// What a read found besides success.
struct MgtRead {
    std::string fault;     // why the file is not a season ("" after a whole read)
    int extra_layer_lines; // lines after the last of NLAYR layer lines that read as
                           // layer lines (up to the next section line): not read
};
// The same read, saying why in *report (null: not wanted).
int read_management_file(SeasonRecord* season, const char* path, MgtRead* report);

// The file commands' and the runner's read: on failure "Invalid format - %s:
// %s" with the path and the reason after the reader's own messages (0); when
// layer lines follow the NLAYR read, a warning naming the file and the counts
// (show_error), and the season as read (1).
int read_season_file(SeasonRecord* season, const char* path);

// Writes the record to the path, lines ending in CR LF; 1 on success. Every
// day 1-366 whose TMAX is present is written. A site name that would not read
// back (empty, or beginning with "!", "@" or "*") is refused before anything
// is written ("Cannot save %s: the weather site name ..."). The file is
// saved whole or not at all by save_file (season/safesave.h). A path where no
// file can be made, or where something other than a regular file the user may
// write stands, gives "Cannot open or create file %s: %s"; a failed write
// "Cannot write file %s: %s", the earlier file then untouched; a write in
// place that failed and could not be undone says so. 0 on every failure. A
// cover code that is a blank or none is saved as "U".
int write_management_file(const SeasonRecord* season, const char* path);

// What write_season_file gives for a file another program changed.
constexpr int SEASON_FILE_CHANGED = -1;
// write_management_file for the season's own file: with unless_changed, a
// file at the path that is not the one last read or saved (file_identity,
// when known) is left as it is and SEASON_FILE_CHANGED returned, with
// nothing shown. Once saved, file_identity is the file as written.
int write_season_file(SeasonRecord* season, const char* path, bool unless_changed);

// The text write_management_file saves, for a caller that saves it itself.
std::string management_file_text(const SeasonRecord* season);
