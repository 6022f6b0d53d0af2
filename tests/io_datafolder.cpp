// The data folder: which folder the programs work in, and how the user's data
// folder is made and filled from the bundled data without replacing anything.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>

#include "io/datafolder.h"
#include "io/safesave.h"
#include "season/messages.h"
#include "tests/data_home.h"
#include "tests/season_support.h"

namespace season_test {
namespace {

// A bundled folder of its own: the two data files and two example seasons.
struct Bundled {
    TempDir dir;
    Bundled() {
        for (const char* name : {"SOIL.SOL", "WEATHER.WTH", "A.MGT", "B.MGT"})
            write_file(dir.file(name), std::string("bundled ") + name);
    }
    std::string path() const { return dir.path().string(); }
};

std::vector<std::string> names_in(const fs::path& folder) {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(DataFolder, UserFolderFollowsXdgThenHome) {
    struct Case {
        const char* xdg; // nullptr: unset
        const char* home;
        std::string expected;
    };
    const Case cases[] = {
        {"/x/data", "/h", "/x/data/dewlet"},
        {"relative", "/h", "/h/.local/share/dewlet"}, // not absolute: ignored
        {"", "/h", "/h/.local/share/dewlet"},
        {nullptr, "/h", "/h/.local/share/dewlet"},
        {nullptr, "", ""},
        {nullptr, nullptr, ""},
    };
    const UserDataHome restore_after("/unused/xdg");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.xdg ? c.xdg : "(unset)") + " " + (c.home ? c.home : "(unset)"));
        c.xdg ? ::setenv("XDG_DATA_HOME", c.xdg, 1) : ::unsetenv("XDG_DATA_HOME");
        c.home ? ::setenv("HOME", c.home, 1) : ::unsetenv("HOME");
        EXPECT_EQ(user_data_folder(), c.expected);
    }
}

// The build tree holds the bundled data where an installed program finds it.
TEST(DataFolder, InstalledDataIsBesideTheProgram) {
    const std::string installed = installed_data_folder();
    ASSERT_FALSE(installed.empty());
    for (const char* name : {"SOIL.SOL", "WEATHER.WTH", "SUMMER.MGT"})
        EXPECT_EQ(read_file(installed + "/" + name),
                  read_file(std::string(DEWLET_DATA_DIR) + "/" + name))
            << name;
}

TEST(DataFolder, NewFolderGetsEveryBundledFile) {
    Bundled bundled;
    TempDir home;
    const fs::perms open_folder = fs::perms::owner_all | fs::perms::group_read |
                                  fs::perms::group_exec | fs::perms::others_read |
                                  fs::perms::others_exec;
    fs::permissions(home.path(), open_folder);
    const fs::path folder = home.path() / "deep" / "dewlet";
    std::string error;
    ASSERT_TRUE(fill_data_folder(folder.string(), bundled.path(), &error)) << error;
    EXPECT_EQ(names_in(folder), (std::vector<std::string>{"A.MGT", "B.MGT", "SOIL.SOL", "WEATHER.WTH"}));
    EXPECT_EQ(read_file((folder / "A.MGT").string()), "bundled A.MGT");
    // Made for the user alone; the folder that was there keeps its rights.
    for (const fs::path& made : {folder, folder.parent_path()})
        EXPECT_EQ(fs::status(made).permissions() & fs::perms::all, fs::perms::owner_all) << made;
    EXPECT_EQ(fs::status(home.path()).permissions() & fs::perms::all, open_folder);
}

// An existing folder: the user's files stay as they are (a broken link too),
// a missing data file comes back, a removed example season does not.
TEST(DataFolder, ExistingFolderKeepsTheUsersFiles) {
    Bundled bundled;
    TempDir folder;
    write_file(folder.file("SOIL.SOL"), "my soils");
    write_file(folder.file("A.MGT"), "my season");
    fs::create_symlink(folder.file("nowhere"), folder.file("WEATHER.WTH"));
    std::string error;
    ASSERT_TRUE(fill_data_folder(folder.path().string(), bundled.path(), &error)) << error;
    EXPECT_EQ(read_file(folder.file("SOIL.SOL")), "my soils");
    EXPECT_EQ(read_file(folder.file("A.MGT")), "my season");
    EXPECT_TRUE(fs::is_symlink(folder.file("WEATHER.WTH")));
    EXPECT_FALSE(fs::exists(folder.file("B.MGT")));

    fs::remove(folder.file("WEATHER.WTH"));
    ASSERT_TRUE(fill_data_folder(folder.path().string(), bundled.path(), &error)) << error;
    EXPECT_EQ(read_file(folder.file("SOIL.SOL")), "my soils");
    EXPECT_EQ(read_file(folder.file("WEATHER.WTH")), "bundled WEATHER.WTH");
    EXPECT_EQ(names_in(folder.path()), (std::vector<std::string>{"A.MGT", "SOIL.SOL", "WEATHER.WTH"}));
}

