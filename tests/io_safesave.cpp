// The safe save: what stands at the path, links, owners, long names, and
// every system call failing in turn through the table of calls.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "io/safesave.h"
#include "io/textfile.h"
#include "season/messages.h"
#include "season/mgtfile.h"
#include "season/record.h"
#include "season_support.h"

namespace fs = std::filesystem;
using season_test::MessageLog;
using season_test::OwnedSeason;
using season_test::read_file;
using season_test::TempDir;
using season_test::write_file;

namespace {

const std::string kOld = "old season\r\n" + std::string(300, 'o') + "\r\n";
const std::string kNew = "new season\r\n" + std::string(200, 'n') + "\r\n";
constexpr uid_t kNobody = 65534;

std::vector<std::string> names_in(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

bool unnamed_files_supported(const std::string& dir) {
    const int fd = ::open(dir.c_str(), O_TMPFILE | O_WRONLY, 0600);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

// The faults a test injects: which call fails, how, and after how many
// successful calls of its kind.
struct Fault {
    enum Call { NONE, UNNAMED_OPEN, CREATE, WRITE, FSYNC, FALLOCATE, TRUNCATE, LINK, RENAME };
    Call call = NONE;
    int error = 0;
    int after = 0;          // successful calls first
    bool once = false;      // fails only once, then works again
    bool kill_self = false; // the process is killed instead
};
Fault fault;
bool no_unnamed_files = false; // as on a file system without O_TMPFILE

// True when this call is the one to fail; errno is then set.
bool strikes(Fault::Call call) {
    if (fault.call != call) return false;
    if (fault.after > 0) {
        --fault.after;
        return false;
    }
    if (fault.kill_self) ::raise(SIGKILL);
    errno = fault.error;
    if (fault.once) fault.call = Fault::NONE;
    return true;
}

const FileCalls kFaultyCalls = {
    [](int dir, const char* path, int flags, mode_t mode) {
        const bool unnamed = (flags & O_TMPFILE) == O_TMPFILE;
        if (unnamed && no_unnamed_files) {
            errno = EOPNOTSUPP;
            return -1;
        }
        if (unnamed ? strikes(Fault::UNNAMED_OPEN) : (flags & O_CREAT) && strikes(Fault::CREATE))
            return -1;
        return system_file_calls().openat(dir, path, flags, mode);
    },
    [](int fd, const void* data, size_t size, off_t offset) -> ssize_t {
        if (strikes(Fault::WRITE)) return -1;
        // Short writes, as the system may give: each call writes half at most.
        return system_file_calls().pwrite(fd, data, size > 1 ? size / 2 : size, offset);
    },
    [](int fd) { return strikes(Fault::FSYNC) ? -1 : system_file_calls().fsync(fd); },
    [](int fd, off_t offset, off_t length) {
        return strikes(Fault::FALLOCATE) ? errno
                                         : system_file_calls().fallocate(fd, offset, length);
    },
    [](int fd, off_t length) {
        return strikes(Fault::TRUNCATE) ? -1 : system_file_calls().ftruncate(fd, length);
    },
    [](int from_dir, const char* from, int to_dir, const char* to, int flags) {
        return strikes(Fault::LINK) ? -1
                                    : system_file_calls().linkat(from_dir, from, to_dir, to, flags);
    },
    [](int from_dir, const char* from, int to_dir, const char* to) {
        return strikes(Fault::RENAME) ? -1
                                      : system_file_calls().renameat(from_dir, from, to_dir, to);
    },
    [](int fd) { return system_file_calls().close(fd); },
};

struct SafeSave : testing::Test {
    TempDir dir;
    const std::string path = dir.file("field.MGT");
    MessageLog log;
    SafeSave() {
        fault = Fault{};
        no_unnamed_files = false;
        set_file_calls(&kFaultyCalls);
    }
    ~SafeSave() override { set_file_calls(nullptr); }

    SaveResult save(const std::string& where, std::string* reason = nullptr) {
        std::string ignored;
        return save_file(where.c_str(), kNew, reason ? reason : &ignored);
    }
    ino_t inode(const std::string& at) const {
        struct stat info {};
        ::stat(at.c_str(), &info);
        return info.st_ino;
    }
};

// Through the season writer: the message names the file and the reason.
TEST_F(SafeSave, FailuresAreReportedWithTheirReason) {
    OwnedSeason season;
    reset_daily_block(season.record.daily);
    set_default_soil(&season.record.soil);
    write_file(path, kOld);
    struct Case {
        const char* what;
        Fault fault;
        const char* message;
    } cases[] = {
        {"no free inodes", {Fault::UNNAMED_OPEN, ENOSPC}, msg::CANNOT_CREATE_FILE},
        {"a write fails", {Fault::WRITE, EIO}, msg::CANNOT_WRITE_FILE},
        {"the disk fills", {Fault::WRITE, ENOSPC}, msg::CANNOT_WRITE_FILE},
        {"the sync fails", {Fault::FSYNC, EIO}, msg::CANNOT_WRITE_FILE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fault = c.fault;
        EXPECT_EQ(write_management_file(&season.record, path.c_str()), 0);
        EXPECT_EQ(log.texts(), std::vector<std::string>{format_text(c.message, path.c_str(),
                                                                    std::strerror(c.fault.error))});
        EXPECT_EQ(read_file(path), kOld);
        EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"field.MGT"});
        log.clear();
    }
}

// Every failing call of a replacing save, with and without unnamed files:
// the old file stays byte for byte and nothing else is left in the folder.
TEST_F(SafeSave, AnyFailingCallLeavesTheOldFileAndNoTemporary) {
    struct Case {
        const char* what;
        Fault fault;
    } cases[] = {
        {"first write", {Fault::WRITE, EIO}},
        {"a later write", {Fault::WRITE, ENOSPC, 1}},
        {"file sync", {Fault::FSYNC, EIO}},
        {"linking the unnamed file", {Fault::LINK, EIO}},
        {"rename", {Fault::RENAME, EXDEV}},
        {"making the unnamed file", {Fault::UNNAMED_OPEN, EDQUOT}},
        {"making the named file", {Fault::CREATE, ENOSPC}},
    };
    for (bool unnamed : {true, false}) {
        no_unnamed_files = !unnamed;
        for (const Case& c : cases) {
            // Each kind of file has its own ways to fail.
            if (unnamed ? c.fault.call == Fault::CREATE
                        : c.fault.call == Fault::LINK || c.fault.call == Fault::UNNAMED_OPEN)
                continue;
            SCOPED_TRACE(std::string(c.what) + (unnamed ? ", unnamed file" : ", named file"));
            write_file(path, kOld);
            fault = c.fault;
            std::string reason;
            EXPECT_NE(save(path, &reason), SaveResult::SAVED);
            EXPECT_EQ(reason, std::strerror(c.fault.error));
            EXPECT_EQ(read_file(path), kOld);
            EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"field.MGT"});
        }
        // And with nothing failing, the save is made and nothing is left.
        fault = Fault{};
        ASSERT_EQ(save(path), SaveResult::SAVED);
        EXPECT_EQ(read_file(path), kNew);
        EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"field.MGT"});
    }
}

