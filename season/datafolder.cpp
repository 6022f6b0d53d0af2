/*
 * Picks the folder the program works from and, where needed, fills it from the files installed
 * with the program. choose_data_folder drives the rest: a working directory that holds the needed
 * files wins, otherwise the per-user folder is made and topped up from the installed one. Filling
 * adds names that are absent and leaves the others alone, so it can run again on a folder already
 * in use. Failures come back as text, which choose_data_folder shows before it falls back to the
 * working directory.
 */
#include "season/datafolder.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "season/common.h"
#include "season/messages.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kNeeded[] = {"SOIL.SOL", "WEATHER.WTH"};

bool holds_needed_files(const fs::path& folder) {
    std::error_code error;
    for (const char* name : kNeeded)
        if (!fs::is_regular_file(folder / name, error)) return false;
    return true;
}

bool is_needed(const fs::path& name) {
    for (const char* needed : kNeeded)
        if (name == needed) return true;
    return false;
}

// A copy under a hidden name, then a hard link to the real name: the link
// fails when the name exists, so nothing the user has is ever replaced, and
// the name never shows a half-written file. Where the file system has no hard
// links the copy is renamed, after one more look that the name is free.
bool copy_missing(const fs::path& from, const fs::path& to, std::error_code* error) {
    // The copy sits in the target's own folder because neither a hard link nor a rename can cross
    // file systems. One left by an interrupted run is overwritten.
    const fs::path part = to.parent_path() / ("." + to.filename().string() + ".part");
    if (!fs::copy_file(from, part, fs::copy_options::overwrite_existing, *error)) return false;
    // Kept apart from *error: a link that fails because the name exists counts as success, since
    // the file is no longer missing.
    std::error_code linked;
    fs::create_hard_link(part, to, linked);
    if (linked && linked != std::errc::file_exists && !fs::exists(fs::symlink_status(to))) {
        fs::rename(part, to, *error);
        if (!*error) return true;
    }
    std::error_code ignored;
    fs::remove(part, ignored);
    return !*error;
}

} // namespace

std::string installed_data_folder() {
    std::error_code error;
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    if (error || !program.has_parent_path()) return "";
    return (program.parent_path() / DEWLET_DATA_FROM_PROGRAM).lexically_normal().string();
}

std::string user_data_folder() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is passed over and HOME decides.
    if (xdg && xdg[0] == '/') return (fs::path(xdg) / "dewlet").string();
    const char* home = std::getenv("HOME");
    if (!home || !home[0]) return "";
    return (fs::path(home) / ".local" / "share" / "dewlet").string();
}

bool fill_data_folder(const std::string& folder, const std::string& bundled, std::string* error) {
    std::error_code code;
    // Taken before the folder is made: a new folder gets every regular file, an existing one just
    // the needed files, so others the user deleted stay deleted.
    const bool is_new = !fs::exists(fs::symlink_status(folder));
    if (is_new && !fs::create_directories(folder, code) && code) {
        *error = code.message();
        return false;
    }
    if (!fs::is_directory(folder, code)) {
        *error = std::make_error_code(std::errc::not_a_directory).message();
        return false;
    }
    if (bundled.empty() || !fs::is_directory(bundled, code)) return true; // nothing to copy
    // A folder that cannot be opened gives an empty loop, and its code is reported below.
    for (const fs::directory_entry& entry : fs::directory_iterator(bundled, code)) {
        const fs::path name = entry.path().filename();
        if (!entry.is_regular_file(code) || !(is_new || is_needed(name))) continue;
        const fs::path target = fs::path(folder) / name;
        // symlink_status does not follow links, so a dangling link also counts as a name in use.
        if (fs::exists(fs::symlink_status(target))) continue;
        if (!copy_missing(entry.path(), target, &code)) {
            *error = target.string() + ": " + code.message();
            return false;
        }
    }
    if (code) {
        *error = bundled + ": " + code.message();
        return false;
    }
    return true;
}

std::string choose_data_folder() {
    std::error_code unreadable;
    const std::string current = fs::current_path(unreadable).string();
    if (!unreadable && holds_needed_files(current)) return current;
    const std::string folder = user_data_folder();
    std::string error;
    if (folder.empty()) {
        show_error(msg::NO_DATA_FOLDER);
    } else if (!fill_data_folder(folder, installed_data_folder(), &error)) {
        show_errorf(msg::CANNOT_MAKE_DATA_FOLDER, folder.c_str(), error.c_str());
    } else {
        return folder;
    }
    if (unreadable) show_errorf(msg::NO_WORKING_DIRECTORY, unreadable.message().c_str());
    return current;
}