// A first start cut short by a full disk: the system's reason with the file,
// nothing half copied, and the next start copies what is missing, the
// examples too (the data files go last, so a folder without them was never
// filled).
TEST(DataFolder, FullDiskLeavesNothingHalfCopiedAndTheNextStartFinishes) {
    Bundled bundled;
    TempDir home;
    const std::string folder = home.file("dewlet");
    static int writes;
    writes = 0;
    FileCalls full = system_file_calls();
    full.pwrite = [](int fd, const void* data, size_t size, off_t offset) -> ssize_t {
        if (++writes == 2) {
            errno = ENOSPC;
            return -1;
        }
        return system_file_calls().pwrite(fd, data, size, offset);
    };
    for (bool unnamed : {true, false}) {
        SCOPED_TRACE(unnamed ? "unnamed files" : "named files");
        writes = 0;
        full.openat = unnamed ? system_file_calls().openat
                              : [](int dir, const char* path, int flags, mode_t mode) {
                                    if ((flags & O_TMPFILE) == O_TMPFILE) {
                                        errno = EOPNOTSUPP;
                                        return -1;
                                    }
                                    return system_file_calls().openat(dir, path, flags, mode);
                                };
        set_file_calls(&full);
        std::string error;
        EXPECT_FALSE(fill_data_folder(folder, bundled.path(), &error));
        set_file_calls(nullptr);
        EXPECT_EQ(error, (fs::path(folder) / "B.MGT").string() + ": " + std::strerror(ENOSPC));
        EXPECT_EQ(names_in(folder), std::vector<std::string>{"A.MGT"});
        ASSERT_TRUE(fill_data_folder(folder, bundled.path(), &error)) << error;
        EXPECT_EQ(names_in(folder),
                  (std::vector<std::string>{"A.MGT", "B.MGT", "SOIL.SOL", "WEATHER.WTH"}));
        EXPECT_EQ(read_file(folder + "/B.MGT"), "bundled B.MGT");
        fs::remove_all(folder);
    }
}

// A path that cannot even be examined (a link loop, a name too long) gives
// the system's reason; nothing is thrown.
TEST(DataFolder, PathsThatCannotBeExaminedGiveTheReason) {
    Bundled bundled;
    TempDir home;
    fs::create_symlink("loop", home.file("loop"));
    const struct {
        std::string folder;
        int error;
    } cases[] = {
        {home.file("loop") + "/dewlet", ELOOP},
        {home.path().string() + "/" + std::string(300, 'h') + "/dewlet", ENAMETOOLONG},
        {home.path().string() + std::string(PATH_MAX, '/') + "dewlet", ENAMETOOLONG},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder.substr(0, 80));
        std::string error;
        EXPECT_FALSE(fill_data_folder(c.folder, bundled.path(), &error));
        EXPECT_EQ(error, std::strerror(c.error));
    }
    // A parent the user may not enter: the child is an ordinary user.
    if (::geteuid() != 0) return;
    fs::create_directories(home.file("closed/home"));
    fs::permissions(home.file("closed"), fs::perms::owner_all);
    auto as_user = [&] {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) std::exit(2);
        std::string error;
        const bool filled = fill_data_folder(home.file("closed/home/dewlet"), bundled.path(), &error);
        std::fprintf(stderr, "%s\n", error.c_str());
        std::exit(filled ? 1 : 0);
    };
    EXPECT_EXIT(as_user(), testing::ExitedWithCode(0), std::strerror(EACCES));
}

TEST(DataFolder, FailuresGiveTheReason) {
    Bundled bundled;
    TempDir home;
    write_file(home.file("file"), "not a folder");
    std::string error;
    EXPECT_FALSE(fill_data_folder(home.file("file"), bundled.path(), &error));
    EXPECT_FALSE(error.empty());
    error.clear();
    EXPECT_FALSE(fill_data_folder(home.file("file") + "/dewlet", bundled.path(), &error));
    EXPECT_FALSE(error.empty());
}

