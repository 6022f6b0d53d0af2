#include "io/safesave.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "io/messages.h"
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

// The folder of a path and the name in it.
std::string folder_of(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

// A sticky folder anyone may write, as /tmp: there the kernel's protection
// trusts only what belongs to the process or to the folder's owner.
bool trusted_in_folder(uid_t owner, const std::string& folder) {
    struct stat info;
    if (::stat(folder.c_str(), &info) != 0) return true; // the save itself fails there
    const bool shared = (info.st_mode & S_ISVTX) && (info.st_mode & S_IWOTH);
    return !shared || owner == ::geteuid() || owner == info.st_uid;
}

// The file a save replaces: a symbolic link keeps pointing at the season it
// names, so the save goes to where it points, even when nothing is there yet.
// False with the error number, or the reason in *reason.
bool final_target(const char* path, bool follow, std::string* target, int* error,
                  std::string* reason) {
    std::string at = path;
    for (int hops = 0; hops < kMostLinksFollowed; ++hops) {
        struct stat info;
        if (::lstat(at.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
            *target = at;
            return true;
        }
        if (!follow || !trusted_in_folder(info.st_uid, folder_of(at))) {
            *reason = follow ? msg::LINK_IN_SHARED_FOLDER : msg::LINK_NOT_FOLLOWED;
            return false;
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
// Where the file system keeps no locks, a named temporary older than this
// belongs to a save that was killed: no save takes that long.
constexpr time_t kAbandonedAfter = 15 * 60; // seconds

// A short hidden name: the temporary's name never makes the path too long.
// Random, so that nobody can take the names a save will use beforehand.
std::string temporary_name() {
    unsigned char bytes[kTemporaryLetters];
    if (::getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes)) {
        // Without the system's randomness, still a different name each try.
        static unsigned counter = 0;
        timespec now{};
        ::clock_gettime(CLOCK_MONOTONIC, &now);
        unsigned bits = static_cast<unsigned>(::getpid()) * 2654435761u ^
                        static_cast<unsigned>(now.tv_nsec) ^ (++counter * 40503u);
        for (unsigned char& byte : bytes) {
            byte = static_cast<unsigned char>(bits);
            bits = bits * 1103515245u + 12345u;
        }
    }
    std::string name = kTemporaryPrefix;
    constexpr unsigned choices = sizeof kTemporaryLetterSet - 1;
    for (unsigned char byte : bytes) name += kTemporaryLetterSet[byte % choices];
    return name;
}

bool is_temporary_name(const char* name) {
    const std::size_t prefix = sizeof kTemporaryPrefix - 1;
    return std::strlen(name) == prefix + kTemporaryLetters &&
           std::strncmp(name, kTemporaryPrefix, prefix) == 0 &&
           std::strspn(name + prefix, kTemporaryLetterSet) == kTemporaryLetters;
}

// A temporary is locked by its save for as long as that lasts, so one that
// can be locked was left by a save that was killed. False when the file
// system keeps no locks (errno then says so).
bool lock_temporary(int fd) {
    return ::flock(fd, LOCK_EX | LOCK_NB) == 0;
}
bool locks_unsupported() {
    return errno == ENOLCK || errno == EINVAL || errno == EOPNOTSUPP;
}

// The temporaries of this user that killed saves left in the folder: those
// nobody holds locked, or where nothing can be locked, those old enough to
// be abandoned. Every replacing save removes them.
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
        if (::fstatat(dir, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(info.st_mode) || info.st_uid != ::geteuid())
            continue;
        const int fd =
            ::openat(dir, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat opened;
        const bool same = ::fstat(fd, &opened) == 0 && opened.st_ino == info.st_ino;
        const bool abandoned =
            lock_temporary(fd) || (locks_unsupported() && now - info.st_mtime > kAbandonedAfter);
        // Removed while still locked, so no save can take it up in between.
        if (same && abandoned) ::unlinkat(dir, entry->d_name, 0);
        ::close(fd);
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

// A new file in the folder, locked: unnamed where the file system allows,
// so that nothing is left when the save is killed; else under a short hidden
// name. Made with the mode less the umask, as the file itself would be.
int create_temporary(int dir, mode_t mode, std::string* name) {
    name->clear();
    // An unnamed file is linked in through /proc; without it, by descriptor,
    // which only a privileged process may do.
    if (::access("/proc/self/fd", X_OK) == 0 || ::geteuid() == 0) {
        const int fd = calls->openat(dir, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
        if (fd >= 0) {
            (void)lock_temporary(fd); // it cannot be taken for abandoned before it is locked
            return fd;
        }
        // Other errors are the folder's own (no room, no inodes, no leave).
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return -1;
    }
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        // O_EXCL makes the name ours; a clash only costs another try.
        *name = temporary_name();
        const int named =
            calls->openat(dir, name->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (named < 0) {
            if (errno != EEXIST) return -1;
            continue;
        }
        // Another save may have found it unlocked and removed it meanwhile.
        struct stat info;
        if ((lock_temporary(named) || locks_unsupported()) && ::fstat(named, &info) == 0 &&
            info.st_nlink > 0)
            return named;
        calls->close(named);
    }
    name->clear();
    errno = EEXIST;
    return -1;
}

// Links the unnamed file in the folder under the name.
bool link_unnamed_as(int fd, int dir, const char* name) {
    char self[64];
    std::snprintf(self, sizeof self, "/proc/self/fd/%d", fd);
    if (calls->linkat(AT_FDCWD, self, dir, name, AT_SYMLINK_FOLLOW) == 0) return true;
    // Without /proc the file is linked by its descriptor.
    return errno == ENOENT && calls->linkat(fd, "", dir, name, AT_EMPTY_PATH) == 0;
}

// Gives the unnamed file a temporary name in the folder, to be renamed at once.
bool link_unnamed(int fd, int dir, std::string* name) {
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        *name = temporary_name();
        if (link_unnamed_as(fd, dir, name->c_str())) return true;
        if (errno != EEXIST) break;
    }
    name->clear();
    return false;
}

// The written file under the target's name. An unnamed file where nothing is
// there is linked in at once, so no second name ever shows; else it takes a
// temporary name, renamed over the old file, or without replacing one,
// renamed where the name is free.
bool put_in_place(int fd, int dir, std::string* name, const std::string& target, bool exists,
                  const SaveOptions& options) {
    const bool replace = options.replace;
    if (name->empty()) {
        if (!exists && link_unnamed_as(fd, dir, target.c_str())) return true;
        if (!exists && (errno != EEXIST || !replace)) return false;
        if (!link_unnamed(fd, dir, name)) return false;
    }
    if (replace) return calls->renameat(dir, name->c_str(), dir, target.c_str()) == 0;
    if (::renameat2(dir, name->c_str(), dir, target.c_str(), RENAME_NOREPLACE) == 0) {
        name->clear();
        return true;
    }
    if (errno != EINVAL) return false;
    // No such rename here: a hard link, which fails as well when the name is taken.
    if (calls->linkat(dir, name->c_str(), dir, target.c_str(), 0) != 0) return false;
    ::unlinkat(dir, name->c_str(), 0);
    name->clear();
    return true;
}

// The new file beside the old one, renamed over it.
Failure replace(const std::string& folder, const std::string& file_name, const std::string& text,
                const struct stat* old, const SaveOptions& options) {
    const int dir = calls->openat(AT_FDCWD, folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (dir < 0) return {SaveResult::NOT_CREATED, errno};
    remove_abandoned_temporaries(dir);
    std::string name;
    const int fd = create_temporary(dir, options.new_file_mode, &name);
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
    // The file stays open, and so locked, until it has its name.
    bool ok = write_all_at(fd, text) && (!options.durable || calls->fsync(fd) == 0) &&
              put_in_place(fd, dir, &name, file_name, old != nullptr, options);
    int error = errno;
    struct stat written;
    if (ok && options.saved_as && ::fstat(fd, &written) == 0)
        *options.saved_as = identity_of(written);
    if (!ok) {
        if (!name.empty()) ::unlinkat(dir, name.c_str(), 0);
        calls->close(fd);
        calls->close(dir);
        return {SaveResult::NOT_WRITTEN, error};
    }
    // In place now: a failure to close or to sync the folder is still said.
    if (calls->close(fd) != 0) {
        error = errno;
        calls->close(dir);
        return {SaveResult::NOT_WRITTEN, error};
    }
    // The new name is on disk only once the folder is; a folder that cannot
    // be synced at all (EINVAL) has nothing to sync.
    if (options.durable && calls->fsync(dir) != 0 && errno != EINVAL) {
        error = errno;
        calls->close(dir);
        return {SaveResult::NOT_WRITTEN, error};
    }
    calls->close(dir);
    return {SaveResult::SAVED, 0};
}

// The same file, overwritten: its other links and its folder stay as they are.
Failure write_in_place(const std::string& target, const std::string& text,
                       const SaveOptions& options, std::string* reason) {
    // A link swapped in since it was looked at is not followed either.
    const int flags = O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (options.follow_links ? 0 : O_NOFOLLOW);
    int fd = calls->openat(AT_FDCWD, target.c_str(), O_RDWR | flags, 0);
    bool readable = true;
    if (fd < 0 && errno == EACCES) {
        readable = false;
        fd = calls->openat(AT_FDCWD, target.c_str(), O_WRONLY | flags, 0);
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
    // A file nothing depends on is not worth the copy.
    std::string old;
    const bool kept = options.durable && readable && info.st_size <= kMostRestored &&
                      read_all(fd, info.st_size, &old);
    // Written and synced before the cut, so a crash never leaves a season
    // shorter than both the old and the new; the cut is synced as well.
    if (!write_all_at(fd, text) || (options.durable && calls->fsync(fd) != 0) ||
        calls->ftruncate(fd, size) != 0 || (options.durable && calls->fsync(fd) != 0)) {
        error = errno;
        const bool restored = kept && write_all_at(fd, old) &&
                              calls->ftruncate(fd, static_cast<off_t>(old.size())) == 0 &&
                              calls->fsync(fd) == 0;
        calls->close(fd);
        return {restored ? SaveResult::NOT_WRITTEN : SaveResult::DAMAGED, error};
    }
    struct stat written;
    if (options.saved_as && ::fstat(fd, &written) == 0) *options.saved_as = identity_of(written);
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

SaveResult save_file(const char* path, const std::string& text, std::string* reason,
                     const SaveOptions& options) {
    reason->clear();
    auto failed = [&](Failure failure) {
        if (failure.result != SaveResult::SAVED && reason->empty())
            *reason = std::strerror(failure.error);
        return failure.result;
    };
    std::string target;
    int error = 0;
    if (!final_target(path, options.follow_links, &target, &error, reason))
        return failed({SaveResult::NOT_CREATED, error});
    struct stat old;
    const bool exists = ::stat(target.c_str(), &old) == 0;
    if (!exists && errno != ENOENT) return failed({SaveResult::NOT_CREATED, errno});
    if (exists && !S_ISREG(old.st_mode)) {
        *reason = not_regular_reason(old.st_mode);
        return SaveResult::NOT_CREATED;
    }
    if (exists && !options.replace) return failed({SaveResult::NOT_CREATED, EEXIST});
    const std::string folder = folder_of(target);
    if (exists && !trusted_in_folder(old.st_uid, folder)) {
        *reason = msg::FILE_IN_SHARED_FOLDER;
        return SaveResult::NOT_CREATED;
    }
    // Another program changed or replaced the file since it was read.
    if (exists && options.read_as && !(identity_of(old) == *options.read_as))
        return SaveResult::CHANGED;
    // A file that could not be opened for writing in place is not replaced
    // behind its back either.
    if (exists && ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
        return failed({SaveResult::NOT_CREATED, errno});

    const std::size_t slash = target.rfind('/');
    const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    if (name.empty()) return failed({SaveResult::NOT_CREATED, EISDIR});
    // In place also for another user's file that only root could give back
    // to its owner (and that a sticky folder would not let be replaced).
    const bool in_place =
        exists &&
        (options.in_place || old.st_nlink > 1 ||
         ::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) != 0 ||
         (old.st_uid != ::geteuid() && ::geteuid() != 0));
    if (in_place) return failed(write_in_place(target, text, options, reason));
    return failed(replace(folder, name, text, exists ? &old : nullptr, options));
}

void ignore_file_size_signal() {
    ::signal(SIGXFSZ, SIG_IGN);
}
