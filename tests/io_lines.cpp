/*
 * Checks how text files are opened and read in pieces, and two small helpers for line ends and
 * start-up paths. The reading tests write known bytes into a temporary folder, open them as a
 * TextFile, drain it with read_line or read_significant_line and compare the results with a table.
 * A TextFile carries its position and its failed state from call to call, so the order of reads
 * and rewinds matters.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "io/common.h"
#include "io/textfile.h"
#include "season/messages.h"
#include "season_support.h"

using season_test::MessageLog;
using season_test::TempDir;

namespace {

// Every piece read_line returns for a file holding `text`, until it says false.
std::vector<std::string> pieces_of(const std::string& text) {
    TempDir dir;
    season_test::write_file(dir.file("f"), text);
    TextFile file;
    std::string reason;
    EXPECT_TRUE(file.open(dir.file("f").c_str(), &reason)) << reason;
    std::vector<std::string> pieces;
    // Each call overwrites this buffer, so a piece is copied into the vector before the next read.
    // The copy ends at the first NUL.
    char buffer[LINE_BUFFER];
    while (read_line(&file, buffer)) pieces.push_back(buffer);
    return pieces;
}

// A piece holds at most 499 characters, line feed included, and CR LF counts as one. So 498 x and
// CR LF fit in one piece, while after 499 x the line feed comes alone in the next. The 1200 y
// split into 499, 499 and 202 with the line feed. A CR is dropped only directly before a line
// feed.
TEST(ReadLine, PiecesOfLines) {
    const std::string x498(498, 'x'), x499(499, 'x');
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::string> pieces;
    } cases[] = {
        {"empty file", "", {}},
        {"CR LF and LF ends", "abc\r\ndef\n", {"abc\n", "def\n"}},
        {"last line without an end", "abc\nlast", {"abc\n", "last"}},
        {"empty lines", "\r\n\n", {"\n", "\n"}},
        {"a lone CR is text", "a\rb\r\n", {"a\rb\n"}},
        {"CR at the very end", "a\r", {"a\r"}},
        {"long line in pieces of 499",
         std::string(1200, 'y') + "\r\n",
         {std::string(499, 'y'), std::string(499, 'y'), std::string(202, 'y') + "\n"}},
        {"CR LF at the limit is one character", x498 + "\r\nz\n", {x498 + "\n", "z\n"}},
        {"line feed beyond the limit", x499 + "\r\n", {x499, "\n"}},
        {"CR just at the limit", x499 + "\r" + "q\n", {x499, "\rq\n"}},
        // The file is read in blocks of 64 KiB.
        {"CR LF across two blocks", std::string(65535, '\n') + "\r\nz",
         [] {
             // The line feeds fill offsets 0 to 65534, so the CR is the last byte of the first
             // block and its line feed the first of the second. The pair still makes one line:
             // 65535 + 1 = 65536.
             std::vector<std::string> lines(65536, "\n");
             lines.push_back("z");
             return lines;
         }()},
        {"lone CR ending a block", std::string(65535, '\n') + "\rz",
         [] {
             // The CR again ends the block, but z follows in the next one, so the CR must be kept.
             std::vector<std::string> lines(65535, "\n");
             lines.push_back("\rz");
             return lines;
         }()},
    };
    for (const Case& c : cases) EXPECT_EQ(pieces_of(c.text), c.pieces) << c.what;
}

TEST(ReadLine, NoFileAndFilesThatAreNotText) {
    MessageLog log;
    char buffer[LINE_BUFFER];
    EXPECT_FALSE(read_line(nullptr, buffer));
    TextFile never_opened;
    EXPECT_FALSE(read_line(&never_opened, buffer));
    EXPECT_TRUE(log.all().empty());

    // A NUL byte anywhere in a block refuses the file at once, and it stays
    // refused: no later call reads on.
    TempDir dir;
    const std::string path = dir.file("f");
    // The first line takes 11 bytes, so NUL bytes begin inside the first block and not even that
    // good line is returned.
    season_test::write_file(path, "first line\n" + std::string(100000, '\0') + "more\n");
    TextFile file;
    std::string reason;
    ASSERT_TRUE(file.open(path.c_str(), &reason)) << reason;
    EXPECT_FALSE(read_line(&file, buffer));
    EXPECT_FALSE(read_line(&file, buffer));
    // A plain end of file gives LINE_END too, so a caller needs failed() to tell the two apart.
    EXPECT_EQ(read_significant_line(&file, buffer), LINE_END);
    EXPECT_TRUE(file.failed());
    EXPECT_FALSE(file.rewind());
    // Three reads and a rewind leave a single message: the refusal is reported once.
    EXPECT_EQ(log.texts(), std::vector<std::string>{
                               format_text(msg::READ_PROBLEM, path.c_str(), msg::NOT_TEXT)});
}

// A single NUL byte at either edge of a 64 KiB block, of the first block or a
// later one, refuses the file as well.
TEST(TextFile, ANulByteAtABlocksEdgeIsFound) {
    constexpr std::size_t block = 64 * 1024;
    TempDir dir;
    const std::string path = dir.file("f");
    // Offsets 0, 65535, 65536 and 131071: the first and last bytes of the first two blocks.
    for (const std::size_t at : {std::size_t{0}, block - 1, block, 2 * block - 1}) {
        SCOPED_TRACE(at);
        std::string text;
        while (text.size() < 3 * block) text += "a line of text\n";
        text[at] = '\0';
        season_test::write_file(path, text);
        MessageLog log;
        TextFile file;
        std::string reason;
        ASSERT_TRUE(file.open(path.c_str(), &reason)) << reason;
        char buffer[LINE_BUFFER];
        // Lines of a good block before the bad one may come first, so the loop reads on until
        // false.
        while (read_line(&file, buffer)) {
        }
        EXPECT_TRUE(file.failed());
        EXPECT_EQ(log.texts(), std::vector<std::string>{
                                   format_text(msg::READ_PROBLEM, path.c_str(), msg::NOT_TEXT)});
    }
}

TEST(TextFile, RefusesWhatIsNotARegularFile) {
    TempDir dir;
    // Opening a fifo for reading normally waits for a writer. None comes here, so an open that
    // waited would hang the test.
    ASSERT_EQ(::mkfifo(dir.file("fifo").c_str(), 0600), 0);
    season_test::write_file(dir.file("plain"), "x\n");
    const struct {
        std::string path;
        std::string reason;
    } cases[] = {
        {dir.path().string(), msg::IS_FOLDER},
        {dir.file("fifo"), msg::IS_FIFO},
        {"/dev/zero", msg::IS_DEVICE},
        {"/dev/urandom", msg::IS_DEVICE},
        {dir.file("missing"), std::strerror(ENOENT)},
    };
    for (const auto& c : cases) {
        TextFile file;
        std::string reason;
        EXPECT_FALSE(file.open(c.path.c_str(), &reason)) << c.path;
        EXPECT_EQ(reason, c.reason) << c.path;
        EXPECT_FALSE(file.is_open());
    }
    TextFile file;
    std::string reason;
    ASSERT_TRUE(file.open(dir.file("plain").c_str(), &reason));
    char buffer[LINE_BUFFER];
    ASSERT_TRUE(read_line(&file, buffer));
    // The file has one line, so the next read succeeds only if this went back to the start.
    ASSERT_TRUE(file.rewind());
    ASSERT_TRUE(read_line(&file, buffer));
    EXPECT_STREQ(buffer, "x\n");
}

struct Significant {
    int kind;
    std::string text;
    bool operator==(const Significant&) const = default;
};

// GoogleTest prints failed comparisons with this; PrintToString escapes line ends so that they can
// be seen.
std::ostream& operator<<(std::ostream& out, const Significant& s) {
    return out << s.kind << ":" << testing::PrintToString(s.text);
}

std::vector<Significant> significant_lines_of(const std::string& text) {
    TempDir dir;
    season_test::write_file(dir.file("f"), text);
    TextFile file;
    std::string reason;
    EXPECT_TRUE(file.open(dir.file("f").c_str(), &reason)) << reason;
    std::vector<Significant> lines;
    char buffer[LINE_BUFFER];
    int kind;
    while ((kind = read_significant_line(&file, buffer)) != LINE_END)
        lines.push_back({kind, buffer});
    return lines;
}

// The first character of a piece decides, so a space before ! or @ makes it data. In the last case
// ! and 498 c fill one skipped piece, and the rest, starting with *, counts as a section. The line
// feed left after 499 d is a blank line, and the rest after 499 e starts with !, so both are
// skipped.
TEST(ReadSignificantLine, PassesOverCommentsHeadersAndBlankLines) {
    struct Case {
        const char* what;
        std::string text;
        std::vector<Significant> lines;
    } cases[] = {
        {"only comments, headers and blanks", "! note\r\n@COLUMNS\r\n\r\n   \r\n\t\n \v\f\r\n", {}},
        {"kinds by the first character",
         "*SOIL\r\n data\r\n !not a comment\r\n\t@not a header\n*\n",
         {{LINE_SECTION, "*SOIL\n"},
          {LINE_DATA, " data\n"},
          {LINE_DATA, " !not a comment\n"},
          {LINE_DATA, "\t@not a header\n"},
          {LINE_SECTION, "*\n"}}},
        {"skipped lines between data", "1\n!c\n\n@h\n2", {{LINE_DATA, "1\n"}, {LINE_DATA, "2"}}},
        // The rest of a line longer than a piece is judged as a line of its own.
        {"continuations of long lines",
         std::string(1, '!') + std::string(498, 'c') + "*rest of a comment\n" +
             std::string(499, 'd') + "\n" + std::string(499, 'e') + "!tail\n",
         {{LINE_SECTION, "*rest of a comment\n"},
          {LINE_DATA, std::string(499, 'd')},
          {LINE_DATA, std::string(499, 'e')}}},
    };
    for (const Case& c : cases) EXPECT_EQ(significant_lines_of(c.text), c.lines) << c.what;
}

TEST(StripNewline, CutsAtTheFirstLineFeed) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {{"abc\n", "abc"}, {"a\nb\n", "a"}, {"\n", ""}, {"", ""}, {"no end", "no end"}};
    for (const auto& c : cases) {
        std::string text = c.in;
        EXPECT_STREQ(strip_newline(text.data()), c.out) << c.in;
    }
    EXPECT_EQ(strip_newline(nullptr), nullptr);
}

// A slash is added only where the folder lacks one, and an empty folder gives the bare name. The
// deep folder has 1 + 300 + 1 + 200 = 502 characters, its path 511.
TEST(StartupDir, JoinsTheFolderAndTheName) {
    const std::string deep =
        std::string(1, '/') + std::string(300, 'd') + "/" + std::string(200, 'e');
    const struct {
        std::string dir, path;
    } cases[] = {
        {"/srv/fields", "/srv/fields/SOIL.SOL"},
        {"/srv/fields/", "/srv/fields/SOIL.SOL"},
        {"/", "/SOIL.SOL"},
        {"", "SOIL.SOL"},
        {deep, deep + "/SOIL.SOL"}, // no length limit
    };
    for (const auto& c : cases) {
        set_startup_dir(c.dir.c_str());
        EXPECT_EQ(startup_path("SOIL.SOL"), c.path) << c.dir;
    }
    // The folder is kept between calls, so it is emptied here for later tests in the same process.
    set_startup_dir("");
}

} // namespace
