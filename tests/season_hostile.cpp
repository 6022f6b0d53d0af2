// Every reader against what is not a text file: FIFOs, devices, folders and a
// huge file of zeros. Each case runs in a child process under an alarm, so a
// reader that hangs fails its case instead of blocking the suite.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "season/messages.h"
#include "season/mgtfile.h"
#include "season/soilfile.h"
#include "season/weatherfile.h"
#include "season_support.h"

namespace fs = std::filesystem;
using season_test::MessageLog;
using season_test::OwnedSeason;
using season_test::StartupDir;
using season_test::TempDir;

namespace {

constexpr unsigned kGuardSeconds = 10;

// What stands at the path in place of a text file.
enum class Kind { FIFO, FIFO_WITH_WRITER, ZERO, URANDOM, FOLDER, ZEROS_FILE };

struct Input {
    const char* what;
    Kind kind;
    const char* reason; // why it is refused, as the message ends
};

const Input kInputs[] = {
    {"FIFO", Kind::FIFO, msg::IS_FIFO},
    {"FIFO held open by a writer", Kind::FIFO_WITH_WRITER, msg::IS_FIFO},
    {"/dev/zero", Kind::ZERO, msg::IS_DEVICE},
    {"/dev/urandom", Kind::URANDOM, msg::IS_DEVICE},
    {"folder", Kind::FOLDER, msg::IS_FOLDER},
    {"64 GiB of NUL bytes", Kind::ZEROS_FILE, msg::NOT_TEXT},
};

// Puts the input at the path; a FIFO's writer stays open as long as the test.
void make_input(Kind kind, const std::string& path, int* writer) {
    switch (kind) {
    case Kind::FIFO:
    case Kind::FIFO_WITH_WRITER:
        ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
        // Read and write: opens at once, and the FIFO then has a writer that
        // never writes, so a blocking read would wait for ever.
        if (kind == Kind::FIFO_WITH_WRITER) *writer = ::open(path.c_str(), O_RDWR);
        break;
    case Kind::ZERO:
        fs::create_symlink("/dev/zero", path);
        break;
    case Kind::URANDOM:
        fs::create_symlink("/dev/urandom", path);
        break;
    case Kind::FOLDER:
        fs::create_directory(path);
        break;
    case Kind::ZEROS_FILE: {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT, 0600);
        ASSERT_GE(fd, 0);
        // Sparse: the file system keeps no blocks for it.
        ASSERT_EQ(::ftruncate(fd, off_t{1} << 36), 0);
        ::close(fd);
        break;
    }
    }
}

// A reader, the file it reads (in the folder) and its message for a refused
// open, given the path and the reason.
struct Reader {
    const char* what;
    const char* file;
    std::function<int(const std::string& folder)> read;
    const char* open_message;
};

const Reader kReaders[] = {
    {"season file", "FIELD.MGT",
     [](const std::string& folder) {
         OwnedSeason season;
         return read_management_file(&season.record, (folder + "/FIELD.MGT").c_str());
     },
     msg::CANNOT_OPEN_FILE},
    {"soil list", "SOIL.SOL",
     [](const std::string&) {
         std::vector<SoilListEntry> soils;
         return list_soils(&soils);
     },
     msg::CANNOT_OPEN_SOIL_FILE},
    {"soil load", "SOIL.SOL",
     [](const std::string&) {
         SoilProfile soil{};
         set_default_soil(&soil);
         const int ok = read_soil_data(&soil);
         set_default_soil(&soil);
         return ok;
     },
     msg::CANNOT_OPEN_SOIL_FILE},
    {"weather list", "WEATHER.WTH",
     [](const std::string&) {
         std::vector<std::string> names;
         return list_weather_sites(8, &names);
     },
     msg::CANNOT_OPEN_WEATHER_FILE},
    {"weather load", "WEATHER.WTH",
     [](const std::string&) {
         OwnedSeason season;
         return read_weather_data(season.record.daily, "Cedar Hollow");
     },
     msg::CANNOT_OPEN_WEATHER_FILE},
};

// In the child: the reader fails with exactly the one message expected.
[[noreturn]] void read_and_check(const Reader& reader, const std::string& folder,
                                 const std::string& expected) {
    ::alarm(kGuardSeconds);
    MessageLog log;
    const int result = reader.read(folder);
    const std::vector<std::string> texts = log.texts();
    if (result == 0 && texts == std::vector<std::string>{expected}) std::exit(0);
    std::fprintf(stderr, "result %d, messages:\n", result);
    for (const std::string& text : texts) std::fprintf(stderr, "  %s\n", text.c_str());
    std::exit(1);
}

TEST(HostileInputDeathTest, EveryReaderRefusesWhatIsNotATextFile) {
    for (const Reader& reader : kReaders) {
        for (const Input& input : kInputs) {
            SCOPED_TRACE(std::string(reader.what) + " from a " + input.what);
            TempDir dir;
            StartupDir startup(dir.path().string());
            const std::string path = dir.file(reader.file);
            int writer = -1;
            make_input(input.kind, path, &writer);
            // The open refuses what is not a regular file; reading refuses zeros.
            const std::string expected =
                input.kind == Kind::ZEROS_FILE
                    ? format_text(msg::READ_PROBLEM, path.c_str(), input.reason)
                    : format_text(reader.open_message, path.c_str(), input.reason);
            EXPECT_EXIT(read_and_check(reader, dir.path().string(), expected),
                        testing::ExitedWithCode(0), "");
            if (writer >= 0) ::close(writer);
        }
    }
}

} // namespace