TEST(DataFolder, ReadOnlyFolderIsReportedAndLeftEmpty) {
    if (::geteuid() == 0) GTEST_SKIP() << "root may write a read-only folder";
    Bundled bundled;
    TempDir home;
    const fs::path locked = home.path() / "locked";
    fs::create_directory(locked);
    fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
    std::string error;
    EXPECT_FALSE(fill_data_folder(locked.string(), bundled.path(), &error));
    EXPECT_NE(error.find("SOIL.SOL"), std::string::npos) << error;
    fs::permissions(locked, fs::perms::owner_all);
    EXPECT_TRUE(fs::is_empty(locked));
}

// Missing bundled data is not an error: the folder is made, and the program
// then names the file it cannot open.
TEST(DataFolder, NoBundledDataMakesAnEmptyFolder) {
    TempDir home;
    std::string error;
    ASSERT_TRUE(fill_data_folder(home.file("dewlet"), home.file("none"), &error)) << error;
    EXPECT_TRUE(fs::is_empty(home.file("dewlet")));
}

class ChooseDataFolder : public ::testing::Test {
  protected:
    TempDir scratch;
    fs::path previous = fs::current_path();
    MessageLog log;
    void TearDown() override { fs::current_path(previous); }
};

TEST_F(ChooseDataFolder, WorkingFolderWithBothFilesIsUsed) {
    const UserDataHome home(scratch.path() / "xdg");
    write_file(scratch.file("SOIL.SOL"), "s");
    write_file(scratch.file("WEATHER.WTH"), "w");
    fs::current_path(scratch.path());
    EXPECT_EQ(choose_data_folder(), scratch.path().string());
    EXPECT_FALSE(fs::exists(scratch.path() / "xdg"));
    EXPECT_EQ(log.texts(), std::vector<std::string>{});
}

// One of the two files is not enough: the user's folder is made from the
// data installed beside the program.
TEST_F(ChooseDataFolder, OtherwiseTheUsersFolderIsMadeAndFilled) {
    const UserDataHome home(scratch.path() / "xdg");
    const fs::path work = scratch.path() / "work";
    fs::create_directory(work);
    write_file((work / "WEATHER.WTH").string(), "w");
    fs::current_path(work);
    const fs::path expected = scratch.path() / "xdg" / "dewlet";
    EXPECT_EQ(choose_data_folder(), expected.string());
    EXPECT_EQ(read_file((expected / "SOIL.SOL").string()),
              read_file(std::string(DEWLET_DATA_DIR) + "/SOIL.SOL"));
    EXPECT_TRUE(fs::is_regular_file(expected / "SPRING.MGT"));
    EXPECT_EQ(log.texts(), std::vector<std::string>{});
}

// A folder named like a data file is not one.
TEST_F(ChooseDataFolder, AFolderNamedLikeADataFileIsNotOne) {
    const UserDataHome home(scratch.path() / "xdg");
    const fs::path work = scratch.path() / "work";
    fs::create_directories(work / "SOIL.SOL");
    write_file((work / "WEATHER.WTH").string(), "w");
    fs::current_path(work);
    EXPECT_EQ(choose_data_folder(), (scratch.path() / "xdg" / "dewlet").string());
    EXPECT_EQ(log.texts(), std::vector<std::string>{});
}

// A HOME in a link loop: the reason, and the working folder; no abort.
TEST_F(ChooseDataFolder, AHomeThatCannotBeExaminedIsReported) {
    fs::create_symlink("loop", scratch.file("loop"));
    const UserDataHome home(scratch.path() / "loop" / "xdg");
    fs::current_path(scratch.path());
    EXPECT_EQ(choose_data_folder(), scratch.path().string());
    EXPECT_EQ(log.texts(),
              std::vector<std::string>{format_text(
                  msg::CANNOT_MAKE_DATA_FOLDER,
                  (scratch.path() / "loop" / "xdg" / "dewlet").c_str(), std::strerror(ELOOP))});
}

TEST_F(ChooseDataFolder, UnmakeableFolderIsReportedAndTheWorkingFolderKept) {
    write_file(scratch.file("file"), "not a folder");
    const UserDataHome home(scratch.path() / "file");
    fs::current_path(scratch.path());
    EXPECT_EQ(choose_data_folder(), scratch.path().string());
    ASSERT_EQ(log.texts().size(), 1u);
    const std::string prefix = format_text(msg::CANNOT_MAKE_DATA_FOLDER,
                                           (scratch.path() / "file" / "dewlet").c_str(), "");
    EXPECT_EQ(log.texts()[0].rfind(prefix, 0), 0u) << log.texts()[0];
}

} // namespace
} // namespace season_test