TEST_F(SafeSave, AKilledSaveLeavesNoTemporaryFile) {
    if (!unnamed_files_supported(dir.path())) GTEST_SKIP() << "no O_TMPFILE here";
    write_file(path, kOld);
    for (const int after : {0, 1}) {
        SCOPED_TRACE(after);
        auto killed_while_writing = [&] {
            fault = Fault{Fault::WRITE, 0, after, false, true};
            save(path);
            std::exit(0);
        };
        EXPECT_EXIT(killed_while_writing(), testing::KilledBySignal(SIGKILL), "");
        EXPECT_EQ(read_file(path), kOld);
        EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"field.MGT"});
    }
}

// The temporaries killed saves of this user left go with the next save, on
// either path: those nobody holds locked. One a running save holds, another
// user's, and names that are not a temporary's stay.
TEST_F(SafeSave, AbandonedNamedTemporariesAreRemoved) {
    for (bool unnamed : {true, false}) {
        SCOPED_TRACE(unnamed ? "unnamed file" : "named file");
        no_unnamed_files = !unnamed;
        write_file(path, kOld);
        for (const char* name : {".dwabc123", ".dwheld1", ".dwother", ".dwnot_it", ".dwabc1234"})
            write_file(dir.file(name), "left\r\n");
        ASSERT_EQ(::chown(dir.file(".dwother").c_str(), kNobody, kNobody), 0);
        const int held = ::open(dir.file(".dwheld1").c_str(), O_RDONLY);
        ASSERT_EQ(::flock(held, LOCK_EX), 0);
        ASSERT_EQ(save(path), SaveResult::SAVED);
        ::close(held);
        EXPECT_EQ(names_in(dir.path()),
                  (std::vector<std::string>{".dwabc1234", ".dwheld1", ".dwnot_it", ".dwother",
                                            "field.MGT"}));
        for (const char* name : {".dwheld1", ".dwother", ".dwnot_it", ".dwabc1234"})
            fs::remove(dir.file(name));
    }
}

