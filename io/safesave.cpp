#include "io/safesave.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "io/textfile.h"

namespace {

constexpr int kMostLinksFollowed = 40; // as the kernel follows in one path
constexpr int kNameAttempts = 100;
// The old content is kept in memory to be put back after a failed write in
// place; a larger file is written without that net.
constexpr off_t kMostRestored = 64 << 20;

int system_fallocate(int fd, off_t offset, off_t length) {
    // Blocks are reserved without the size changing, so a save ended early
    // never leaves a tail of zeros; posix_fallocate where that is not offered.
    if (::fallocate(fd, FALLOC_FL_KEEP_SIZE, offset, length) == 0) return 0;
    if (errno != EOPNOTSUPP) return errno;
    return ::posix_fallocate(fd, offset, length);
}

const FileCalls kSystemCalls = {
    [](int dir, const char* path, int flags, mode_t mode) {
        return ::openat(dir, path, flags, mode);
    },
    ::pwrite,
    ::fsync,
    system_fallocate,
    ::ftruncate,
    ::linkat,
    ::renameat,
    ::close,
};

const FileCalls* calls = &kSystemCalls;

struct Failure {
    SaveResult result;
    int error;
};

// The file a save replaces: a symbolic link keeps pointing at the season it
// names, so the save goes to where it points, even when nothing is there yet.
bool final_target(const char* path, std::string* target, int* error) {
    std::string at = path;
    for (int hops = 0; hops < kMostLinksFollowed; ++hops) {
        struct stat info;
        if (::lstat(at.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
            *target = at;
            return true;
        }
        char link[PATH_MAX];
        const ssize_t n = ::readlink(at.c_str(), link, sizeof link);
        if (n < 0 || n == sizeof link) {
            *error = n < 0 ? errno : ENAMETOOLONG;
            return false;
        }
        const std::string named(link, static_cast<std::size_t>(n));
        const std::size_t slash = at.rfind('/');
        at =
            named[0] == '/' || slash == std::string::npos ? named : at.substr(0, slash + 1) + named;
    }
    *error = ELOOP;
    return false;
}

constexpr char kTemporaryPrefix[] = ".dw";
constexpr std::size_t kTemporaryLetters = 6;
constexpr char kTemporaryLetterSet[] = "abcdefghijklmnopqrstuvwxyz0123456789";
// A named temporary older than this belongs to a save that was killed: no
// save takes that long.
constexpr time_t kAbandonedAfter = 15 * 60; // seconds

// A short hidden name: the temporary's name never makes the path too long.
std::string temporary_name() {
    static unsigned counter = 0;
    unsigned bits = static_cast<unsigned>(::getpid()) * 2654435761u ^
                    static_cast<unsigned>(std::time(nullptr)) ^ (++counter * 40503u);
    std::string name = kTemporaryPrefix;
    constexpr unsigned choices = sizeof kTemporaryLetterSet - 1;
    for (std::size_t i = 0; i < kTemporaryLetters; ++i, bits /= choices)
        name += kTemporaryLetterSet[bits % choices];
    return name;
}

bool is_temporary_name(const char* name) {
    const std::size_t prefix = sizeof kTemporaryPrefix - 1;
    return std::strlen(name) == prefix + kTemporaryLetters &&
           std::strncmp(name, kTemporaryPrefix, prefix) == 0 &&
           std::strspn(name + prefix, kTemporaryLetterSet) == kTemporaryLetters;
}

// Where files cannot be made unnamed, a killed save leaves its temporary:
// the ones of this user old enough to be abandoned go with the next save.
void remove_abandoned_temporaries(int dir) {
    const int listing = ::openat(dir, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* entries = listing >= 0 ? ::fdopendir(listing) : nullptr;
    if (!entries) {
        if (listing >= 0) ::close(listing);
        return;
    }
    const time_t now = std::time(nullptr);
    while (const dirent* entry = ::readdir(entries)) {
        if (!is_temporary_name(entry->d_name)) continue;
        struct stat info;
        if (::fstatat(dir, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(info.st_mode) && info.st_uid == ::geteuid() &&
            now - info.st_mtime > kAbandonedAfter)
            ::unlinkat(dir, entry->d_name, 0);
    }
    ::closedir(entries);
}

bool write_all_at(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n =
            calls->pwrite(fd, text.data() + done, text.size() - done, static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool read_all(int fd, off_t size, std::string* text) {
    text->resize(static_cast<std::size_t>(size));
    std::size_t done = 0;
    while (done < text->size()) {
        const ssize_t n =
            ::pread(fd, text->data() + done, text->size() - done, static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// A new file in the folder: unnamed where the file system allows, so that
// nothing is left when the save is killed; else under a short hidden name.
// Made with the usual 0666 less the umask, as the file itself would be.
int create_temporary(int dir, std::string* name) {
    name->clear();
    // An unnamed file is linked in through /proc; without it, by descriptor,
    // which only a privileged process may do.
    if (::access("/proc/self/fd", X_OK) == 0 || ::geteuid() == 0) {
        const int fd = calls->openat(dir, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
        if (fd >= 0) return fd;
        // Other errors are the folder's own (no room, no inodes, no leave).
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return -1;
    }
    remove_abandoned_temporaries(dir);
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        // O_EXCL makes the name ours; a clash only costs another try.
        *name = temporary_name();
        const int named =
            calls->openat(dir, name->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (named >= 0 || errno != EEXIST) return named;
    }
    return -1;
}

// Gives the unnamed file a name in the folder, to be renamed at once.
bool link_unnamed(int fd, int dir, std::string* name) {
    char self[64];
    std::snprintf(self, sizeof self, "/proc/self/fd/%d", fd);
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        *name = temporary_name();
        if (calls->linkat(AT_FDCWD, self, dir, name->c_str(), AT_SYMLINK_FOLLOW) == 0) return true;
        // Without /proc the file is linked by its descriptor.
        if (errno == ENOENT && calls->linkat(fd, "", dir, name->c_str(), AT_EMPTY_PATH) == 0)
            return true;
        if (errno != EEXIST) break;
    }
    name->clear();
    return false;
}

// The new file beside the old one, renamed over it.
Failure replace(const std::string& folder, const std::string& file_name, const std::string& text,
                const struct stat* old) {
    const int dir = calls->openat(AT_FDCWD, folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (dir < 0) return {SaveResult::NOT_CREATED, errno};
    std::string name;
    const int fd = create_temporary(dir, &name);
    if (fd < 0) {
        const int error = errno;
        calls->close(dir);
        return {SaveResult::NOT_CREATED, error};
    }
    if (old) {
        // Owner and group first: a change of owner clears the set-id bits.
        // A user may not give a file away but may keep its group.
        if (::fchown(fd, old->st_uid, old->st_gid) != 0 && ::fchown(fd, -1, old->st_gid) != 0) {
            // Neither is allowed: the file is the saver's, as a plain save makes it.
        }
        (void)::fchmod(fd, old->st_mode & 07777);
    }
    bool ok = write_all_at(fd, text) && calls->fsync(fd) == 0 &&
              (!name.empty() || link_unnamed(fd, dir, &name));
    int error = errno;
    if (calls->close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (ok && calls->renameat(dir, name.c_str(), dir, file_name.c_str()) != 0) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        if (!name.empty()) ::unlinkat(dir, name.c_str(), 0);
        calls->close(dir);
        return {SaveResult::NOT_WRITTEN, error};
    }
    // The new name is on disk only once the folder is; a folder that cannot
    // be synced at all (EINVAL) has nothing to sync.
    if (calls->fsync(dir) != 0 && errno != EINVAL) {
        error = errno;
        calls->close(dir);
        return {SaveResult::NOT_WRITTEN, error};
    }
    calls->close(dir);
    return {SaveResult::SAVED, 0};
}

// The same file, overwritten: its other links and its folder stay as they are.
Failure write_in_place(const std::string& target, const std::string& text, std::string* reason) {
    int fd = calls->openat(AT_FDCWD, target.c_str(), O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0);
    bool readable = true;
    if (fd < 0 && errno == EACCES) {
        readable = false;
        fd = calls->openat(AT_FDCWD, target.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC,
                           0);
    }
    if (fd < 0) return {SaveResult::NOT_CREATED, errno};
    // Two saves in place at once would mix their seasons: one waits for the
    // other. Advisory, and best effort: a file system without locks still saves.
    (void)::flock(fd, LOCK_EX);
    // Checked again on what was opened: the path may name something else now.
    struct stat info;
    bool usable = ::fstat(fd, &info) == 0;
    const int status_error = errno;
    if (usable && !S_ISREG(info.st_mode)) {
        *reason = not_regular_reason(info.st_mode);
        usable = false;
    }
    if (!usable || ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
        const int error = usable ? errno : status_error;
        calls->close(fd);
        return {SaveResult::NOT_CREATED, error};
    }
    const auto size = static_cast<off_t>(text.size());
    // Room first: a full disk, a quota or the file size limit stops the save
    // before the old content is touched.
    rlimit limit{};
    int error = 0;
    if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
        static_cast<rlim_t>(size) > limit.rlim_cur)
        error = EFBIG;
    else if (size > 0)
        error = calls->fallocate(fd, 0, size);
    if (error != 0) {
        calls->close(fd);
        return {SaveResult::NOT_WRITTEN, error};
    }
    std::string old;
    const bool kept = readable && info.st_size <= kMostRestored && read_all(fd, info.st_size, &old);
    if (!write_all_at(fd, text) || calls->fsync(fd) != 0 || calls->ftruncate(fd, size) != 0 ||
        calls->fsync(fd) != 0) {
        error = errno;
        const bool restored = kept && write_all_at(fd, old) &&
                              calls->ftruncate(fd, static_cast<off_t>(old.size())) == 0 &&
                              calls->fsync(fd) == 0;
        calls->close(fd);
        return {restored ? SaveResult::NOT_WRITTEN : SaveResult::DAMAGED, error};
    }
    if (calls->close(fd) != 0) return {SaveResult::NOT_WRITTEN, errno};
    return {SaveResult::SAVED, 0};
}

} // namespace

const FileCalls& system_file_calls() {
    return kSystemCalls;
}

void set_file_calls(const FileCalls* replacement) {
    calls = replacement ? replacement : &kSystemCalls;
}

SaveResult save_file(const char* path, const std::string& text, std::string* reason) {
    reason->clear();
    auto failed = [&](Failure failure) {
        if (failure.result != SaveResult::SAVED && reason->empty())
            *reason = std::strerror(failure.error);
        return failure.result;
    };
    std::string target;
    int error = 0;
    if (!final_target(path, &target, &error)) return failed({SaveResult::NOT_CREATED, error});
    struct stat old;
    const bool exists = ::stat(target.c_str(), &old) == 0;
    if (!exists && errno != ENOENT) return failed({SaveResult::NOT_CREATED, errno});
    if (exists && !S_ISREG(old.st_mode)) {
        *reason = not_regular_reason(old.st_mode);
        return SaveResult::NOT_CREATED;
    }
    // A file that could not be opened for writing in place is not replaced
    // behind its back either.
    if (exists && ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
        return failed({SaveResult::NOT_CREATED, errno});

    const std::size_t slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? "."
                               : slash == 0               ? "/"
                                                          : target.substr(0, slash);
    const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    if (name.empty()) return failed({SaveResult::NOT_CREATED, EISDIR});
    // In place also for another user's file that only root could give back
    // to its owner (and that a sticky folder would not let be replaced).
    const bool in_place =
        exists &&
        (old.st_nlink > 1 || ::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) != 0 ||
         (old.st_uid != ::geteuid() && ::geteuid() != 0));
    if (in_place) return failed(write_in_place(target, text, reason));
    return failed(replace(folder, name, text, exists ? &old : nullptr));
}

void ignore_file_size_signal() {
    ::signal(SIGXFSZ, SIG_IGN);
}
