#include "io/settings.h"

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "io/datafolder.h"
#include "io/messages.h"
#include "io/safesave.h"
#include "io/textfile.h"

namespace fs = std::filesystem;

namespace {

constexpr char SETTINGS_FILE[] = "settings";
// A settings file is a few lines; anything longer is not one of ours.
constexpr std::size_t MOST_READ = 64 * 1024;

// The file's lines without their line ends; false when it cannot be read
// whole (missing, not a regular file, unreadable, too long, or holding a NUL).
bool read_lines(const std::string& path, std::vector<std::string>* lines) {
    TextFile file;
    file.keep_failures_quiet();
    std::string reason;
    if (!file.open(path.c_str(), &reason)) return false;
    std::string line;
    std::size_t total = 0;
    for (int c = file.get(); c != TextFile::END; c = file.get()) {
        if (c == TextFile::FAILED || ++total > MOST_READ) return false;
        if (c == '\n') {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            lines->push_back(line);
            line.clear();
        } else {
            line += static_cast<char>(c);
        }
    }
    if (!line.empty()) lines->push_back(line);
    return true;
}

bool names(const std::string& line, const std::string& name) {
    return line.size() > name.size() && line.compare(0, name.size(), name) == 0 &&
           line[name.size()] == '=';
}

} // namespace

std::string user_config_folder() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && xdg[0] == '/') return (fs::path(xdg) / "dewlet").string();
    const char* home = std::getenv("HOME");
    if (!home || !home[0]) return "";
    return (fs::path(home) / ".config" / "dewlet").string();
}

std::string settings_path() {
    const std::string folder = user_config_folder();
    return folder.empty() ? "" : (fs::path(folder) / SETTINGS_FILE).string();
}

std::string read_setting(const std::string& name) {
    const std::string path = settings_path();
    std::vector<std::string> lines;
    if (path.empty() || !read_lines(path, &lines)) return "";
    // The last line for the name counts, as a hand edit appended would mean.
    std::string value;
    for (const std::string& line : lines)
        if (names(line, name)) value = line.substr(name.size() + 1);
    return value;
}

bool write_setting(const std::string& name, const std::string& value, std::string* error) {
    const std::string folder = user_config_folder();
    if (folder.empty()) {
        *error = msg::NO_CONFIG_FOLDER;
        return false;
    }
    std::string reason;
    if (!make_user_folder(folder, &reason)) {
        *error = folder + ": " + reason;
        return false;
    }
    const std::string path = settings_path();
    // A file that cannot be read is written afresh with this setting alone.
    std::vector<std::string> lines;
    read_lines(path, &lines);
    std::string text;
    bool written = false;
    for (const std::string& line : lines) {
        if (names(line, name)) {
            if (written) continue;
            text += name + "=" + value + "\n";
            written = true;
        } else {
            text += line + "\n";
        }
    }
    if (!written) text += name + "=" + value + "\n";
    if (save_file(path.c_str(), text, &reason) == SaveResult::SAVED) return true;
    *error = path + ": " + reason;
    return false;
}
