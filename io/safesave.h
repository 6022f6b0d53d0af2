// Saving a file whole or not at all, and the system calls it makes, in one
// table that tests may replace to make any of them fail.
#pragma once

#include <sys/types.h>

#include <string>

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
};

// Makes text the whole content of the file at path. A symbolic link (even one
// naming no file yet) is followed to the file it names. The new file is
// written and synced beside the old one, without a name where the file system
// allows (O_TMPFILE), else under a short hidden one (".dw" and six letters;
// such files of this user left by saves killed over 15 minutes ago are
// removed), and renamed over it; the
// folder is synced after. The old file's owner, group and permissions are kept
// where the process may set them. A file with more than one link, one in a
// folder the process may not write, or another user's file (for a process
// other than root) is written in place instead: its new size
// is reserved first, so a full disk is found before the old content is
// touched, and a write that fails puts the old content back where it can.
// Anything but a regular file at the path, or a file the process may not
// write, is refused. On failure *reason says why.
SaveResult save_file(const char* path, const std::string& text, std::string* reason);

// A write beyond the file size limit then fails with "File too large"
// instead of ending the program.
void ignore_file_size_signal();
