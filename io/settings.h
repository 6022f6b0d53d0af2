// The user's settings: lines "name=value" in one small file of the XDG
// configuration folder, $XDG_CONFIG_HOME/dewlet/settings (by default
// ~/.config/dewlet/settings). Lines of other settings are kept as they are.
#pragma once

#include <string>

// $XDG_CONFIG_HOME/dewlet when XDG_CONFIG_HOME is an absolute path, else
// $HOME/.config/dewlet; empty when HOME is not set.
std::string user_config_folder();

// The settings file in that folder; empty when there is no such folder.
std::string settings_path();

// The value of the named setting; empty when the file is missing, cannot be
// read or has no line for it. Nothing is shown: a setting is a convenience.
std::string read_setting(const std::string& name);

// Gives the named setting its value, keeping the file's other lines; the
// folder is made when missing and the file saved whole or not at all. False
// with the reason (the path first) in *error.
bool write_setting(const std::string& name, const std::string& value, std::string* error);
