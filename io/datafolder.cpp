#include "io/datafolder.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "io/common.h"
#include "io/messages.h"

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
    std::string hidden = ".";
    hidden += to.filename().string();
    hidden += ".part";
    const fs::path part = to.parent_path() / hidden;
    if (!fs::copy_file(from, part, fs::copy_options::overwrite_existing, *error)) return false;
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

// The folder and each missing parent, readable by the user alone, as the
// XDG rules ask of folders made for a user's data.
bool make_private_folders(const fs::path& folder, std::error_code* error) {
    if (fs::exists(fs::symlink_status(folder))) return true;
    if (folder.has_parent_path() && folder.parent_path() != folder &&
        !make_private_folders(folder.parent_path(), error))
        return false;
    if (!fs::create_directory(folder, *error) && *error) return false;
    fs::permissions(folder, fs::perms::owner_all, *error);
    return !*error;
}

} // namespace

bool make_user_folder(const std::string& folder, std::string* error) {
    std::error_code code;
    if (make_private_folders(folder, &code)) return true;
    *error = code.message();
    return false;
}

std::string program_folder() {
    std::error_code error;
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    if (error || !program.has_parent_path()) return "";
    return program.parent_path().string();
}

std::string installed_data_folder() {
    const std::string folder = program_folder();
    if (folder.empty()) return "";
    return (fs::path(folder) / DEWLET_DATA_FROM_PROGRAM).lexically_normal().string();
}

std::string user_data_folder() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return (fs::path(xdg) / "dewlet").string();
    const char* home = std::getenv("HOME");
    if (!home || !home[0]) return "";
    return (fs::path(home) / ".local" / "share" / "dewlet").string();
}

bool fill_data_folder(const std::string& folder, const std::string& bundled, std::string* error) {
    std::error_code code;
    const bool is_new = !fs::exists(fs::symlink_status(folder));
    if (is_new && !make_private_folders(folder, &code)) {
        *error = code.message();
        return false;
    }
    if (!fs::is_directory(folder, code)) {
        *error = std::make_error_code(std::errc::not_a_directory).message();
        return false;
    }
    if (bundled.empty() || !fs::is_directory(bundled, code)) return true; // nothing to copy
    fs::directory_iterator entries(bundled, code);
    for (; !code && entries != fs::directory_iterator(); entries.increment(code)) {
        const fs::path name = entries->path().filename();
        std::error_code unreadable;
        if (!entries->is_regular_file(unreadable) || !(is_new || is_needed(name))) continue;
        const fs::path target = fs::path(folder) / name;
        if (fs::exists(fs::symlink_status(target))) continue;
        std::error_code failed;
        if (!copy_missing(entries->path(), target, &failed)) {
            *error = target.string() + ": " + failed.message();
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
