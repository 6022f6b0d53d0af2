#include "io/textfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "io/common.h"
#include "io/messages.h"

namespace {

// Opens the path with O_NONBLOCK, so that neither a FIFO without a writer nor
// a device can hold the open, and keeps it only when it is a regular file.
// Writes then block as usual. Reads stay non-blocking: that changes nothing
// for a file on disk, and a kernel file that is regular in name only
// (/proc/kmsg) then fails its read instead of waiting for ever.
int open_regular(const char* path, int flags, std::string* reason) {
    // A device is not even opened when it is plainly one: opening some has
    // effects of its own. The check that counts is the one after the open.
    struct stat info;
    if (::stat(path, &info) == 0 && !S_ISREG(info.st_mode)) {
        *reason = not_regular_reason(info.st_mode);
        return -1;
    }
    const int fd = ::open(path, flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0) {
        *reason = std::strerror(errno);
        return -1;
    }
    if (::fstat(fd, &info) != 0) {
        *reason = std::strerror(errno);
        ::close(fd);
        return -1;
    }
    if (!S_ISREG(info.st_mode)) {
        *reason = not_regular_reason(info.st_mode);
        ::close(fd);
        return -1;
    }
    if ((flags & O_ACCMODE) != O_RDONLY) {
        const int status = ::fcntl(fd, F_GETFL);
        if (status < 0 || ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK) != 0) {
            *reason = std::strerror(errno);
            ::close(fd);
            return -1;
        }
    }
    return fd;
}

} // namespace

FileIdentity identity_of(const struct stat& info) {
    return FileIdentity{info.st_dev, info.st_ino, info.st_size, info.st_mtim};
}

const char* not_regular_reason(mode_t mode) {
    if (S_ISREG(mode)) return "";
    if (S_ISDIR(mode)) return msg::IS_FOLDER;
    if (S_ISFIFO(mode)) return msg::IS_FIFO;
    if (S_ISCHR(mode) || S_ISBLK(mode)) return msg::IS_DEVICE;
    if (S_ISSOCK(mode)) return msg::IS_SOCKET;
    return msg::IS_NOT_REGULAR;
}

int open_regular_for_reading(const char* path, std::string* reason) {
    return open_regular(path, O_RDONLY, reason);
}

int open_regular_for_writing(const char* path, int flags, std::string* reason) {
    return open_regular(path, O_WRONLY | flags, reason);
}

TextFile::~TextFile() {
    if (fd_ >= 0) ::close(fd_);
    std::free(block_);
}

bool TextFile::open(const char* path, std::string* reason) {
    path_ = path;
    fd_ = open_regular_for_reading(path, reason);
    if (fd_ < 0) return false;
    struct stat info;
    if (::fstat(fd_, &info) == 0) identity_ = identity_of(info);
    block_ = static_cast<char*>(alloc_or_exit(BLOCK));
    return true;
}

bool TextFile::rewind() {
    if (failed_) return false;
    if (::lseek(fd_, 0, SEEK_SET) != 0) {
        fail(std::strerror(errno));
        return false;
    }
    next_ = end_ = 0;
    return true;
}

int TextFile::refill() {
    if (failed_ || fd_ < 0) return FAILED;
    ssize_t n;
    do {
        n = ::read(fd_, block_, BLOCK);
    } while (n < 0 && errno == EINTR);
    if (n < 0) return fail(std::strerror(errno));
    if (n == 0) return END;
    next_ = 0;
    end_ = static_cast<std::size_t>(n);
    // No text file holds a NUL byte: a block with one ends the reading at
    // once, so a file of zeros is refused at its first block.
    if (std::memchr(block_, '\0', end_)) return fail(msg::NOT_TEXT);
    return static_cast<unsigned char>(block_[next_++]);
}

int TextFile::fail(const char* reason) {
    failed_ = true;
    next_ = end_ = 0;
    if (!quiet_) show_errorf(msg::READ_PROBLEM, path_.c_str(), reason);
    return FAILED;
}

bool read_line(TextFile* file, char buffer[LINE_BUFFER]) {
    buffer[0] = '\0';
    if (!file || !file->is_open()) return false;
    int n = 0;
    while (n < LINE_BUFFER - 1) {
        // The plain bytes in one go; the line's end, a read and the end of
        // the file one byte at a time.
        n += static_cast<int>(file->take_plain(buffer + n, LINE_BUFFER - 1 - n));
        if (n == LINE_BUFFER - 1) break;
        int c = file->get();
        if (c < 0) {
            if (c == TextFile::FAILED) return false;
            break;
        }
        // A carriage return counts only when no line feed follows it.
        if (c == '\r' && file->peek() == '\n') c = file->get();
        buffer[n++] = static_cast<char>(c);
        if (c == '\n') break;
    }
    buffer[n] = '\0';
    return n > 0;
}

int read_significant_line(TextFile* file, char buffer[LINE_BUFFER]) {
    while (read_line(file, buffer)) {
        if (buffer[0] == '!' || buffer[0] == '@') continue;
        if (buffer[std::strspn(buffer, " \t\n\v\f\r")] == '\0') continue;
        return buffer[0] == '*' ? LINE_SECTION : LINE_DATA;
    }
    return LINE_END;
}
