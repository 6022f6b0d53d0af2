#include "io/datafolder.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include "io/common.h"
#include "io/messages.h"
#include "io/safesave.h"
#include "io/textfile.h"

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

// Nothing at all stands at the path, not even a broken link; false also when
// the path cannot be examined (the reason in *error).
bool nothing_at(const fs::path& path, std::error_code* error) {
    const fs::file_status status = fs::symlink_status(path, *error);
    if (status.type() == fs::file_type::not_found) {
        error->clear();
        return true;
    }
    return false;
}

// The whole content of a regular file.
bool read_whole_file(const std::string& path, std::string* text, std::string* reason) {
    const int fd = open_regular_for_reading(path.c_str(), reason);
    if (fd < 0) return false;
    char block[1 << 16];
    ssize_t n;
    while ((n = ::read(fd, block, sizeof block)) != 0) {
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            *reason = std::strerror(errno);
            ::close(fd);
            return false;
        }
        text->append(block, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return true;
}

// A copy made by the safe save without replacing anything: the name shows
// the whole file or nothing, and a copy that failed (a full disk) leaves
// nothing behind. One that someone else made meanwhile counts as made.
bool copy_missing(const fs::path& from, const fs::path& to, std::string* reason) {
    std::string text;
    if (!read_whole_file(from.string(), &text, reason)) {
        *reason = from.string() + ": " + *reason;
        return false;
    }
    SaveOptions options;
    options.replace = false;
    if (save_file(to.c_str(), text, reason, options) == SaveResult::SAVED) return true;
    std::error_code ignored;
    if (!nothing_at(to, &ignored) && !ignored) return true;
    *reason = to.string() + ": " + *reason;
    return false;
}

// The folder and each missing parent, readable by the user alone, as the
// XDG rules ask of folders made for a user's data.
bool make_private_folders(const fs::path& folder, std::error_code* error) {
    if (!nothing_at(folder, error)) return !*error;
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
    const bool is_new = nothing_at(folder, &code);
    if (code || (is_new && !make_private_folders(folder, &code))) {
        *error = code.message();
        return false;
    }
    if (!fs::is_directory(folder, code)) {
        *error = (code ? code : std::make_error_code(std::errc::not_a_directory)).message();
        return false;
    }
    // SOIL.SOL and WEATHER.WTH are copied last: a folder that has neither
    // was left half filled (a full disk, a killed start) and is filled now.
    std::error_code ignored;
    const bool filled = !is_new && !(nothing_at(fs::path(folder) / kNeeded[0], &ignored) &&
                                     nothing_at(fs::path(folder) / kNeeded[1], &ignored));
    if (bundled.empty() || !fs::is_directory(bundled, code)) return true; // nothing to copy
    std::vector<fs::path> copies;
    fs::directory_iterator entries(bundled, code);
    for (; !code && entries != fs::directory_iterator(); entries.increment(code)) {
        std::error_code unreadable;
        if (entries->is_regular_file(unreadable) && (!filled || is_needed(entries->path().filename())))
            copies.push_back(entries->path());
    }
    if (code) {
        *error = bundled + ": " + code.message();
        return false;
    }
    // The examples, then SOIL.SOL, then WEATHER.WTH.
    std::sort(copies.begin(), copies.end(), [](const fs::path& a, const fs::path& b) {
        return std::make_pair(is_needed(a.filename()), a.filename()) <
               std::make_pair(is_needed(b.filename()), b.filename());
    });
    for (const fs::path& from : copies) {
        const fs::path target = fs::path(folder) / from.filename();
        std::error_code unexamined;
        if (!nothing_at(target, &unexamined)) {
            if (!unexamined) continue; // the user's own, never replaced
            *error = target.string() + ": " + unexamined.message();
            return false;
        }
        if (!copy_missing(from, target, error)) return false;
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