// Saves killed at any moment, 300 times on each path: the file is always the
// old or the new season whole, and after the next save no temporary is left.
TEST_F(SafeSave, KilledSavesLeaveNoTemporaries) {
    for (bool unnamed : {true, false}) {
        SCOPED_TRACE(unnamed ? "unnamed file" : "named file");
        no_unnamed_files = !unnamed;
        write_file(path, kOld);
        unsigned seed = 1;
        for (int kill = 0; kill < 300; ++kill) {
            const pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                for (std::string reason;;) save_file(path.c_str(), kNew, &reason);
            }
            seed = seed * 1103515245u + 12345u;
            ::usleep((seed >> 16) % 3000);
            ::kill(child, SIGKILL);
            ASSERT_EQ(::waitpid(child, nullptr, 0), child);
            const std::string now = read_file(path);
            ASSERT_TRUE(now == kOld || now == kNew) << now.size();
        }
        ASSERT_EQ(save(path), SaveResult::SAVED);
        EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"field.MGT"});
    }
}

// Temporary names are random: names someone made first are only passed by,
// and no two tries use the same name.
TEST_F(SafeSave, TemporaryNamesAreUnpredictableAndTakenNamesPassedBy) {
    no_unnamed_files = true;
    static std::vector<std::string> tried;
    tried.clear();
    static FileCalls taken = kFaultyCalls;
    taken.openat = [](int dir, const char* name, int flags, mode_t mode) {
        if (!(flags & O_EXCL)) return kFaultyCalls.openat(dir, name, flags, mode);
        tried.push_back(name);
        // Three of every four names a save tries are another user's already.
        if (tried.size() % 4 != 0) {
            errno = EEXIST;
            return -1;
        }
        return kFaultyCalls.openat(dir, name, flags, mode);
    };
    set_file_calls(&taken);
    for (int i = 0; i < 20; ++i) ASSERT_EQ(save(path), SaveResult::SAVED);
    EXPECT_EQ(read_file(path), kNew);
    EXPECT_EQ(tried.size(), 80u);
    std::sort(tried.begin(), tried.end());
    EXPECT_EQ(std::unique(tried.begin(), tried.end()), tried.end());
    EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"field.MGT"});
}

// Names up to the file system's 255 bytes save: the temporary's name is short.
TEST_F(SafeSave, TheLongestNameSaves) {
    const std::string longest = dir.file(std::string(251, 'L') + ".MGT");
    for (bool unnamed : {true, false}) {
        SCOPED_TRACE(unnamed);
        no_unnamed_files = !unnamed;
        write_file(longest, kOld);
        ASSERT_EQ(save(longest), SaveResult::SAVED);
        EXPECT_EQ(read_file(longest), kNew);
        EXPECT_EQ(names_in(dir.path()).size(), 1u);
    }
}

