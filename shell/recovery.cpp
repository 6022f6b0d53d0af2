#include "shell/recovery.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "io/common.h"
#include "io/datafolder.h"
#include "io/safesave.h"
#include "io/textfile.h"
#include "season/messages.h"
#include "season/mgtfile.h"

namespace {

constexpr char kRecovered[] = "-recovered";
constexpr char kRecoveredSuffix[] = "-recovered.MGT";
constexpr int kMostRecoveries = 100; // FIELD-recovered.MGT to FIELD-recovered-100.MGT
constexpr char kUntitled[] = "Untitled";
constexpr char kNoteFile[] = "recovered.txt"; // in the user's data folder
constexpr std::size_t kLongestNote = 64 * 1024;

std::string note_path() {
    const std::string folder = user_data_folder();
    return folder.empty() ? "" : folder + "/" + kNoteFile;
}

// One line per recovery file, appended: several windows or sessions may add.
bool note_recovery(const std::string& recovered, std::string* reason) {
    const std::string note = note_path();
    if (note.empty()) {
        *reason = msg::NO_USER_FOLDER;
        return false;
    }
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(note).parent_path(), ignored);
    const int fd = open_regular_for_writing(note.c_str(), O_CREAT | O_APPEND, reason);
    if (fd < 0) return false;
    const std::string line = recovered + "\n";
    const bool written = ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
    if (!written) *reason = std::strerror(errno);
    return ::close(fd) == 0 && written;
}

// recovery_path's name, or the next numbered one, where nothing stands yet,
// not even a link: a recovery never replaces a file nor writes through a
// link someone left under its name. Empty when every number is taken.
std::string unused_recovery_path(const std::string& first) {
    const std::size_t slash = first.rfind('/');
    const std::size_t name_length = first.size() - (slash == std::string::npos ? 0 : slash + 1);
    const std::size_t stem = first.size() - (sizeof kRecoveredSuffix - 1);
    for (int n = 1; n <= kMostRecoveries; ++n) {
        std::string path = first;
        if (n > 1) {
            // The stem gives up what the number adds beyond the longest name.
            std::string number = "-";
            number += std::to_string(n);
            const std::size_t over =
                name_length + number.size() > NAME_MAX ? name_length + number.size() - NAME_MAX : 0;
            path = first.substr(0, stem - over) + kRecovered + number + ".MGT";
        }
        struct stat info;
        if (::lstat(path.c_str(), &info) != 0) return path;
    }
    return "";
}

// Saves the season's text as a new recovery file beside `first`, with the
// given permissions (less the umask); the path taken in *kept_as.
bool save_recovery(const std::string& first, const std::string& text, mode_t mode,
                   std::string* kept_as, std::string* reason) {
    *kept_as = unused_recovery_path(first);
    if (kept_as->empty()) {
        *kept_as = first;
        *reason = std::strerror(EEXIST);
        return false;
    }
    SaveOptions options;
    options.new_file_mode = mode;
    options.replace = false; // a name taken meanwhile is not written over
    return save_file(kept_as->c_str(), text, reason, options) == SaveResult::SAVED;
}

// A recovery file is no more readable than the season's own file.
mode_t recovery_mode(const SeasonRecord* season) {
    struct stat info;
    if (season->file_name && ::stat(season->file_name, &info) == 0) return info.st_mode & 0777;
    return 0666;
}

} // namespace

std::string recovery_path(const SeasonRecord* season) {
    if (!season->file_name)
        return startup_path((std::string(kUntitled) + kRecoveredSuffix).c_str());
    std::string path = season->file_name;
    const std::size_t slash = path.rfind('/');
    const std::size_t start = slash == std::string::npos ? 0 : slash + 1;
    const std::size_t dot = path.rfind('.');
    if (dot != std::string::npos && dot > start) path.erase(dot);
    // The name is cut, if need be, to leave room for the suffix.
    const std::size_t room = NAME_MAX - (sizeof kRecoveredSuffix - 1);
    if (path.size() - start > room) path.erase(start + room);
    return path + kRecoveredSuffix;
}

bool keep_unsaved_season(const SeasonRecord* season) {
    if (!season || !season->season_open || !season->changed) return false;
    const std::string text = management_file_text(season);
    const std::string first = recovery_path(season);
    const mode_t mode = recovery_mode(season);
    std::string recovered, reason;
    bool kept = save_recovery(first, text, mode, &recovered, &reason);
    if (!kept && season->file_name) {
        // Its own folder may be read-only or the name too long there.
        kept = save_recovery(startup_path(std::filesystem::path(first).filename().string().c_str()),
                             text, mode, &recovered, &reason);
    }
    if (kept && note_recovery(recovered, &reason)) return true;
    // Standard error is all that is left to tell.
    std::fprintf(stderr, msg::RECOVERY_FAILED, recovered.c_str(), reason.c_str());
    std::fputc('\n', stderr);
    return kept;
}

void tell_recovered_seasons() {
    const std::string note = note_path();
    if (note.empty()) return;
    std::string reason;
    const int fd = open_regular_for_reading(note.c_str(), &reason);
    if (fd < 0) return; // no note: nothing was kept
    std::string files(kLongestNote, '\0');
    ssize_t n;
    do {
        n = ::read(fd, files.data(), files.size());
    } while (n < 0 && errno == EINTR);
    ::close(fd);
    files.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    ::unlink(note.c_str());
    if (!files.empty()) show_errorf(msg::RECOVERED_SEASONS, files.c_str());
}
