// The data folder: where both programs find SOIL.SOL and WEATHER.WTH and
// where the desktop program's file dialogs open. Decided here and nowhere else.
#pragma once

#include <string>

// The running program's folder (from /proc/self/exe); empty when its path
// cannot be read.
std::string program_folder();

// The data bundled with the programs, as installed beside them: the running
// program's folder followed by the install layout's way from the programs to
// the shared data. Empty when the program's own path cannot be read.
std::string installed_data_folder();

// The user's own data folder: $XDG_DATA_HOME/dewlet when XDG_DATA_HOME is an
// absolute path, else $HOME/.local/share/dewlet; empty when HOME is not set.
std::string user_data_folder();

// Makes the folder and each missing parent, readable by the user alone, as
// the XDG rules ask of folders made for a user. True when it is there after,
// else false with the reason in *error.
bool make_user_folder(const std::string& folder, std::string* error);

// Copies into `folder` the regular files of `bundled` it lacks: all of them
// when the folder is new (it is created with its parents) or was left half
// filled (it has neither SOIL.SOL nor WEATHER.WTH, which are copied last),
// else only those two, so an example season the user removed stays removed. A file that
// is there, even as a broken link, is never replaced; each copy is made by
// the safe save and appears whole or not at all. False with the reason (the
// system's own) in *error, also when a path cannot even be examined.
bool fill_data_folder(const std::string& folder, const std::string& bundled, std::string* error);

// The data folder: the working folder when it holds SOIL.SOL and WEATHER.WTH;
// else the user's data folder, made and filled from the installed data. When
// that cannot be had, says why through show_error and returns the working
// folder, or "" when that cannot be read either.
std::string choose_data_folder();