TEST_F(SafeSave, WhatIsNotARegularFileIsRefusedAndLeftAlone) {
    ASSERT_EQ(::mkfifo(dir.file("fifo").c_str(), 0600), 0);
    fs::create_symlink("/dev/null", dir.file("null"));
    fs::create_symlink("/dev/zero", dir.file("zero"));
    fs::create_symlink("/dev/urandom", dir.file("urandom"));
    fs::create_directory(dir.file("folder"));
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socket_path = dir.file("socket");
    ASSERT_LT(socket_path.size(), sizeof address.sun_path);
    std::strcpy(address.sun_path, socket_path.c_str());
    ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    const struct {
        std::string path;
        const char* reason;
        fs::file_type type;
    } cases[] = {
        {dir.file("fifo"), msg::IS_FIFO, fs::file_type::fifo},
        {dir.file("null"), msg::IS_DEVICE, fs::file_type::character},
        {dir.file("zero"), msg::IS_DEVICE, fs::file_type::character},
        {dir.file("urandom"), msg::IS_DEVICE, fs::file_type::character},
        {dir.file("folder"), msg::IS_FOLDER, fs::file_type::directory},
        {socket_path, msg::IS_SOCKET, fs::file_type::socket},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        std::string reason;
        EXPECT_EQ(save(c.path, &reason), SaveResult::NOT_CREATED);
        EXPECT_EQ(reason, c.reason);
        EXPECT_EQ(fs::status(c.path).type(), c.type);
    }
    ::close(sock);
    EXPECT_EQ(fs::status("/dev/null").type(), fs::file_type::character);
    EXPECT_EQ(names_in(dir.path()),
              (std::vector<std::string>{"fifo", "folder", "null", "socket", "urandom", "zero"}));
}

// A link to a file not yet there makes that file; the links stay links.
TEST_F(SafeSave, ADanglingLinkCreatesTheFileItNames) {
    fs::create_directory(dir.file("seasons"));
    fs::create_symlink("seasons/link2.MGT", dir.file("link1.MGT")); // relative, two hops
    fs::create_symlink("field.MGT", dir.file("seasons/link2.MGT"));
    ASSERT_EQ(save(dir.file("link1.MGT")), SaveResult::SAVED);
    EXPECT_EQ(read_file(dir.file("seasons/field.MGT")), kNew);
    EXPECT_TRUE(fs::is_symlink(dir.file("link1.MGT")));
    EXPECT_TRUE(fs::is_symlink(dir.file("seasons/link2.MGT")));
    EXPECT_EQ(names_in(dir.file("seasons")), (std::vector<std::string>{"field.MGT", "link2.MGT"}));

    fs::create_symlink("loop.MGT", dir.file("loop.MGT"));
    std::string reason;
    EXPECT_EQ(save(dir.file("loop.MGT"), &reason), SaveResult::NOT_CREATED);
    EXPECT_EQ(reason, std::strerror(ELOOP));
}

TEST_F(SafeSave, OwnerGroupAndPermissionsAreKept) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root may give a file to another user";
    write_file(path, kOld);
    ASSERT_EQ(::chown(path.c_str(), kNobody, kNobody), 0);
    ASSERT_EQ(::chmod(path.c_str(), 02640), 0);
    ASSERT_EQ(save(path), SaveResult::SAVED);
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, kNobody);
    EXPECT_EQ(info.st_gid, kNobody);
    EXPECT_EQ(info.st_mode & 07777, 02640u);
}

// A file with a second name is written in place: both names see the save.
TEST_F(SafeSave, ASecondHardLinkSeesTheSave) {
    write_file(path, kOld);
    ASSERT_EQ(::link(path.c_str(), dir.file("other.MGT").c_str()), 0);
    const ino_t before = inode(path);
    ASSERT_EQ(save(path), SaveResult::SAVED);
    EXPECT_EQ(read_file(dir.file("other.MGT")), kNew);
    EXPECT_EQ(inode(path), before);
    EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{"field.MGT", "other.MGT"}));
    // A shorter season is cut to its length.
    const std::string shorter = "short\r\n";
    std::string reason;
    ASSERT_EQ(save_file(path.c_str(), shorter, &reason), SaveResult::SAVED);
    EXPECT_EQ(read_file(dir.file("other.MGT")), shorter);
}

