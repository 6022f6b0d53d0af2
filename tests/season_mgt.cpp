/*
 * Checks reading and writing of season management files through real files in a temporary folder.
 * Most reading tests edit one valid sample text, read it into a live record, and check the values,
 * the returned fault and the logged messages. The round trip goes the other way: seeded random
 * seasons are written, read into a second record filled with junk, and compared up to the rounding
 * of each column. The saving tests start from one filled season and look at what is left on disk,
 * including permissions, links and leftover names, and at the order of system calls, which a
 * recording table captures while it is installed.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "io/safesave.h"
#include "season/calendar.h"
#include "season/messages.h"
#include "season/mgtfile.h"
#include "season/soilfile.h"
#include "season/weatherfile.h"
#include "season_support.h"

namespace fs = std::filesystem;
using season_test::kTolerance;
using season_test::MessageLog;
using season_test::OwnedSeason;
using season_test::read_file;
using season_test::StartupDir;
using season_test::TempDir;
using season_test::write_file;

namespace {

const std::string kData = DEWLET_DATA_DIR;

// A small season as the writer lays it out, with LF line ends.
const std::string kSeason = R"(*GENERAL

@PDATE IRDEP TRGGR ROWSP   PLD PLDEP BSTMP  PHYL   NAO   COK     B   RUE  RPF1  RPF2   RLC  RDF1  RDF2 PNDMX
 26130 100.80  0.50 43.00  4.30  5.04  8.00 40.60  4.00  0.09  6.80  3.00  0.20  0.10  0.35  0.10  0.20  1.00

*WEATHER
Cedar Hollow
@DOY  TMIN  TMAX  RAIN   IRR COVER SOLRD
 131    48    66  0.00  0.00     P -99.00
 130    47    67  0.25  1.00     C -99.00
 162    57    84  0.00  0.00     I 26.40

*SOIL
@IDEN...... DESC.................
 IB00000005 Medium loam
@NLAYR  SALB   SWF
     2  0.13  0.90
@  SLB  SLLL  SDUL  SSAT RWUCN  SSKS  SBDM  SWCX
     5 0.120 0.280 0.450 0.250 26.40 1.350  8.80
    15 0.100 0.300 0.450 0.200 20.00 1.400  1.23
)";

// Changes the first match only, so `from` needs enough surrounding text to single out its place: "
// 131    48" hits the day line, where "48" alone would depend on what stands earlier. If nothing
// matches, the test is marked failed but goes on with the unchanged text, so a stale pattern
// cannot pass unnoticed.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    if (at == std::string::npos)
        ADD_FAILURE() << "no " << from;
    else
        text.replace(at, from.size(), to);
    return text;
}

// Expects text with bare LF ends. A line that already ends in CR LF would come out with two CRs.
std::string with_crlf(const std::string& text) {
    std::string out;
    for (char c : text) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return out;
}

// Values a main window keeps that the reader must never touch.
void mark_window_fields(SeasonRecord* season) {
    // Static, so that repeated calls hand out the same addresses. The check below relies on this:
    // it marks a fresh record and compares pointers with the one under test.
    static int window, instance;
    static char name[] = "/home/user/field.MGT";
    season->main_window = &window;
    season->instance = &instance;
    season->file_name = name;
    season->changed = 1;
    season->season_open = 1;
}

void expect_window_fields_kept(const SeasonRecord& season) {
    SeasonRecord marks{};
    mark_window_fields(&marks);
    EXPECT_EQ(season.main_window, marks.main_window);
    EXPECT_EQ(season.instance, marks.instance);
    // Compares the pointer, not the characters, so a reader that stored its own copy of the same
    // name would fail here too.
    EXPECT_EQ(season.file_name, marks.file_name);
    EXPECT_EQ(season.changed, 1);
    EXPECT_EQ(season.season_open, 1);
}

// googletest builds a new fixture for each test, so a test starts with an empty folder, a fresh
// record and an empty log. Within one test the record carries over from one read to the next.
struct ManagementFile : testing::Test {
    StartupDir startup{kData};
    TempDir dir;
    OwnedSeason season;
    // A reference into `season`, so it has to be declared after it: members are initialised in
    // declaration order.
    SeasonRecord& record = season.record;
    MessageLog log;

    // Writes the text to one fixed name, replacing what the previous call left there, and reads it
    // into the shared record without a report. The text goes out as given; callers that want CR LF
    // ends convert it first.
    int read_text(const std::string& text) {
        write_file(dir.file("season.MGT"), text);
        return read_management_file(&record, dir.file("season.MGT").c_str());
    }
};

// A day line gives what sscanf reads from it with the day format, whether
// the reader takes it on its quick way (plain numbers) or not: the same
// values to the bit, or the same refusal.
TEST_F(ManagementFile, DayLinesGiveWhatTheDayFormatReads) {
    // Chosen around the edges of scanf's number rules. 0x30 is hexadecimal 48 and is accepted,
    // 0131 stays decimal 131 under %d, 1e-50 underflows to a finite value and passes, while 1e40
    // overflows a float to infinity and is refused. In "131." the point is left over for the next
    // field, which then fails.
    const char* const lines[] = {
        " 131 48 66 0.00 0.00 P -99.00",
        "\t131\t48\t66\t0\t0\tP\t-99",
        " 131 48.5e0 66 .25 1. P 26.4",
        " 131 0x30 66 0 0 P -99",
        " +131 -4.75 66 0 0 P-99",
        " 131 48 66 0 0 PX -99",
        " 131 48 66 1e 0 P -99",
        " 131 48 66 0 0 P -99 and more",
        " 131 1e40 66 0 0 P -99",
        " 131 1e-50 66 0 0 P -99",
        " 131 48 66 0 0 P",
        " 131 48 66 0 0",
        " 99999999999 48 66 0 0 P -99",
        " 131 nan 66 0 0 P -99",
        " 131 48,5 66 0 0 P -99",
        " 131. 48 66 0 0 P -99",
        " 0131 048 66 0 0 P -9.9e1",
    };
    for (const char* day : lines) {
        SCOPED_TRACE(day);
        int d = 0;
        float v[5] = {};
        char cover = 0;
        // The expected answer is computed here by sscanf itself rather than listed by hand. The
        // blanks before %c matter, because %c does not skip white space on its own. Seven
        // conversions are not enough: the values must also be finite, which is what turns nan and
        // 1e40 into refusals.
        const bool readable =
            std::sscanf(day, "%d%f%f%f%f     %c%f", &d, &v[0], &v[1], &v[2], &v[3], &cover, &v[4]) ==
                7 &&
            d == 131 && std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]) &&
            std::isfinite(v[3]) && std::isfinite(v[4]);
        // Only the first day line is swapped, so the rest of the file stays valid and the result
        // depends on this line alone.
        const int ok = read_text(replaced(kSeason, " 131    48    66  0.00  0.00     P -99.00", day));
        ASSERT_EQ(ok, readable ? 1 : 0);
        // A refused line has no values to compare, since sscanf may have filled only some of them.
        if (!readable) continue;
        const DailyBlock& b = *record.daily;
        const float got[] = {b.TMIN[131], b.TMAX[131], b.RAIN[131], b.IRR[131], b.SOLRD[131]};
        // Compares bytes because == would treat 0.0 and -0.0 as equal and would let a different
        // bit pattern through.
        for (int k = 0; k < 5; ++k) EXPECT_EQ(std::memcmp(&got[k], &v[k], sizeof(float)), 0) << k;
        EXPECT_EQ(b.COVER[131], cover);
    }
}

TEST_F(ManagementFile, ReadsEveryValueIntoTheRecord) {
    // Four bytes of 0x41 make a float of about 12.08, a believable temperature, and a cover code
    // of 'A'. Any slot the reader fails to reset therefore shows up as a day with data in the
    // checks below.
    std::memset(record.daily, 0x41, sizeof *record.daily); // whatever the block held before
    mark_window_fields(&record);
    ASSERT_EQ(read_text(with_crlf(kSeason)), 1);
    EXPECT_TRUE(log.all().empty());
    expect_window_fields_kept(record);

    EXPECT_EQ(record.PDATE, 26130);
    EXPECT_EQ(record.PYEAR, 26);
    // Months count from 0. Day 130 of 2026 is 10 May, since January to April take 120 days, so May
    // is stored as 4.
    EXPECT_EQ(record.PMONTH, 4); // 10 May
    EXPECT_EQ(record.PDAY, 10);
    // Listed in the column order of the file, so the index printed on a failure is the column
    // after the planting date, counted from 0.
    const float general[] = {record.IRDEP, record.TRGGR, record.ROWSP, record.PLD, record.PLDEP,
                             record.BSTMP, record.PHYL,  record.NAO,   record.COK, record.B,
                             record.RUE,   record.RPF1,  record.RPF2,  record.RLC, record.RDF1,
                             record.RDF2,  record.PNDMX};
    const float expected[] = {100.8f, 0.5f, 43.0f, 4.3f, 5.04f, 8.0f, 40.6f, 4.0f, 0.09f,
                              6.8f,   3.0f, 0.2f,  0.1f, 0.35f, 0.1f, 0.2f,  1.0f};
    for (int i = 0; i < 17; ++i) EXPECT_EQ(general[i], expected[i]) << i;

    const DailyBlock& daily = *record.daily;
    // The season file holds only the site's name. Latitude, normal temperatures and clear-day
    // radiation have to come from the weather file while the season is being read.
    EXPECT_STREQ(daily.SITE, "Cedar Hollow");
    EXPECT_EQ(daily.LATITUDE, 40.0f); // reloaded from the weather file
    EXPECT_GT(daily.NTMAX[200], daily.NTMAX[17]);
    EXPECT_GT(daily.CLRAD[172], 0.0f);
    // In ascending order here, whereas the sample gives day 131 before day 130, so a reader that
    // stored lines by position instead of by day number would fail.
    const struct {
        int day;
        float tmin, tmax, rain, irr, solrd;
        char cover;
    } days[] = {{130, 47, 67, 0.25f, 1.0f, -99, 'C'},
                {131, 48, 66, 0, 0, -99, 'P'},
                {162, 57, 84, 0, 0, 26.4f, 'I'}};
    for (const auto& d : days) {
        EXPECT_EQ(daily.TMIN[d.day], d.tmin);
        EXPECT_EQ(daily.TMAX[d.day], d.tmax);
        EXPECT_EQ(daily.RAIN[d.day], d.rain);
        EXPECT_EQ(daily.IRR[d.day], d.irr);
        EXPECT_EQ(daily.SOLRD[d.day], d.solrd);
        EXPECT_EQ(daily.COVER[d.day], d.cover);
    }
    // A day counts as given when its TMAX is above MISSING. Counting over the whole block catches
    // a stray day as well as a lost one.
    int observed = 0;
    // Runs from slot 0, which belongs to no day but has to be reset like the others.
    for (int d = 0; d < DAY_SLOTS; ++d) {
        observed += daily.TMAX[d] > MISSING;
        ASSERT_EQ(daily.WTMAX[d], MISSING); // working copies only reset
        ASSERT_EQ(daily.WCOVER[d], 'U');
        if (d != 130 && d != 131 && d != 162) {
            ASSERT_EQ(daily.COVER[d], 'U');
        }
    }
    EXPECT_EQ(observed, 3);

    const SoilProfile& soil = record.soil;
    EXPECT_STREQ(soil.IDEN, "IB00000005");
    EXPECT_STREQ(soil.DESC, "Medium loam");
    // Stops the test if the count is wrong, because the layer arrays are indexed next.
    ASSERT_EQ(soil.NLAYR, 2);
    EXPECT_EQ(soil.SALB, 0.13f);
    EXPECT_EQ(soil.SWF, 0.9f);
    // Layers are numbered from 1 in these arrays, so index 2 is the second and last layer of the
    // sample.
    EXPECT_EQ(soil.SLB[2], 15.0f);
    EXPECT_EQ(soil.SLLL[2], 0.1f);
    EXPECT_EQ(soil.SDUL[2], 0.3f);
    EXPECT_EQ(soil.SSAT[2], 0.45f);
    EXPECT_EQ(soil.RWUCN[2], 0.2f);
    EXPECT_EQ(soil.SSKS[2], 20.0f);
    EXPECT_EQ(soil.SBDM[2], 1.4f);
    EXPECT_NEAR(soil.SWCX[1], 6.6f, kTolerance); // 0.25 x SSKS, whatever the file says
    EXPECT_NEAR(soil.SWCX[2], 5.0f, kTolerance);
    // Starting water is derived as SLLL + (SDUL - SLLL) x SWF. Layer 1 gives 0.12 + 0.16 x 0.9 =
    // 0.264 and layer 2 gives 0.10 + 0.20 x 0.9 = 0.28.
    EXPECT_NEAR(soil.InitSW[1], 0.264f, kTolerance);
    EXPECT_NEAR(soil.InitSW[2], 0.28f, kTolerance);
}

TEST_F(ManagementFile, AcceptedVariations) {
    // Puts the extra text after every line end, which places it between all the lines of the file,
    // including inside the day list and the layer list.
    auto every_line_followed_by = [](const std::string& text, const std::string& extra) {
        std::string out;
        for (char c : text) out += c == '\n' ? "\n" + extra : std::string(1, c);
        return out;
    };
    // Each text has to be accepted without a message. The two cases of 31 December rest on the
    // leap rule for two-digit years, where both 24 and 00 are leap years and so have a day 366.
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"LF line ends", kSeason},
        {"comments, headers and blank lines everywhere",
         every_line_followed_by(with_crlf(kSeason), "! note\r\n@HEADER\r\n \t\r\n\r\n")},
        {"any section names",
         replaced(replaced(replaced(kSeason, "*GENERAL", "*G"), "*WEATHER", "*WTH X"), "*SOIL",
                  "*")},
        {"further text after the general values", replaced(kSeason, "  1.00\n", "  1.00 more\n")},
        {"a soil without a description", replaced(kSeason, " Medium loam", "")},
        {"no layers", replaced(kSeason, "     2  0.13", "     0  0.13")},
        {"whatever follows the last layer", kSeason + "*EXTRA\nnot read\n"},
        {"day 366 of a leap year",
         replaced(replaced(kSeason, " 26130", " 24130"), " 162 ", " 366 ")},
        {"planted on 31 December of a leap year", replaced(kSeason, " 26130", " 24366")},
        {"planted on 31 December of a year 00", replaced(kSeason, " 26130", "  0366")},
        {"cover code without blanks before it",
         replaced(kSeason, " 0.00     P -99.00", " 0.00P -99.00")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(read_text(c.text), 1) << c.what;
        EXPECT_TRUE(log.all().empty()) << c.what;
        log.clear();
    }
}

TEST_F(ManagementFile, LaterDayLinesWinAndDay366IsRead) {
    // Day 130 now appears twice, first with a high of 67 and later with 70, and the second line
    // also comes after day 366. The last line for a day wins and the days need no order.
    const std::string text = replaced(replaced(kSeason, " 26130", " 24130"),
                                      " 162    57    84  0.00  0.00     I 26.40\n",
                                      " 366    30    41  0.10  0.00     V -99.00\n"
                                      " 130    50    70  0.00  0.50     S -99.00\n");
    ASSERT_EQ(read_text(text), 1);
    EXPECT_EQ(record.daily->TMAX[130], 70.0f);
    EXPECT_EQ(record.daily->IRR[130], 0.5f);
    EXPECT_EQ(record.daily->COVER[130], 'S');
    EXPECT_EQ(record.daily->TMAX[366], 41.0f);
    // Shows that the soil section is still found after the altered day lines.
    EXPECT_EQ(record.soil.NLAYR, 2);
}

TEST_F(ManagementFile, RefusedFiles) {
    // Cuts just before the blank line's end, so the text stops after a complete day line and the
    // reader meets the end of the file while it looks for more days or a section.
    const std::string no_soil = kSeason.substr(0, kSeason.find("\n*SOIL"));
    // `messages` is what reaches the message log during the read, while `fault` is the reason
    // handed back in the report; only the unknown site produces both. A quoted line is cut to 40
    // characters plus dots: the day line ending in -99.00 is 41 long and loses its last 0, while
    // the one ending in 26.40 is exactly 40 and stays whole. The planting date 4294993426 is 2^32
    // + 26130, so a reader that dropped the high bits would take it for a valid date.
    const struct {
        const char* what;
        std::string text;
        std::vector<std::string> messages;
        std::string fault; // why, as the reader gives it
    } cases[] = {
        {"empty file", "", {}, format_text(msg::MGT_ENDS_BEFORE, msg::MGT_GENERAL_SECTION)},
        {"no general section line",
         replaced(kSeason, "*GENERAL\n", ""),
         {},
         format_text(msg::MGT_DATA_INSTEAD, " 26130 100.80  0.50 43.00  4.30  5.04  8...",
                     msg::MGT_GENERAL_SECTION)},
        {"17 general values",
         replaced(kSeason, "  0.20  1.00\n", "  0.20\n"),
         {},
         format_text(msg::MGT_GENERAL_COUNT, 17)},
        {"a general value that is not a number",
         replaced(kSeason, " 43.00 ", " x "),
         {},
         format_text(msg::MGT_GENERAL_COUNT, 3)},
        {"planting day past the end of the year",
         replaced(kSeason, " 26130", " 26366"),
         {},
         format_text(msg::MGT_PLANTING_DATE, 26366L)},
        {"planting day 366 of the year after a leap year",
         replaced(kSeason, " 26130", " 25366"),
         {},
         format_text(msg::MGT_PLANTING_DATE, 25366L)},
        {"planting day 367 of a leap year",
         replaced(kSeason, " 26130", " 24367"),
         {},
         format_text(msg::MGT_PLANTING_DATE, 24367L)},
        {"planting day 0",
         replaced(kSeason, " 26130", " 26000"),
         {},
         format_text(msg::MGT_PLANTING_DATE, 26000L)},
        {"negative planting date",
         replaced(kSeason, " 26130", " -26130"),
         {},
         format_text(msg::MGT_PLANTING_DATE, -26130L)},
        {"planting year beyond two digits",
         replaced(kSeason, " 26130", " 126130"),
         {},
         format_text(msg::MGT_PLANTING_DATE, 126130L)},
        {"planting date beyond 32 bits",
         replaced(kSeason, " 26130", " 4294993426"),
         {},
         format_text(msg::MGT_PLANTING_DATE, 4294993426L)},
        {"weather section missing",
         replaced(kSeason, "*WEATHER\nCedar Hollow\n", ""),
         {},
         format_text(msg::MGT_DATA_INSTEAD, " 131    48    66  0.00  0.00     P -99.0...",
                     msg::MGT_WEATHER_SECTION)},
        {"site not in the weather file",
         replaced(kSeason, "Cedar Hollow", "Nowhere Farm"),
         {format_text(msg::CANNOT_FIND_SITE, "Nowhere Farm")},
         format_text(msg::MGT_SITE_NOT_LOADED, "Nowhere Farm")},
        {"day lines but no soil section",
         no_soil,
         {},
         format_text(msg::MGT_ENDS_BEFORE, msg::MGT_SOIL_SECTION)},
        {"a day line with six values",
         replaced(kSeason, "     P -99.00", "     P"),
         {},
         format_text(msg::MGT_BAD_DAY_LINE, " 131    48    66  0.00  0.00     P")},
        {"a day line without a day",
         replaced(kSeason, " 131    48", " abc    48"),
         {},
         format_text(msg::MGT_BAD_DAY_LINE, " abc    48    66  0.00  0.00     P -99.0...")},
        {"day 0",
         replaced(kSeason, " 131    48", "   0    48"),
         {},
         format_text(msg::MGT_DAY_OUTSIDE, "   0    48    66  0.00  0.00     P -99.0...", 0)},
        {"day 367",
         replaced(kSeason, " 131    48", " 367    48"),
         {},
         format_text(msg::MGT_DAY_OUTSIDE, " 367    48    66  0.00  0.00     P -99.0...", 367)},
        {"a negative day",
         replaced(kSeason, " 131    48", "  -1    48"),
         {},
         format_text(msg::MGT_DAY_OUTSIDE, "  -1    48    66  0.00  0.00     P -99.0...", -1)},
        {"no identity line",
         replaced(kSeason, " IB00000005 Medium loam\n", ""),
         {},
         "the file ends before layer line 2 (NLAYR is 5)"},
        {"negative layer count",
         replaced(kSeason, "     2  0.13", "    -1  0.13"),
         {},
         format_text(msg::MGT_NEGATIVE_LAYERS, -1)},
        {"more layers than the model takes",
         replaced(kSeason, "     2  0.13", "    21  0.13"),
         {},
         format_text(msg::MGT_TOO_MANY_LAYERS, 21, MAX_SOIL_LAYERS)},
        {"fewer layer lines than the count",
         replaced(kSeason, "     2  0.13", "     3  0.13"),
         {},
         "the file ends before layer line 3 (NLAYR is 3)"},
        {"a layer line with seven values",
         replaced(kSeason, " 1.400  1.23", " 1.400"),
         {},
         format_text(msg::MGT_BAD_LAYER_LINE, 2, "    15 0.100 0.300 0.450 0.200 20.00 1.4...")},
        // scanf would read it as "0." and "-25", shifting the layer's fields.
        {"two numbers run together on a layer line",
         replaced(kSeason, " 0.280", " 0.-25"),
         {},
         format_text(msg::MGT_BAD_LAYER_LINE, 1, "     5 0.120 0.-25 0.450 0.250 26.40 1.3...")},
        {"two numbers run together on the profile line",
         replaced(kSeason, "  0.13  0.90", "  0.13-0.90"),
         {},
         format_text(msg::MGT_BAD_PROFILE_LINE, "     2  0.13-0.90")},
        {"a section line in place of a layer",
         replaced(kSeason, "    15 0.100", "*SOIL\n    15 0.100"),
         {},
         "the section line \"*SOIL\" stands where layer line 2 (NLAYR is 2) should be"},
        // Numbers that read but are not finite, in each section.
        {"trigger nan",
         replaced(kSeason, "100.80  0.50", "100.80   nan"),
         {},
         msg::MGT_GENERAL_NOT_NUMBER},
        {"irrigation depth inf",
         replaced(kSeason, " 100.80 ", " inf "),
         {},
         msg::MGT_GENERAL_NOT_NUMBER},
        {"last general value -infinity",
         replaced(kSeason, "  0.20  1.00\n", "  0.20 -infinity\n"),
         {},
         msg::MGT_GENERAL_NOT_NUMBER},
        {"day rain NAN",
         replaced(kSeason, " 0.25  1.00     C", "  NAN  1.00     C"),
         {},
         format_text(msg::MGT_DAY_NOT_NUMBER, " 130    47    67   NAN  1.00     C -99.0...")},
        {"day solar radiation inf",
         replaced(kSeason, "     I 26.40", "     I   inf"),
         {},
         format_text(msg::MGT_DAY_NOT_NUMBER, " 162    57    84  0.00  0.00     I   inf")},
        {"day temperature -inf",
         replaced(kSeason, " 162    57    84", " 162    57  -inf"),
         {},
         format_text(msg::MGT_DAY_NOT_NUMBER, " 162    57  -inf  0.00  0.00     I 26.40")},
        {"albedo nan",
         replaced(kSeason, "     2  0.13", "     2   nan"),
         {},
         msg::MGT_PROFILE_NOT_NUMBER},
        {"soil water factor inf",
         replaced(kSeason, "  0.13  0.90", "  0.13   inf"),
         {},
         msg::MGT_PROFILE_NOT_NUMBER},
        {"layer depth inf",
         replaced(kSeason, "    15 0.100", "   inf 0.100"),
         {},
         format_text(msg::MGT_LAYER_NOT_NUMBER, 2)},
        {"last layer value nan",
         replaced(kSeason, " 1.400  1.23", " 1.400   nan"),
         {},
         format_text(msg::MGT_LAYER_NOT_NUMBER, 2)},
        {"layer value beyond float",
         replaced(kSeason, " 26.40 1.350", " 1e999 1.350"),
         {},
         format_text(msg::MGT_LAYER_NOT_NUMBER, 1)},
    };
    // With the identity line removed, the fault comes out two lines later. The profile line is
    // taken as the identity, the first layer line as the profile with NLAYR 5, and the 15 cm line
    // as layer 1, so the file ends where layer 2 is due.
    for (const auto& c : cases) {
        // Marked again for each case, so a field overwritten in one case is not blamed on the
        // next.
        mark_window_fields(&record);
        write_file(dir.file("season.MGT"), with_crlf(c.text));
        // A new report per case keeps an earlier fault from standing in for one that was not set.
        MgtRead report;
        EXPECT_EQ(read_management_file(&record, dir.file("season.MGT").c_str(), &report), 0)
            << c.what;
        // Compared even though the return value is already 0: a file refused for the wrong reason
        // would otherwise pass.
        EXPECT_EQ(report.fault, c.fault) << c.what;
        EXPECT_EQ(log.texts(), c.messages) << c.what;
        expect_window_fields_kept(record);
        // What was reached stays consistent: never more layers than arrays.
        EXPECT_TRUE(record.soil.NLAYR <= 0 || record.soil.SLB != nullptr) << c.what;
        EXPECT_LE(record.soil.NLAYR, MAX_SOIL_LAYERS) << c.what;
        // The log gathers messages across reads, so without this the next case would see the text
        // of this one.
        log.clear();
    }
    // A file that cannot be opened is reported through the message log with the system's reason,
    // and the call works without a report.
    const std::string missing = dir.file("missing.MGT");
    EXPECT_EQ(read_management_file(&record, missing.c_str()), 0);
    EXPECT_EQ(log.texts(), std::vector<std::string>{format_text(
                               msg::CANNOT_OPEN_FILE, missing.c_str(), std::strerror(ENOENT))});
}

// Layer lines beyond NLAYR are not read, as the format says, but the file and
// how many lines it holds are told once; a failed read names the reason.
TEST_F(ManagementFile, LayerLinesBeyondTheCountAreToldOf) {
    const std::string extra = "    60 0.150 0.320 0.460 0.150 10.00 1.450  2.50\n";
    // Counting stops at the first line that is neither a layer, a comment nor blank. In the cases
    // with *NOTES or " note", a further well-formed layer line follows, yet only the one before
    // the break counts.
    const struct {
        const char* what;
        std::string text;
        int extra;
    } cases[] = {
        {"as many as NLAYR", kSeason, 0},
        {"two more", kSeason + extra + extra, 2},
        {"one more, then a section of our own", kSeason + extra + "*NOTES\n" + extra, 1},
        {"one more, then a line that is no layer", kSeason + extra + " note\n" + extra, 1},
        {"comments between them", kSeason + "! deeper\n" + extra + "\n" + extra, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = dir.file("season.MGT");
        write_file(path, with_crlf(c.text));
        MgtRead report;
        // The plain reader only returns the count in the report and stays silent. Telling the user
        // is left to read_season_file, which is called on the same file below.
        ASSERT_EQ(read_management_file(&record, path.c_str(), &report), 1);
        EXPECT_EQ(report.fault, "");
        EXPECT_EQ(report.extra_layer_lines, c.extra);
        EXPECT_EQ(record.soil.NLAYR, 2);
        EXPECT_FLOAT_EQ(record.soil.SLB[2], 15.0f);
        EXPECT_TRUE(log.texts().empty());

        ASSERT_EQ(read_season_file(&record, path.c_str()), 1);
        // The message gives the number of layer lines the file holds, not just the surplus: with
        // two extra lines it says 4, against an NLAYR of 2. Without a surplus nothing may be
        // shown.
        const std::vector<std::string> told =
            c.extra ? std::vector<std::string>{format_text(msg::EXTRA_LAYER_LINES, path.c_str(),
                                                           2 + c.extra, 2, 2)}
                    : std::vector<std::string>{};
        EXPECT_EQ(log.texts(), told);
        log.clear();
    }
    const std::string path = dir.file("season.MGT");
    // For a refused file, read_season_file puts the reader's fault into its own message. The
    // expected text is spelled out here, so a change of wording or of the layer limit shows up.
    write_file(path, replaced(kSeason, "     2  0.13", "    25  0.13"));
    EXPECT_EQ(read_season_file(&record, path.c_str()), 0);
    EXPECT_EQ(log.texts(), std::vector<std::string>{format_text(
                               msg::INVALID_FORMAT, path.c_str(),
                               "NLAYR is 25, more than the 20 soil layers a season holds")});
}

TEST_F(ManagementFile, IdentityLineIsTheIdentifierAndTheRestOfTheLine) {
    // The identifier ends at the first blank or after ten characters, whichever comes first, so
    // "IB000000051 loam" leaves "1 loam" as the description. Blanks around the description go,
    // those inside it stay.
    const struct {
        std::string line, iden, desc;
    } cases[] = {
        {" IB00000005 Medium loam", "IB00000005", "Medium loam"},
        {" IB00000005 Medium", "IB00000005", "Medium"},
        {"IB00000005\tsilty\tclay", "IB00000005", "silty\tclay"},
        {" IB000000051 loam", "IB00000005", "1 loam"}, // an identifier takes ten characters at most
        {" SHORT", "SHORT", ""},
        {" SHORT   \t\r", "SHORT", ""},
        {" IB00000005   Sandy  clay loam  \t\r", "IB00000005", "Sandy  clay loam"},
        {" IB00000005 " + std::string(60, 'd'), "IB00000005", std::string(50, 'd')},
        // Cut to fifty characters, the cut's own trailing blank dropped too.
        {" IB00000005 " + std::string(49, 'd') + " more", "IB00000005", std::string(49, 'd')},
    };
    // The file is written with bare LF ends, so the only CRs are those in the cases themselves,
    // which lets them test that a trailing CR is dropped with the blanks.
    for (const auto& c : cases) {
        ASSERT_EQ(read_text(replaced(kSeason, " IB00000005 Medium loam", c.line)), 1) << c.line;
        EXPECT_EQ(record.soil.IDEN, c.iden) << c.line;
        EXPECT_EQ(record.soil.DESC, c.desc) << c.line;
        EXPECT_EQ(record.soil.NLAYR, 2) << c.line;
    }
}

// The reader works on the live record: what it read before the failure stays.
TEST_F(ManagementFile, FailedReadKeepsWhatItReached) {
    // Puts recognisable values where each stage of the read would overwrite them. What survives
    // then tells how far the reader came: a remaining TMAX[5] of 12 means the daily block was not
    // reset yet, and a PYEAR of 11 means the date was not split up.
    auto start_from_marks = [&] {
        set_default_soil(&record.soil);
        reset_daily_block(record.daily);
        record.daily->TMAX[5] = 12.0f; // gone only when the block is reset
        record.PDATE = 11111;
        record.PYEAR = 11;
        record.PNDMX = 7.0f;
    };

    // A general line that stops short keeps the date and the values before the gap.
    start_from_marks();
    // The line gives the date and 16 values, so the last one, PNDMX, keeps its mark of 7. The
    // weather part was not reached.
    EXPECT_EQ(read_text(replaced(kSeason, "  0.20  1.00\n", "  0.20\n")), 0);
    EXPECT_EQ(record.PDATE, 26130);
    EXPECT_EQ(record.IRDEP, 100.8f);
    EXPECT_EQ(record.RDF2, 0.2f);
    EXPECT_EQ(record.PNDMX, 7.0f);
    EXPECT_EQ(record.daily->TMAX[5], 12.0f);

    // A planting date that is no day is refused after it was read.
    start_from_marks();
    // PNDMX changes to 1 while PYEAR stays 11: the whole line is stored first, and year, month and
    // day are derived only once the date has been accepted.
    EXPECT_EQ(read_text(replaced(kSeason, " 26130", " 26366")), 0);
    EXPECT_EQ(record.PDATE, 26366);
    EXPECT_EQ(record.PYEAR, 11);
    EXPECT_EQ(record.PNDMX, 1.0f);
    EXPECT_EQ(record.daily->TMAX[5], 12.0f);

    // A day line that stops short: the block was reset, the site loaded, and
    // the day holds the values its line gave.
    start_from_marks();
    // The line gives the day and three values, so TMIN, TMAX and RAIN are stored, while IRR and
    // the cover code keep their reset values.
    EXPECT_EQ(read_text(replaced(kSeason, " 131    48    66  0.00  0.00     P -99.00",
                                 " 131    48    66  0.00")),
              0);
    EXPECT_EQ(record.PYEAR, 26);
    const DailyBlock& daily = *record.daily;
    EXPECT_EQ(daily.TMAX[5], MISSING);
    EXPECT_EQ(daily.LATITUDE, 40.0f);
    EXPECT_EQ(daily.TMIN[131], 48.0f);
    EXPECT_EQ(daily.TMAX[131], 66.0f);
    EXPECT_EQ(daily.RAIN[131], 0.0f);
    EXPECT_EQ(daily.IRR[131], MISSING);
    EXPECT_EQ(daily.COVER[131], 'U');
    // The sample lists day 131 before day 130, so the failure happens before day 130 is seen.
    EXPECT_EQ(daily.TMAX[130], MISSING); // its line comes after

    // A bad second layer line: the soil was reset, then loaded up to it.
    start_from_marks();
    // Seven values are present and only the eighth is missing. Layer 1 already has its starting
    // water, so derived values are worked out layer by layer and not in a pass at the end.
    EXPECT_EQ(read_text(replaced(kSeason, " 1.400  1.23", " 1.400")), 0);
    EXPECT_EQ(record.daily->TMAX[162], 84.0f);
    const SoilProfile& soil = record.soil;
    EXPECT_STREQ(soil.DESC, "Medium loam");
    ASSERT_EQ(soil.NLAYR, 2);
    EXPECT_EQ(soil.SALB, 0.13f);
    EXPECT_EQ(soil.SLB[1], 5.0f);
    EXPECT_NEAR(soil.InitSW[1], 0.264f, kTolerance);
    EXPECT_EQ(soil.SLB[2], 15.0f);
    EXPECT_EQ(soil.SWCX[2], 0.0f); // never derived
    EXPECT_TRUE(log.all().empty());
}

TEST_F(ManagementFile, LongSiteNameIsCutToWhatTheRecordHolds) {
    // Stands over the fixture's StartupDir for the rest of this test, so that the long name is
    // looked up among the weather test cases.
    StartupDir cases{DEWLET_TEST_DATA_DIR "/weather_cases"};
    const std::string name = "A very long site name that runs past forty ch";
    ASSERT_EQ(read_text(replaced(kSeason, "Cedar Hollow", name)), 1);
    // The name has 45 characters, so the record keeps it up to "past for".
    EXPECT_EQ(record.daily->SITE, name.substr(0, 40));
    EXPECT_EQ(record.daily->LATITUDE, 50.0f);
    // Saved and read again, it is the same site.
    ASSERT_EQ(write_management_file(&record, dir.file("again.MGT").c_str()), 1);
    // Clears the block so that the latitude checked next can only come from the second read, which
    // finds the site by its 40-character name.
    reset_daily_block(record.daily);
    ASSERT_EQ(read_management_file(&record, dir.file("again.MGT").c_str()), 1);
    EXPECT_EQ(record.daily->SITE, name.substr(0, 40));
    EXPECT_EQ(record.daily->LATITUDE, 50.0f);
}

// A season with the values of a new one and a few days, to see the written lines.
void fill_new_season(SeasonRecord* s) {
    s->PDATE = 26130;
    yyddd_to_date(s->PDATE, &s->PYEAR, &s->PMONTH, &s->PDAY);
    s->ROWSP = 43.0f, s->IRDEP = 100.8f, s->TRGGR = 0.5f, s->PLD = 4.3f, s->PLDEP = 5.04f;
    s->BSTMP = 8.0f, s->PHYL = 40.6f, s->NAO = 4.0f, s->COK = 0.09f, s->B = 6.8f;
    s->RUE = 3.0f, s->RPF1 = 0.2f, s->RPF2 = 0.1f, s->RLC = 0.35f, s->RDF1 = 0.1f;
    s->RDF2 = 0.2f, s->PNDMX = 1.0f;
    // The same order as in the reader: the block is reset first, then the site's data is loaded
    // into it, then days are set.
    reset_daily_block(s->daily);
    ASSERT_NE(read_weather_data(s->daily, "Cedar Hollow"), 0);
    DailyBlock& d = *s->daily;
    d.TMIN[130] = 46.6f, d.TMAX[130] = 71.6f, d.RAIN[130] = 0.256f, d.IRR[130] = 1.0f;
    d.COVER[130] = 'C';
    d.TMIN[5] = -3.0f, d.TMAX[5] = 20.4f, d.RAIN[5] = 0, d.IRR[5] = 0, d.COVER[5] = 'I';
    d.SOLRD[5] = 8.5f;
    d.TMIN[200] = 60.0f; // no TMAX: not written
    set_default_soil(&s->soil);
    std::strcpy(s->soil.DESC, "silty clay loam");
    s->soil.SWF = 0.9f;
    s->soil.SALB = 0.13f;
    // Allocated before any layer value is set, because the arrays have to have room for slot 1.
    allocate_soil_layers(&s->soil, 1);
    SoilProfile& soil = s->soil;
    soil.SLB[1] = 15.4f, soil.SLLL[1] = 0.1204f, soil.SDUL[1] = 0.28f, soil.SSAT[1] = 0.45f;
    soil.RWUCN[1] = 0.25f, soil.SSKS[1] = 126.4f, soil.SBDM[1] = 1.35f, soil.SWCX[1] = 42.133f;
}

TEST_F(ManagementFile, WritesTheLinesOfTheFormat) {
    fill_new_season(&record);
    const std::string path = dir.file("new.MGT");
    ASSERT_EQ(write_management_file(&record, path.c_str()), 1);
    const std::string text = read_file(path);
    // Every line ends in CR LF.
    for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1))
        ASSERT_TRUE(at > 0 && text[at - 1] == '\r') << at;
    // Spelled out in full because column widths matter as much as values. TMIN 46.6 and TMAX 71.6
    // appear as 47 and 72, RAIN 0.256 as 0.26 and SLB 15.4 as 15. Day 200 is absent since it has
    // no TMAX, and day 5 comes first although it was set after day 130.
    const std::string expected = with_crlf(
        "*GENERAL\n\n"
        "@PDATE IRDEP TRGGR ROWSP   PLD PLDEP BSTMP  PHYL   NAO   COK     B   RUE  RPF1  RPF2"
        "   RLC  RDF1  RDF2 PNDMX\n"
        " 26130 100.80  0.50 43.00  4.30  5.04  8.00 40.60  4.00  0.09  6.80  3.00  0.20  0.10"
        "  0.35  0.10  0.20  1.00\n"
        "\n*WEATHER\n"
        "Cedar Hollow\n"
        "@DOY  TMIN  TMAX  RAIN   IRR COVER SOLRD\n"
        "   5    -3    20  0.00  0.00     I  8.50\n"
        " 130    47    72  0.26  1.00     C -99.00\n"
        "\n*SOIL\n"
        "@IDEN...... DESC.................\n"
        " IB00000005 silty clay loam\n"
        "@NLAYR  SALB   SWF\n"
        "     1  0.13  0.90\n"
        "@  SLB  SLLL  SDUL  SSAT RWUCN  SSKS  SBDM  SWCX\n"
        "    15 0.120 0.280 0.450 0.250 126.40 1.350 42.13\n");
    // The text was read back as raw bytes, so this also fixes the blank lines and the single line
    // end at the close of the file.
    EXPECT_EQ(text, expected);
}

TEST_F(ManagementFile, CoverCodesThatCannotBeReadAreSavedAsNone) {
    fill_new_season(&record);
    // Either value would spoil the line if it were written as it is. With a blank for day 5, the
    // scan would skip on to "8.50", take '8' as the cover code and .50 as the radiation; the check
    // that SOLRD is still 8.5 covers this.
    record.daily->COVER[130] = '\0';
    record.daily->COVER[5] = ' ';
    const std::string path = dir.file("covers.MGT");
    ASSERT_EQ(write_management_file(&record, path.c_str()), 1);
    ASSERT_EQ(read_management_file(&record, path.c_str()), 1);
    EXPECT_EQ(record.daily->COVER[130], 'U');
    EXPECT_EQ(record.daily->COVER[5], 'U');
    EXPECT_EQ(record.daily->SOLRD[5], 8.5f);
}

// ---- round trip ----

float ulp(float v) {
    return std::nextafter(std::fabs(v), INFINITY) - std::fabs(v);
}

// got must be `original` rounded to `decimals` decimals, read back as a float.
void expect_rounded(float got, float original, int decimals, const std::string& what) {
    // With two decimals the scale is 100, so a value read back as 0.26 is 26 steps.
    const double scale = std::pow(10.0, decimals);
    const double steps = std::round(static_cast<double>(got) * scale);
    // First check: `got` must be the float nearest to a whole number of steps, which a value with
    // leftover digits is not.
    EXPECT_LE(std::fabs(got - static_cast<float>(steps / scale)), ulp(got)) << what;
    // Second check: that step must lie within half a step of the original. For 0.256 saved as 0.26
    // the distance is 0.004, inside the 0.005 allowed. The small extra term covers originals that
    // sit on the halfway point.
    EXPECT_LE(std::fabs(steps / scale - original), 0.5 / scale + 2 * ulp(original))
        << what << ": " << original << " came back as " << got;
}

// A seed repeats its season on the same standard library. The distributions are not fixed by the
// C++ standard, so another library may draw different values from the same seed.
struct Generated {
    std::mt19937 rng;
    explicit Generated(unsigned seed) : rng(seed) {}
    // Both ends are included.
    int integer(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }
    // A value of up to four decimals, as typed or computed.
    float value(float lo, float hi) {
        const float v = std::uniform_real_distribution<float>(lo, hi)(rng);
        // Four decimals are more than any column keeps, so saving really has to round.
        return static_cast<float>(std::round(v * 10000.0) / 10000.0);
    }
    std::string word(int lo, int hi) {
        static const char letters[] =
            "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
        std::string w(static_cast<std::size_t>(integer(lo, hi)), ' ');
        // The array's size includes the closing zero, so the last letter sits at size minus 2.
        for (char& c : w) c = letters[integer(0, sizeof letters - 2)];
        return w;
    }
};

// Fills the parts of a season that are saved and some that are not, so that the comparison can
// tell them apart. As in the fixed season, a failed assertion inside returns only from here.
void generate_season(Generated& g, const std::vector<std::string>& sites, SeasonRecord* s) {
    const int year = g.integer(0, 99);
    // Year 0 counts as a leap year, like any year divisible by 4, so day 366 is drawn only where
    // the reader would accept it.
    s->PDATE = year * 1000 + g.integer(1, year % 4 == 0 ? 366 : 365);
    yyddd_to_date(s->PDATE, &s->PYEAR, &s->PMONTH, &s->PDAY);
    for (float* f :
         {&s->ROWSP, &s->IRDEP, &s->TRGGR, &s->PLD, &s->PLDEP, &s->BSTMP, &s->PHYL, &s->NAO,
          &s->COK, &s->B, &s->RUE, &s->RPF1, &s->RPF2, &s->RLC, &s->RDF1, &s->RDF2, &s->PNDMX})
        *f = g.value(-50.0f, 1500.0f);
    DailyBlock& d = *s->daily;
    reset_daily_block(&d);
    ASSERT_NE(read_weather_data(&d, sites[g.integer(0, int(sites.size()) - 1)].c_str()), 0);
    const char covers[] = "SPLCVIU";
    // Goes up to 366 whatever the planting year is, since the day lines are expected back even
    // when that year has 365 days.
    for (int day = 1; day <= 366; ++day) {
        // About a third of the days keep their reset values and must not turn up in the file.
        if (g.integer(0, 2) == 0) continue;
        d.TMIN[day] = g.value(-40.0f, 100.0f);
        // About one day in ten has other values but no TMAX. Such a day is not saved at all, so
        // its TMIN, RAIN and cover code are expected to be gone after reading.
        d.TMAX[day] = g.integer(0, 9) == 0 ? MISSING : g.value(0.0f, 130.0f);
        d.RAIN[day] = g.value(0.0f, 8.0f);
        d.IRR[day] = g.value(0.0f, 4.0f);
        d.COVER[day] = covers[g.integer(0, 6)];
        d.SOLRD[day] = d.COVER[day] == 'I' ? g.value(0.0f, 35.0f) : MISSING;
        // Working copies are the dialog's business, never saved.
        d.WTMAX[day] = d.TMAX[day] + 1;
        d.WCOVER[day] = 'S';
    }
    SoilProfile& soil = s->soil;
    // Zeroed first because the copy brings no terminator: only the ten characters are copied, and
    // the zero behind them ends the string.
    std::memset(soil.IDEN, 0, sizeof soil.IDEN);
    const std::string iden = g.word(10, 10);
    std::memcpy(soil.IDEN, iden.data(), iden.size());
    std::string desc = g.word(1, 12);
    for (int words = g.integer(0, 3); words > 0; --words) {
        // Words have at least one letter, so a description neither ends in a blank nor is empty.
        // The longest is 12 + 3 x 11 = 45 characters.
        desc += ' ';
        desc += g.word(1, 10);
    }
    std::memset(soil.DESC, 0, sizeof soil.DESC);
    std::memcpy(soil.DESC, desc.data(), std::min<std::size_t>(desc.size(), 50));
    soil.SALB = g.value(0.0f, 1.0f);
    soil.SWF = g.value(0.0f, 1.0f);
    // Zero layers is a legal result and has to survive the trip as well.
    const int layers = g.integer(0, MAX_SOIL_LAYERS);
    allocate_soil_layers(&soil, layers);
    float bottom = 0;
    for (int i = 1; i <= layers; ++i) {
        // A running sum, since SLB is the depth of a layer's lower edge. Steps of at least 1 keep
        // the depths rising.
        soil.SLB[i] = bottom += g.value(1.0f, 30.0f);
        soil.SLLL[i] = g.value(0.0f, 0.3f);
        // Built on SLLL, and SSAT on SDUL, so the three limits stay in order as in a real soil.
        soil.SDUL[i] = soil.SLLL[i] + g.value(0.0f, 0.2f);
        soil.SSAT[i] = soil.SDUL[i] + g.value(0.0f, 0.2f);
        soil.RWUCN[i] = g.value(0.0f, 0.5f);
        soil.SSKS[i] = g.value(0.0f, 600.0f);
        soil.SBDM[i] = g.value(0.9f, 2.0f);
        soil.SWCX[i] = g.value(0.0f, 200.0f);
        // Not stored in the file. The reader works it out afresh, so this value is not compared
        // later.
        soil.InitSW[i] = g.value(0.0f, 1.0f);
    }
}

TEST_F(ManagementFile, RoundTripLosesOnlyWhatTheFormatDrops) {
    std::vector<std::string> sites;
    ASSERT_EQ(list_weather_sites(INT_MAX, &sites), 1);
    const std::string path = dir.file("trip.MGT");
    for (unsigned seed = 1; seed <= 150; ++seed) {
        // Names the seed in failures, which is enough to repeat a single season.
        SCOPED_TRACE("seed " + std::to_string(seed));
        Generated g(seed);
        OwnedSeason written;
        generate_season(g, sites, &written.record);
        const SeasonRecord& w = written.record;
        ASSERT_EQ(write_management_file(&w, path.c_str()), 1);

        OwnedSeason readback;
        SeasonRecord& r = readback.record;
        // The second record starts out with junk days and three old layers, so a value the reader
        // leaves alone shows up as a difference.
        std::memset(r.daily, 0x41, sizeof *r.daily);
        allocate_soil_layers(&r.soil, 3); // released by the reader
        mark_window_fields(&r);
        ASSERT_EQ(read_management_file(&r, path.c_str()), 1);
        expect_window_fields_kept(r);

        EXPECT_EQ(r.PDATE, w.PDATE);
        // Year and day are packed as year x 1000 + day, so 26130 / 1000 gives 26. Packing the
        // three parts again must give the same date.
        EXPECT_EQ(r.PYEAR, w.PDATE / 1000);
        EXPECT_EQ(date_to_yyddd(r.PYEAR, r.PMONTH, r.PDAY), w.PDATE);
        // Both lists have to keep the same order, because they are compared by index.
        const float* wg[] = {&w.IRDEP, &w.TRGGR, &w.ROWSP, &w.PLD,  &w.PLDEP, &w.BSTMP,
                             &w.PHYL,  &w.NAO,   &w.COK,   &w.B,    &w.RUE,   &w.RPF1,
                             &w.RPF2,  &w.RLC,   &w.RDF1,  &w.RDF2, &w.PNDMX};
        const float* rg[] = {&r.IRDEP, &r.TRGGR, &r.ROWSP, &r.PLD,  &r.PLDEP, &r.BSTMP,
                             &r.PHYL,  &r.NAO,   &r.COK,   &r.B,    &r.RUE,   &r.RPF1,
                             &r.RPF2,  &r.RLC,   &r.RDF1,  &r.RDF2, &r.PNDMX};
        for (int i = 0; i < 17; ++i)
            expect_rounded(*rg[i], *wg[i], 2, "general " + std::to_string(i));

        // The site's data comes from the weather file again.
        const DailyBlock& wd = *w.daily;
        const DailyBlock& rd = *r.daily;
        EXPECT_STREQ(rd.SITE, wd.SITE);
        EXPECT_EQ(rd.ELEV, wd.ELEV);
        EXPECT_EQ(rd.LATITUDE, wd.LATITUDE);
        // Exact bytes are expected here, unlike for the saved columns: both records loaded these
        // tables from the same weather file, so no rounding comes between.
        EXPECT_EQ(std::memcmp(rd.NTMAX, wd.NTMAX, sizeof rd.NTMAX), 0);
        EXPECT_EQ(std::memcmp(rd.NTMIN, wd.NTMIN, sizeof rd.NTMIN), 0);
        EXPECT_EQ(std::memcmp(rd.CLRAD, wd.CLRAD, sizeof rd.CLRAD), 0);
        for (int d = 0; d < DAY_SLOTS; ++d) {
            const std::string day = "day " + std::to_string(d);
            ASSERT_EQ(rd.WTMAX[d], MISSING) << day;
            ASSERT_EQ(rd.WTMIN[d], MISSING) << day;
            ASSERT_EQ(rd.WRAIN[d], MISSING) << day;
            ASSERT_EQ(rd.WIRR[d], MISSING) << day;
            ASSERT_EQ(rd.WSOLRD[d], MISSING) << day;
            ASSERT_EQ(rd.WCOVER[d], 'U') << day;
            // The same test that decides whether a day is saved. Slot 0 is left out because it
            // belongs to no day.
            if (d >= 1 && wd.TMAX[d] > MISSING) {
                expect_rounded(rd.TMIN[d], wd.TMIN[d], 0, "TMIN " + day);
                expect_rounded(rd.TMAX[d], wd.TMAX[d], 0, "TMAX " + day);
                expect_rounded(rd.RAIN[d], wd.RAIN[d], 2, "RAIN " + day);
                expect_rounded(rd.IRR[d], wd.IRR[d], 2, "IRR " + day);
                expect_rounded(rd.SOLRD[d], wd.SOLRD[d], 2, "SOLRD " + day);
                ASSERT_EQ(rd.COVER[d], wd.COVER[d]) << day;
            } else { // not written: slot 0 and days without TMAX
                // The reset value is expected even where the original had rain or a TMIN, because
                // the whole line is left out when TMAX is missing.
                for (float v : {rd.TMIN[d], rd.TMAX[d], rd.RAIN[d], rd.IRR[d], rd.SOLRD[d]})
                    ASSERT_EQ(v, MISSING) << day;
                ASSERT_EQ(rd.COVER[d], 'U') << day;
            }
        }

        const SoilProfile& ws = w.soil;
        const SoilProfile& rs = r.soil;
        EXPECT_STREQ(rs.IDEN, ws.IDEN);
        std::string desc = ws.DESC;
        // For a text of blanks only, the search gives npos, which wraps to 0 when 1 is added, so
        // the whole text is erased.
        desc.erase(desc.find_last_not_of(' ') + 1);
        EXPECT_EQ(rs.DESC, desc);
        ASSERT_EQ(rs.NLAYR, ws.NLAYR);
        expect_rounded(rs.SALB, ws.SALB, 2, "SALB");
        expect_rounded(rs.SWF, ws.SWF, 2, "SWF");
        for (int i = 1; i <= rs.NLAYR; ++i) {
            const std::string layer = " layer " + std::to_string(i);
            expect_rounded(rs.SLB[i], ws.SLB[i], 0, "SLB" + layer);
            expect_rounded(rs.SLLL[i], ws.SLLL[i], 3, "SLLL" + layer);
            expect_rounded(rs.SDUL[i], ws.SDUL[i], 3, "SDUL" + layer);
            expect_rounded(rs.SSAT[i], ws.SSAT[i], 3, "SSAT" + layer);
            expect_rounded(rs.RWUCN[i], ws.RWUCN[i], 3, "RWUCN" + layer);
            expect_rounded(rs.SSKS[i], ws.SSKS[i], 2, "SSKS" + layer);
            expect_rounded(rs.SBDM[i], ws.SBDM[i], 3, "SBDM" + layer);
            // Compared with the SSKS that was read, not with the SWCX that was written, since the
            // reader ignores that column. The tolerance grows with SSKS because values run up to
            // 600.
            EXPECT_NEAR(rs.SWCX[i], 0.25f * rs.SSKS[i], kTolerance * rs.SSKS[i]) << layer;
            // Worked out from the rounded values just read. Using the originals would add their
            // rounding error to the comparison.
            EXPECT_NEAR(rs.InitSW[i], rs.SLLL[i] + (rs.SDUL[i] - rs.SLLL[i]) * rs.SWF, kTolerance)
                << layer;
        }
    }
}

// ---- saving safely ----

std::vector<std::string> names_in(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

struct SafeSave : ManagementFile {
    // Runs before each test body, so these tests start with a season that can be saved as it
    // stands.
    void SetUp() override { fill_new_season(&record); }
};

TEST_F(SafeSave, NewFileGetsTheUsualPermissionsAndNoTemporaryIsLeft) {
    const std::string path = dir.file("field.MGT");
    ASSERT_EQ(write_management_file(&record, path.c_str()), 1);
    EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"field.MGT"});
    // The mask can only be read by setting it, so it is set to 0 and put back at once.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    struct stat info;
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    // A new file gets what an ordinary create would give: with a mask of 022 that is 0644.
    EXPECT_EQ(info.st_mode & 0777, 0666 & ~mask);
    EXPECT_TRUE(log.all().empty());
}

TEST_F(SafeSave, ReplacingKeepsPermissionsAndFollowsALink) {
    const std::string path = dir.file("field.MGT");
    write_file(path, "old season\r\n");
    ::chmod(path.c_str(), 0640);
    fs::create_symlink(path, dir.file("link.MGT"));
    // Saving through the link has to change the file it points to. Renaming a new file over the
    // link's own name would turn the link into a plain file and leave the old season in place.
    ASSERT_EQ(write_management_file(&record, dir.file("link.MGT").c_str()), 1);
    EXPECT_TRUE(fs::is_symlink(dir.file("link.MGT")));
    EXPECT_EQ(read_file(path).substr(0, 10), "*GENERAL\r\n");
    struct stat info;
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{"field.MGT", "link.MGT"}));
}

// A site name the reader would take for a comment, header, section or blank
// line is refused before any file is touched; others save and open again.
TEST_F(SafeSave, SiteNameThatWouldNotReadBackIsRefused) {
    const std::string path = dir.file("field.MGT");
    write_file(path, "old season\r\n");
    // The reader skips comment, header and blank lines and takes a leading * as a section, so with
    // one of these names the site line would be lost on opening.
    for (const char* site : {"!Hill", "@Hill", "*Hill", "", "  \t"}) {
        SCOPED_TRACE(site);
        std::strcpy(record.daily->SITE, site);
        EXPECT_EQ(write_management_file(&record, path.c_str()), 0);
        EXPECT_EQ(log.texts(), std::vector<std::string>{
                                   format_text(msg::UNSAVED_SITE_NAME, path.c_str(), site)});
        EXPECT_EQ(read_file(path), "old season\r\n");
        // Neither the old file nor the folder may change, so no temporary file is left either.
        EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"field.MGT"});
        log.clear();
    }
    // The same marks are harmless after the first character, since only the start of the line
    // decides its kind.
    std::strcpy(record.daily->SITE, "Hill!@*");
    ASSERT_EQ(write_management_file(&record, path.c_str()), 1);
    EXPECT_NE(read_file(path).find("*WEATHER\r\nHill!@*\r\n"), std::string::npos);
}

// A season saved over its own file only while that is the file it read or
// last saved: a change another program made meanwhile (a save of its own, an
// import) is not written over unasked, and nothing is shown.
TEST_F(SafeSave, ASeasonFileChangedSinceItWasReadIsNotOverwritten) {
    // The first save creates the file. The read after it gives the record the identity of the file
    // it came from, which later saves compare with what is on disk.
    const std::string path = dir.file("field.MGT");
    ASSERT_EQ(write_management_file(&record, path.c_str()), 1);
    ASSERT_EQ(read_management_file(&record, path.c_str()), 1);
    ASSERT_TRUE(record.file_identity.known());
    const std::string theirs = read_file(path) + "! another program's line\r\n";
    write_file(path, theirs);
    // The last argument asks for that comparison before writing. A difference comes back as its
    // own result rather than as 0, so a caller can ask the user instead of reporting an error.
    EXPECT_EQ(write_season_file(&record, path.c_str(), true), SEASON_FILE_CHANGED);
    EXPECT_EQ(read_file(path), theirs);
    EXPECT_TRUE(log.all().empty());
    // Written when asked for, and then its own again.
    ASSERT_EQ(write_season_file(&record, path.c_str(), false), 1);
    EXPECT_NE(read_file(path), theirs);
    // Succeeds because the forced save above also took over the identity of the file it wrote.
    // Otherwise a season would count as changed by its own save.
    EXPECT_EQ(write_season_file(&record, path.c_str(), true), 1);
    // Replaced under it by another file of the same size and time: another inode.
    const std::string ours = read_file(path);
    struct stat before;
    ASSERT_EQ(::stat(path.c_str(), &before), 0);
    write_file(path + ".new", ours);
    // Copies both times onto the replacement, which also has the same bytes. Size, time and
    // content therefore agree, and only the identity of the file itself gives the swap away.
    const timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, (path + ".new").c_str(), times, 0), 0);
    fs::rename(path + ".new", path);
    EXPECT_EQ(write_season_file(&record, path.c_str(), true), SEASON_FILE_CHANGED);
}

// 31 December of a leap year is written like any other day and read back.
TEST_F(SafeSave, Day366IsSavedAndReadBack) {
    record.PDATE = 24130;
    yyddd_to_date(record.PDATE, &record.PYEAR, &record.PMONTH, &record.PDAY);
    // Used again after the second read, so the reader has to refill the same block and not put
    // another one in its place.
    DailyBlock& d = *record.daily;
    d.TMIN[366] = 30.0f, d.TMAX[366] = 41.0f, d.RAIN[366] = 0.1f, d.IRR[366] = 0.0f;
    d.COVER[366] = 'V';
    const std::string path = dir.file("leap.MGT");
    ASSERT_EQ(write_management_file(&record, path.c_str()), 1);
    // Both lines are searched as one string, which also proves that day 366 directly follows day
    // 130.
    EXPECT_NE(read_file(path).find(" 130    47    72  0.26  1.00     C -99.00\r\n"
                                   " 366    30    41  0.10  0.00     V -99.00\r\n"),
              std::string::npos);
    reset_daily_block(record.daily);
    ASSERT_EQ(read_management_file(&record, path.c_str()), 1);
    EXPECT_EQ(d.TMAX[366], 41.0f);
    EXPECT_EQ(d.COVER[366], 'V');
}

// What a save asks of the system, as words: "fsync file" for the written file,
// "fsync folder" for a folder, "rename" for the move over the old name.
std::vector<std::string> save_calls;
// A descriptor number says nothing about what it refers to, so the recording calls below note it
// when a folder is opened or data is first written.
std::vector<int> folders, written; // open descriptors of each kind

// Needed on close because the system hands out freed numbers again: a folder opened later under an
// old file's number would be recorded as a file.
void forget(std::vector<int>& fds, int fd) {
    fds.erase(std::remove(fds.begin(), fds.end(), fd), fds.end());
}

// The entries are matched by position, so they have to follow the member order of FileCalls. Each
// one notes what the tests care about and passes the call on to the real system, so files are
// really written.
const FileCalls kRecordingCalls = {
    [](int dir, const char* path, int flags, mode_t mode) {
        const int fd = system_file_calls().openat(dir, path, flags, mode);
        // On Linux the flag for an unnamed temporary file contains the O_DIRECTORY bit, so such a
        // file would land in this list too. The sync entry below therefore looks among the written
        // files first.
        if (fd >= 0 && (flags & O_DIRECTORY)) folders.push_back(fd);
        return fd;
    },
    [](int fd, const void* data, size_t size, off_t offset) -> ssize_t {
        // Only the first write to a descriptor is noted, so the expected lists do not depend on
        // how many pieces the content is written in.
        if (std::find(written.begin(), written.end(), fd) == written.end()) {
            written.push_back(fd);
            save_calls.push_back("write");
        }
        return system_file_calls().pwrite(fd, data, size, offset);
    },
    [](int fd) {
        const bool file = std::find(written.begin(), written.end(), fd) != written.end();
        const bool folder = std::find(folders.begin(), folders.end(), fd) != folders.end();
        save_calls.push_back(file ? "fsync file" : folder ? "fsync folder" : "fsync other");
        return system_file_calls().fsync(fd);
    },
    [](int fd, off_t offset, off_t length) {
        // Passed on without a note, so reserving space does not appear in the expected lists.
        return system_file_calls().fallocate(fd, offset, length);
    },
    [](int fd, off_t length) {
        save_calls.push_back("cut");
        return system_file_calls().ftruncate(fd, length);
    },
    [](int from_dir, const char* from, int to_dir, const char* to, int flags) {
        save_calls.push_back("link");
        return system_file_calls().linkat(from_dir, from, to_dir, to, flags);
    },
    [](int from_dir, const char* from, int to_dir, const char* to) {
        save_calls.push_back("rename");
        return system_file_calls().renameat(from_dir, from, to_dir, to);
    },
    [](int fd) {
        forget(written, fd);
        forget(folders, fd);
        return system_file_calls().close(fd);
    },
};

// The new content reaches the disk before it takes the file's name, and the
// name before the save reports success: a crash leaves the old season or the
// new one, never an empty file under the season's name.
TEST_F(SafeSave, ContentIsSyncedBeforeTheRenameAndTheFolderAfter) {
    const std::string path = dir.file("field.MGT");
    write_file(path, "old season\r\n");
    save_calls.clear();
    set_file_calls(&kRecordingCalls);
    // The result is kept and checked only after the real calls are back, because a failed ASSERT
    // leaves the test at once.
    const int saved = write_management_file(&record, path.c_str());
    set_file_calls(nullptr);
    ASSERT_EQ(saved, 1);
    // A link cannot take a name that exists, so the finished file is first linked under a
    // temporary name and then renamed over the old one. The folder is synced last because the new
    // name is stored there.
    EXPECT_EQ(save_calls, (std::vector<std::string>{"write", "fsync file", "link", "rename",
                                                    "fsync folder"}));
    EXPECT_EQ(read_file(path).substr(0, 10), "*GENERAL\r\n");

    // A new file is linked in under its own name at once: no temporary name.
    fs::remove(path);
    save_calls.clear();
    set_file_calls(&kRecordingCalls);
    ASSERT_EQ(write_management_file(&record, path.c_str()), 1);
    set_file_calls(nullptr);
    EXPECT_EQ(save_calls, (std::vector<std::string>{"write", "fsync file", "link", "fsync folder"}));
}

// In place (a file with a second link), the new content is synced before a
// longer old file is cut to its length, and the cut is synced too: a crash
// leaves the old season or the new one, never one cut short.
TEST_F(SafeSave, InPlaceTheCutComesAfterTheSyncAndIsSynced) {
    const std::string path = dir.file("field.MGT");
    // 20002 bytes, far longer than the season written over it, so the rest has to be cut off.
    write_file(path, std::string(20000, 'o') + "\r\n");
    // With a second name on the same file, a rename would replace only one of them and leave the
    // other with the old season. Writing in place keeps both names on one file.
    ASSERT_EQ(::link(path.c_str(), dir.file("other.MGT").c_str()), 0);
    save_calls.clear();
    set_file_calls(&kRecordingCalls);
    const int saved = write_management_file(&record, path.c_str());
    set_file_calls(nullptr);
    ASSERT_EQ(saved, 1);
    EXPECT_EQ(save_calls, (std::vector<std::string>{"write", "fsync file", "cut", "fsync file"}));
    // Both names show the new content, so the link between them was kept.
    EXPECT_EQ(read_file(dir.file("other.MGT")), read_file(path));
}

TEST_F(SafeSave, FolderThatDoesNotExist) {
    const std::string path = dir.file("no/such/folder/field.MGT");
    EXPECT_EQ(write_management_file(&record, path.c_str()), 0);
    EXPECT_EQ(log.texts(), std::vector<std::string>{format_text(
                               msg::CANNOT_CREATE_FILE, path.c_str(), std::strerror(ENOENT))});
    // The missing folders are not created along the way.
    EXPECT_TRUE(names_in(dir.path()).empty());
}

TEST_F(SafeSave, FolderOrReadOnlyFileInTheWayIsNotReplaced) {
    const std::string path = dir.file("field.MGT");
    const std::string refused = format_text(msg::CANNOT_CREATE_FILE, path.c_str(), msg::IS_FOLDER);
    fs::create_directory(path);
    // Gives the folder some content, so that the test can tell it was neither emptied nor
    // replaced.
    write_file(path + "/inside", "kept");
    EXPECT_EQ(write_management_file(&record, path.c_str()), 0);
    EXPECT_EQ(log.texts(), std::vector<std::string>{refused});
    EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"field.MGT"});
    EXPECT_EQ(read_file(path + "/inside"), "kept");
    fs::remove_all(path);

    // A file the user may not write, in a folder the user may write: it could
    // not be saved over in place, so it is not replaced either. The child saves
    // as an ordinary user, since root may write any file.
    write_file(path, "old season\r\n");
    ::chmod(path.c_str(), 0444);
    // Opens the folder to every user, so that the file's own mode is the only thing that can stop
    // the save.
    fs::permissions(dir.path(), fs::perms::all);
    auto save_as_user = [&] {
        // Without the hook the message goes to standard error, which is where EXPECT_EXIT looks
        // for it.
        set_message_hook(nullptr);
        // The group is changed first, because after giving up root the process may no longer
        // change it. Exit code 2 keeps a failed switch apart from a save that wrongly succeeded,
        // which gives 1.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) std::exit(2);
        std::exit(write_management_file(&record, path.c_str()) == 0 ? 0 : 1);
    };
    // The statement runs in a child process, so the changed user and the exit do not touch the
    // test itself. Code 0 means that the save was refused.
    EXPECT_EXIT(save_as_user(), testing::ExitedWithCode(0),
                "Cannot open or create file .*field\\.MGT");
    EXPECT_EQ(read_file(path), "old season\r\n");
    EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"field.MGT"});
}

TEST_F(SafeSave, FullDiskLeavesTheOldFileByteForByte) {
    const std::string path = dir.file("field.MGT");
    std::string old = "*GENERAL\r\n";
    // Makes the old file 312 bytes long, so a save that wrote over it in place before failing
    // would leave a visible difference.
    old += std::string(300, 'o') + "\r\n";
    write_file(path, old);
    // A file size limit makes the write fail as a full disk does, even for root.
    // The child process keeps the limit to itself.
    auto save_on_full_disk = [&] {
        set_message_hook(nullptr);
        ::signal(SIGXFSZ, SIG_IGN);
        // Going over this limit normally kills the process with SIGXFSZ. With that signal ignored,
        // the write fails with EFBIG instead and the save can report it.
        rlimit limit{};
        // The heading and first value line of a season already take more than 128 bytes, so the
        // content cannot fit.
        limit.rlim_cur = limit.rlim_max = 128;
        ::setrlimit(RLIMIT_FSIZE, &limit);
        std::exit(write_management_file(&record, path.c_str()) == 0 ? 0 : 1);
    };
    EXPECT_EXIT(save_on_full_disk(), testing::ExitedWithCode(0),
                "Cannot write file .*field\\.MGT: " + std::string(std::strerror(EFBIG)));
    EXPECT_EQ(read_file(path), old);
    // The unfinished new file has to be gone as well, not only the old one intact.
    EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"field.MGT"});
}

} // namespace
