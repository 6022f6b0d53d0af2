#include "shell/recovery.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "season/common.h"
#include "season/datafolder.h"
#include "season/messages.h"
#include "season/mgtfile.h"
#include "season/safesave.h"
#include "season/textfile.h"

namespace {

constexpr char kRecoveredSuffix[] = "-recovered.MGT";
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
    std::string recovered = recovery_path(season), reason;
    bool kept = save_file(recovered.c_str(), text, &reason) == SaveResult::SAVED;
    if (!kept && season->file_name) {
        // Its own folder may be read-only or the name too long there.
        recovered = startup_path((std::filesystem::path(recovered).filename().string()).c_str());
        kept = save_file(recovered.c_str(), text, &reason) == SaveResult::SAVED;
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
