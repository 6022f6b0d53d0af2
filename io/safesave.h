// Saving a file whole or not at all, and the system calls it makes, in one
// table that tests may replace to make any of them fail.
#pragma once

#include <sys/types.h>

#include <string>

#include "io/textfile.h"

// The calls a save makes that can fail on their own; each behaves as the
// system call of its name (fallocate as posix_fallocate: it returns the error
// number instead of setting errno).
struct FileCalls {
    int (*openat)(int dir, const char* path, int flags, mode_t mode);
    ssize_t (*pwrite)(int fd, const void* data, size_t size, off_t offset);
    int (*fsync)(int fd);
    int (*fallocate)(int fd, off_t offset, off_t length);
    int (*ftruncate)(int fd, off_t length);
    int (*linkat)(int from_dir, const char* from, int to_dir, const char* to, int flags);
    int (*renameat)(int from_dir, const char* from, int to_dir, const char* to);
    int (*close)(int fd);
};

// The system's own calls.
const FileCalls& system_file_calls();
// The calls saves make from now on; null puts the system's back.
void set_file_calls(const FileCalls* calls);

enum class SaveResult {
    SAVED,
    NOT_CREATED, // nothing was written: the path cannot take the file (reason given)
    NOT_WRITTEN, // the save failed (reason given); the old file is as it was, or
                 // replaced when only the last sync of its folder failed
    DAMAGED,     // written in place, failed, and the old content could not be put back
    CHANGED,     // nothing was written: the file is not the one read (SaveOptions::read_as)
};

// How a save treats what stands at the path; the defaults are a season's.
struct SaveOptions {
    // A new file's permissions, less the umask.
    mode_t new_file_mode = 0666;
    // The file as it was read: when the path now names another file, or the
    // same one changed (device, inode, size, modification time), nothing is
    // written and the result is CHANGED. Null: no such check.
    const FileIdentity* read_as = nullptr;
    // False: a file already at the path is left as it is (NOT_CREATED, "File
    // exists"), and the new one appears there whole or not at all.
    bool replace = true;
    // False: nothing is synced; for a file nothing depends on (the trace).
    bool durable = true;
    // True: an existing file is written in place (locked against other saves
    // in place, room reserved first, cut to its length after), not replaced:
    // for a file rewritten on every run, which a replace or an emptying would
    // force to disk at once on ext4 (auto_da_alloc).
    bool in_place = false;
    // False: a symbolic link at the path is refused instead of followed.
    bool follow_links = true;
    // Set, when saved, to the file as written.
    FileIdentity* saved_as = nullptr;
};

// Makes text the whole content of the file at path. A symbolic link (even one
// naming no file yet) is followed to the file it names, as the kernel's
// protection of shared folders (fs.protected_symlinks) would allow whatever
// the machine's setting: in a sticky folder anyone may write, only a link of
// the saver's own or of the folder's owner. Likewise (fs.protected_regular)
// an existing file there is written only when it is the saver's or the
// folder's owner's. The new file is written and synced beside the old one,
// without a name where the file system allows (O_TMPFILE; a file that is not
// there yet is then linked in under its own name, atomically), else under a
// short hidden random name (".dw" and six letters, retried when taken), and
// renamed over it; the folder is synced after. Named temporaries are locked
// while their save lasts: every save removes the unlocked ones of its user
// that killed saves left (after 15 minutes where the file system has no
// locks). The old file's owner, group and permissions are kept where the
// process may set them. A file with more than one link, one in a folder the
// process may not write, or another user's file (for a process other than
// root) is written in place instead: its new size is reserved first, so a
// full disk is found before the old content is touched, and a write that
// fails puts the old content back where it can. Anything but a regular file
// at the path, or a file the process may not write, is refused. On failure
// *reason says why.
SaveResult save_file(const char* path, const std::string& text, std::string* reason,
                     const SaveOptions& options);
inline SaveResult save_file(const char* path, const std::string& text, std::string* reason) {
    return save_file(path, text, reason, SaveOptions{});
}

// A write beyond the file size limit then fails with "File too large"
// instead of ending the program.
void ignore_file_size_signal();
