// Opening the files the programs read and write without ever blocking on a
// special file, and reading text files in blocks: the line readers.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>
#include <time.h>

#include <cstddef>
#include <cstring>
#include <string>

// Why a path that names something other than a regular file is refused, as
// it ends a message ("it is a FIFO, not a regular file"); "" for a regular file.
const char* not_regular_reason(mode_t mode);

// Which file a path named when it was read: a save compares it with what
// stands there now, so that a change made meanwhile by another program is
// not silently overwritten. All zero for none.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    bool known() const { return inode != 0; }
    bool operator==(const FileIdentity& other) const {
        return device == other.device && inode == other.inode && size == other.size &&
               modified.tv_sec == other.modified.tv_sec &&
               modified.tv_nsec == other.modified.tv_nsec;
    }
};
FileIdentity identity_of(const struct stat& info);

// Opens a regular file for reading without blocking on the way (a FIFO, a
// device or a folder is refused after the open, from what the open gave, so
// nothing can be swapped in between). The file descriptor, or -1 with the
// reason in *reason (strerror, or not_regular_reason). It stays O_NONBLOCK:
// a file that would make a read wait gives EAGAIN.
int open_regular_for_reading(const char* path, std::string* reason);

// The same for writing, with blocking writes: flags are added to O_WRONLY
// (O_CREAT, O_APPEND, ...); a new file gets mode 0666 less the umask.
int open_regular_for_writing(const char* path, int flags, std::string* reason);

// A text file being read: a regular file read in blocks, closed with the object.
class TextFile {
  public:
    TextFile() = default;
    ~TextFile();
    TextFile(const TextFile&) = delete;
    TextFile& operator=(const TextFile&) = delete;

    // Opens the path; false with the reason in *reason.
    bool open(const char* path, std::string* reason);
    bool is_open() const { return fd_ >= 0; }
    const std::string& path() const { return path_; }
    // The file as it was opened.
    const FileIdentity& identity() const { return identity_; }
    // A read failed or met a NUL byte (and said so).
    bool failed() const { return failed_; }
    // Failures are not shown: for a reader that then reads the file afresh
    // and lets that read say why.
    void keep_failures_quiet() { quiet_ = true; }
    // Back to the first byte; false (shown as a read problem) when that fails.
    bool rewind();

    static constexpr int END = -1;    // end of the file
    static constexpr int FAILED = -2; // read error, or a byte no text holds
    // The next byte (0-255), END or FAILED; a failure is shown once, with the
    // file's name and the reason, and every later call gives FAILED.
    int get() { return next_ < end_ ? static_cast<unsigned char>(block_[next_++]) : refill(); }
    // Takes up to `room` bytes from what is read already, stopping before a
    // carriage return or line feed; gives how many (0 when a read is due).
    std::size_t take_plain(char* to, std::size_t room) {
        const char* from = block_ + next_;
        std::size_t n = end_ - next_ < room ? end_ - next_ : room;
        if (const void* lf = std::memchr(from, '\n', n)) n = static_cast<const char*>(lf) - from;
        if (const void* cr = std::memchr(from, '\r', n)) n = static_cast<const char*>(cr) - from;
        std::memcpy(to, from, n);
        next_ += n;
        return n;
    }
    // The next byte without taking it.
    int peek() {
        const int c = get();
        if (c >= 0) --next_;
        return c;
    }

  private:
    int refill();
    int fail(const char* reason);

    static constexpr std::size_t BLOCK = 64 * 1024;
    int fd_ = -1;
    std::string path_;
    FileIdentity identity_;
    char* block_ = nullptr;
    std::size_t next_ = 0, end_ = 0;
    bool failed_ = false;
    bool quiet_ = false;
};

constexpr int LINE_BUFFER = 500;

// One line of at most LINE_BUFFER - 1 characters, line feed kept; a carriage
// return before the line feed is dropped. False at the end of the file
// (silently), with no file, or on a read error or a NUL byte, which no text
// file holds ("Problems reading file." with the file and the reason).
bool read_line(TextFile* file, char buffer[LINE_BUFFER]);

constexpr int LINE_SECTION = 2;
constexpr int LINE_DATA = 1;
constexpr int LINE_END = -1;
// The next line that is not a comment ("!"), header ("@") or blank:
// LINE_SECTION for a line starting with "*", LINE_DATA otherwise, LINE_END at
// the end or after a failed read.
int read_significant_line(TextFile* file, char buffer[LINE_BUFFER]);