// Failures in place: room is found missing before anything is written; a
// failed write or sync puts the old content back; when even that fails, the
// save says the file may be damaged.
TEST_F(SafeSave, FailuresInPlaceKeepTheOldContent) {
    write_file(path, kOld);
    ASSERT_EQ(::link(path.c_str(), dir.file("other.MGT").c_str()), 0);
    struct Case {
        const char* what;
        Fault fault;
        SaveResult result;
    } cases[] = {
        {"no room", {Fault::FALLOCATE, ENOSPC}, SaveResult::NOT_WRITTEN},
        {"quota", {Fault::FALLOCATE, EDQUOT}, SaveResult::NOT_WRITTEN},
        {"a write fails once, part written", {Fault::WRITE, EIO, 1, true}, SaveResult::NOT_WRITTEN},
        {"the sync fails once", {Fault::FSYNC, EIO, 0, true}, SaveResult::NOT_WRITTEN},
        {"the cut fails once", {Fault::TRUNCATE, EIO, 0, true}, SaveResult::NOT_WRITTEN},
        {"every write fails, part written", {Fault::WRITE, EIO, 1}, SaveResult::DAMAGED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write_file(path, kOld);
        fault = c.fault;
        std::string reason;
        EXPECT_EQ(save(path, &reason), c.result);
        EXPECT_EQ(reason, std::strerror(c.fault.error));
        if (c.result == SaveResult::NOT_WRITTEN) {
            EXPECT_EQ(read_file(dir.file("other.MGT")), kOld);
        }
        EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{"field.MGT", "other.MGT"}));
    }
    // The season writer says what a damaged file means.
    OwnedSeason season;
    reset_daily_block(season.record.daily);
    set_default_soil(&season.record.soil);
    fault = {Fault::WRITE, EIO, 1};
    EXPECT_EQ(write_management_file(&season.record, path.c_str()), 0);
    EXPECT_EQ(log.texts(), std::vector<std::string>{
                               format_text(msg::SAVE_DAMAGED, path.c_str(), std::strerror(EIO))});
}

// A file size limit, in a child that keeps it to itself: the save fails with
// its reason and, with the signal ignored as the programs do, nothing ends.
TEST_F(SafeSave, FileSizeLimitFailsTheSaveAndKeepsTheOldFile) {
    for (bool second_link : {false, true}) {
        SCOPED_TRACE(second_link ? "in place" : "replacing");
        write_file(path, kOld);
        if (second_link) {
            ASSERT_EQ(::link(path.c_str(), dir.file("other.MGT").c_str()), 0);
        }
        auto save_over_limit = [&] {
            set_file_calls(nullptr);
            ignore_file_size_signal();
            rlimit limit{};
            limit.rlim_cur = limit.rlim_max = 128;
            ::setrlimit(RLIMIT_FSIZE, &limit);
            std::string reason;
            const SaveResult result = save(path, &reason);
            std::fprintf(stderr, "%s\n", reason.c_str());
            std::exit(result == SaveResult::NOT_WRITTEN ? 0 : 1);
        };
        EXPECT_EXIT(save_over_limit(), testing::ExitedWithCode(0), std::strerror(EFBIG));
        EXPECT_EQ(read_file(path), kOld);
        EXPECT_EQ(names_in(dir.path()).size(), second_link ? 2u : 1u);
    }
}

// Another user's writable file is saved in place and keeps its owner.
TEST_F(SafeSave, AnotherUsersWritableFileKeepsItsOwner) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root may make files of two other users";
    write_file(path, kOld);
    ASSERT_EQ(::chown(path.c_str(), kNobody, kNobody), 0);
    ::chmod(path.c_str(), 0666);
    fs::permissions(dir.path(), fs::perms::all);
    const ino_t before = inode(path);
    auto save_as_other_user = [&] {
        if (::setgid(kNobody - 1) != 0 || ::setuid(kNobody - 1) != 0) std::exit(2);
        std::exit(save(path) == SaveResult::SAVED ? 0 : 1);
    };
    EXPECT_EXIT(save_as_other_user(), testing::ExitedWithCode(0), "");
    EXPECT_EQ(read_file(path), kNew);
    EXPECT_EQ(inode(path), before);
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, kNobody);
}

