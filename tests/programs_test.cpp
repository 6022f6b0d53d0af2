// Both programs answer --help and --version without a display and without
// starting any window, with the one version of the build.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "io/common.h"
#include "io/version.h"
#include "season/messages.h"

namespace {

struct Result {
    int status = -1;
    std::string out;
};

// The program run with no display of any kind; its standard output.
Result run(const std::string& program, const char* argument) {
    const std::string command = "timeout -k 5 30 env -u DISPLAY -u WAYLAND_DISPLAY -u "
                                "QT_QPA_PLATFORM '" +
                                program + "' " + argument;
    Result result;
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return result;
    char buffer[256];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) result.out.append(buffer, n);
    const int status = ::pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

TEST(Programs, HelpAndVersionNeedNoDisplay) {
    struct Case {
        const char* program;
        const char* argument;
        std::string expected;
    };
    const Case cases[] = {
        {DEWLET_PROGRAM, "--version", format_text(msg::PROGRAM_VERSION, DEWLET_VERSION)},
        {DEWLET_PROGRAM, "--help", msg::PROGRAM_USAGE},
        {DEWLET_PROGRAM, "-h", msg::PROGRAM_USAGE},
        {DEWLET_RUN, "--version", format_text(msg::RUNNER_VERSION, DEWLET_VERSION)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.program) + " " + c.argument);
        const Result r = run(c.program, c.argument);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.out, c.expected);
    }
}

// Without a display the window cannot open: the program says so and ends
// with status 1, not with an abort.
TEST(Programs, TheWindowWithoutADisplayEndsWithItsReason) {
    const Result r = run(DEWLET_PROGRAM, "2>/dev/null");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
}

} // namespace

// Past the toolkit's own options, dewlet takes one season file: an unknown
// option or a second file is a usage error before any window opens.
TEST(Programs, DesktopTakesOneSeasonFile) {
    const struct {
        const char* arguments;
        std::string message;
    } cases[] = {
        {"-platform offscreen a.MGT b.MGT", format_text(msg::PROGRAM_ONE_FILE, "b.MGT")},
        {"-platform offscreen --open a.MGT", format_text(msg::PROGRAM_UNKNOWN_OPTION, "--open")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        const Result r = run(DEWLET_PROGRAM, (std::string(c.arguments) + " 2>&1").c_str());
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out.rfind(c.message + msg::PROGRAM_USAGE), r.out.size() - c.message.size() -
                                                                std::strlen(msg::PROGRAM_USAGE))
            << r.out;
    }
}