// In a sticky folder anyone may write (as /tmp), a save follows a link, and
// writes into an existing file, only when it is the saver's or the folder
// owner's, as the kernel's fs.protected_symlinks and fs.protected_regular
// would allow, whatever the machine sets them to. In a folder that is not
// sticky the link is followed. A refused save leaves everything as it was.
TEST_F(SafeSave, SharedFoldersFollowOnlyTrustedLinksAndFiles) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root may act as three users";
    constexpr uid_t kAttacker = kNobody, kSaver = kNobody - 1, kRoot = 0;
    TempDir shared, own;
    const std::string victim = own.file("victim.MGT");
    struct Case {
        const char* what;
        bool link;   // a link to the victim's file, else a file of its own
        uid_t owner; // of the link or the file
        uid_t saver;
        bool sticky;
        bool victim_exists;
        const char* refused; // the reason, or null: saved
    } cases[] = {
        {"attacker's link, user saves", true, kAttacker, kSaver, true, true,
         msg::LINK_IN_SHARED_FOLDER},
        {"attacker's link, root saves", true, kAttacker, kRoot, true, true,
         msg::LINK_IN_SHARED_FOLDER},
        {"attacker's dangling link, root saves", true, kAttacker, kRoot, true, false,
         msg::LINK_IN_SHARED_FOLDER},
        {"saver's own link", true, kSaver, kSaver, true, true, nullptr},
        {"folder owner's link", true, kRoot, kSaver, true, true, nullptr},
        {"attacker's link, folder not sticky", true, kAttacker, kSaver, false, true, nullptr},
        {"attacker's writable file, user saves", false, kAttacker, kSaver, true, true,
         msg::FILE_IN_SHARED_FOLDER},
        {"attacker's writable file, root saves", false, kAttacker, kRoot, true, true,
         msg::FILE_IN_SHARED_FOLDER},
        {"folder owner's writable file", false, kRoot, kSaver, true, true, nullptr},
    };
    fs::permissions(own.path(), fs::perms::all);
    const std::string planted = shared.file("a.MGT");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::permissions(shared.path(),
                        c.sticky ? fs::perms::all | fs::perms::sticky_bit : fs::perms::all);
        fs::remove(victim);
        if (c.victim_exists) {
            write_file(victim, kOld);
            ASSERT_EQ(::chown(victim.c_str(), c.saver, c.saver), 0);
        }
        if (c.link) {
            fs::create_symlink(victim, planted);
        } else {
            write_file(planted, kOld);
            ::chmod(planted.c_str(), 0666);
        }
        ASSERT_EQ(::lchown(planted.c_str(), c.owner, c.owner), 0);
        auto save_as_saver = [&] {
            if (::setgid(c.saver) != 0 || ::setuid(c.saver) != 0) std::exit(2);
            std::string reason;
            const SaveResult result = save(planted, &reason);
            std::fprintf(stderr, "%s\n", reason.empty() ? "saved" : reason.c_str());
            std::exit(result == SaveResult::SAVED ? 0 : 1);
        };
        EXPECT_EXIT(save_as_saver(), testing::ExitedWithCode(c.refused ? 1 : 0),
                    c.refused ? c.refused : "saved");
        EXPECT_EQ(fs::exists(victim), c.victim_exists);
        const std::string written = c.link ? victim : planted;
        if (fs::exists(written)) {
            EXPECT_EQ(read_file(written), c.refused ? kOld : kNew);
        }
        EXPECT_EQ(fs::is_symlink(planted), c.link);
        fs::remove(planted);
    }
}

// A writable file in a folder the user may not write is saved in place. The
// child saves as an ordinary user, since root may write any folder.
TEST_F(SafeSave, AWritableFileInAFolderThatMayNotBeWrittenSaves) {
    write_file(path, kOld);
    ::chmod(path.c_str(), 0666);
    const ino_t before = inode(path);
    fs::permissions(dir.path(), fs::perms::owner_all | fs::perms::group_read |
                                    fs::perms::group_exec | fs::perms::others_read |
                                    fs::perms::others_exec);
    auto save_as_user = [&] {
        if (::geteuid() == 0 && (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) std::exit(2);
        std::exit(save(path) == SaveResult::SAVED ? 0 : 1);
    };
    EXPECT_EXIT(save_as_user(), testing::ExitedWithCode(0), "");
    EXPECT_EQ(read_file(path), kNew);
    EXPECT_EQ(inode(path), before);
}

} // namespace
