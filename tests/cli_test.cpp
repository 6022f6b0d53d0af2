// dewlet-run end to end: the program is run on the bundled seasons in a
// folder of its own, and its table, CSV, JSON and charts are checked against
// each other, against the season files and against the model called directly.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QSvgRenderer>
#include <QXmlStreamReader>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "io/common.h"
#include "io/version.h"
#include "model/messages.h"
#include "model/wbmodel.h"
#include "season/field.h"
#include "season/messages.h"
#include "season/mgtfile.h"
#include "season/record.h"
#include "season/soilfile.h"
#include "season/weather_csv.h"
#include "tests/data_home.h"

namespace fs = std::filesystem;

namespace {

// The bundled seasons with their soil and weather files, at a path fixed when the tests are built.
// Tests that expect a save copy a season out of here first, so that later tests still find the
// files as they were.
const fs::path DATA = DEWLET_DATA_DIR;
// Seasons made for these tests: some cannot be read (BADLAYER.MGT), some are read but cannot run
// (NODEPTH.MGT), and the folder "odd" brings a weather file of its own.
const fs::path FIXTURES = fs::path(DEWLET_TEST_DATA_DIR) / "cli";

// float32 values printed and read back; fractions and inputs are printed to
// round-trip exactly, so only derived values need this.
constexpr double TOLERANCE = 1e-5;

// Binary mode keeps each CR LF, which the byte-for-byte comparisons need. A file that cannot be
// opened gives an empty string and no failure, so a test that depends on the content has to check
// for that itself, as WholeRunsMatchTheReferenceCsv does.
std::string read_whole(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Makes one shell word of any text. Within single quotes the shell takes each character as it is
// except the quote itself, which is closed, escaped and reopened: it's becomes 'it'\''s'. This is
// what lets names holding <, &, quotes or spaces reach the program as single arguments.
std::string quoted(const std::string& word) {
    std::string q = "'";
    for (char c : word) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// The outlook object of the first season of a JSON run.
QJsonObject first_outlook(const std::string& json) {
    // Takes the season at position 0 without looking whether there is one, so the run must have
    // produced a season; the callers assert exit status 0 before they come here.
    return QJsonDocument::fromJson(QByteArray::fromStdString(json))
        .object()["seasons"]
        .toArray()[0]
        .toObject()["outlook"]
        .toObject();
}

// Writes in binary, so the CR LF in a season's text is not altered, and replaces a file of that
// name. The stream is closed on return, before a program is started on the file.
void write_file(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

struct RunResult {
    // The exit code, or -1 when the shell itself did not exit normally. The time limit shows up
    // here too: the timeout command returns 124 for a program it had to end.
    int status;
    std::string out;
    std::string err;
};

// A season read in-process, as the runner reads it.
struct Season {
    SeasonRecord record{};
    Season(const fs::path& path) {
        // Allocated before the read, because the day arrays the tests compare with (TMIN, RAIN,
        // COVER and so on) are reached through record.daily. The destructor releases the block.
        record.daily = static_cast<DailyBlock*>(alloc_or_exit(sizeof(DailyBlock)));
        // The data folder has to be set before the read: a season does not open when the weather
        // file is absent from it, as FilesThatCannotBeReadFailAndTheOthersStillRun expects of the
        // program.
        set_startup_dir(DATA.c_str());
        ok = read_management_file(&record, path.c_str()) == 1;
    }
    // Gives back what the constructor and the read attached to the record. Build a Season in place
    // and pass it by reference: a copy would share the daily block, and both destructors would
    // release it.
    ~Season() {
        set_default_soil(&record.soil);
        release_field(&record);
        release(record.daily);
    }
    // PDATE is the two-digit year and the day of the year in one number. For SUMMER, planted on 10
    // May 2026, 26130 less 26 * 1000 gives day 130.
    int first_day() const { return record.PDATE - record.PYEAR * 1000; }
    // Works on the two-digit year. The plain rule of four is enough for 1995 to 2094, the years
    // these stand for, since 2000 was a leap year: 24 gives 366, 26 gives 365.
    int last_day() const { return record.PYEAR % 4 == 0 ? 366 : 365; }
    bool ok = false;
};

// One day as each format gives it.
struct Row {
    std::string date;
    int yyddd = 0;
    // One of "observed", "forecast" and "predicted"; the formats must agree on the word.
    std::string kind;
    double rain = 0, tmin = 0, tmax = 0, irr = 0;
    char cover = 0;
    // -1 stands for a day without soil water: null in JSON, an empty CSV field, a dash in the
    // table. Zero could not serve, being a possible percentage.
    int percent = -1;
    // NAN when the model gave no value for the day, as on day 366. NAN is not equal to itself, so
    // such fields are compared with std::isnan and not with EXPECT_EQ.
    double fraction = NAN;
    std::string state;
    double deficit = NAN; // inches
    bool due = false;                                                 // CSV only
    double solar_mj = NAN;                                            // CSV only
    double tmin_c = NAN, tmax_c = NAN, water_cm = NAN, srad_mj = NAN; // JSON only
};

// One season of a run, in the same shape whichever parser filled it, so that expect_rows can set
// any two formats side by side.
struct Output {
    std::string file;
    std::vector<Row> rows;
    std::string due; // the due date, empty when none
    // In percent, while the season record keeps a fraction: a TRGGR of 0.50 is 50 here.
    double trigger_pct = NAN;
};

// Metric outputs name their units in their columns and keys.
struct UnitNames {
    // The same five names serve csv_header as column titles and parse_json as row keys, so a name
    // changed in one format but not in the other fails a test.
    const char *rain, *tmin, *tmax, *irr, *deficit;
};
constexpr UnitNames US_NAMES = {"rain_in", "tmin_f", "tmax_f", "irr_in", "deficit_in"};
// Metric JSON rows take their temperatures from the model's inputs, tmin_c and tmax_c.
constexpr UnitNames METRIC_NAMES = {"rain_mm", "tmin_c", "tmax_c", "irr_mm", "deficit_mm"};

// The 16 columns of a run without readings, in the order parse_csv indexes them. The four weather
// names sit in the middle and the deficit at the end, so the positions are the same in both unit
// systems.
std::string csv_header(const UnitNames& n) {
    return format_text("file,date,yyddd,kind,%s,%s,%s,%s,cover,solar_mj,soil_water_pct,fraction,"
                       "state,trigger_pct,due,%s",
                       n.rain, n.tmin, n.tmax, n.irr, n.deficit);
}

// Uses EXPECT throughout, because ASSERT needs a function that returns nothing. A document that
// does not parse therefore records a failure and yields an empty list, which the callers catch by
// checking the size.
std::vector<Output> parse_json(const std::string& text, const UnitNames& n = US_NAMES) {
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(text), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    std::vector<Output> seasons;
    // Part of the contract with programs that read the document: a new schema version has to be
    // entered here and in the summary test on purpose.
    EXPECT_EQ(doc.object()["schema_version"].toInt(), 2);
    for (const QJsonValue& s : doc.object()["seasons"].toArray()) {
        Output o;
        const QJsonObject season = s.toObject();
        o.file = season["file"].toString().toStdString();
        for (const QJsonValue& r : season["rows"].toArray()) {
            const QJsonObject row = r.toObject();
            Row x;
            x.date = row["date"].toString().toStdString();
            x.yyddd = row["yyddd"].toInt();
            x.kind = row["kind"].toString().toStdString();
            // An absent key reads as 0 here. A wrong unit name therefore does not stop the parse
            // but shows up later as a difference between the formats.
            x.rain = row[n.rain].toDouble();
            x.tmin = row[n.tmin].toDouble();
            x.tmax = row[n.tmax].toDouble();
            x.irr = row[n.irr].toDouble();
            x.cover = row["cover"].toString().toStdString()[0];
            // null is told apart from a number before the conversion, since toInt would turn it
            // into 0, a believable percentage. The fraction and the deficit are treated alike with
            // NAN.
            x.percent = row["soil_water_pct"].isNull() ? -1 : row["soil_water_pct"].toInt();
            x.fraction = row["fraction"].isNull() ? NAN : row["fraction"].toDouble();
            x.state = row["state"].toString().toStdString();
            x.deficit = row[n.deficit].isNull() ? NAN : row[n.deficit].toDouble();
            // The model's inputs, read under fixed names in both unit systems. In a metric run the
            // names in n are tmin_c and tmax_c too, so tmin and tmin_c then hold the same number.
            x.tmin_c = row["tmin_c"].toDouble();
            x.tmax_c = row["tmax_c"].toDouble();
            x.water_cm = row["water_cm"].toDouble();
            x.srad_mj = row["srad_mj"].toDouble();
            o.rows.push_back(x);
        }
        const QJsonObject summary = season["summary"].toObject();
        // null becomes an empty string, the form the CSV and table parsers give for a season
        // without a due day, so the three can be compared directly.
        o.due = summary["due"].isNull() ? "" : summary["due"].toString().toStdString();
        o.trigger_pct = summary["trigger_pct"].toDouble();
        seasons.push_back(o);
    }
    return seasons;
}

// Splits one line by the usual CSV quoting rules: a,"b,""c""",d gives the three fields a, then
// b,"c" and then d. It sees one line at a time, so a quoted field must not contain a line break.
std::vector<std::string> split_csv_line(const std::string& line) {
    // Starts with one empty field, so n commas outside quotes give n + 1 fields, also when the
    // line ends in a comma or is empty.
    std::vector<std::string> fields(1);
    bool quoted_field = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted_field) {
            // A doubled quote inside a quoted field stands for one quote. The second is skipped
            // here, or the next step would take it for the field's end.
            if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
                fields.back() += '"';
                ++i;
            } else if (c == '"') {
                quoted_field = false;
            } else {
                fields.back() += c;
            }
        } else if (c == '"') {
            quoted_field = true;
        } else if (c == ',') {
            fields.emplace_back();
        } else {
            fields.back() += c;
        }
    }
    return fields;
}

// Rebuilds seasons from flat rows: a change in the file column starts the next one. Two
// neighbouring seasons with the same file name would run together, so the tests give them
// different names.
std::vector<Output> parse_csv(const std::string& text, const UnitNames& n = US_NAMES) {
    std::istringstream in(text);
    std::string line;
    std::getline(in, line);
    // The whole header is compared, so a column renamed, added or moved fails here before the
    // positions below are relied on. Runs with readings have a 17th column and are split by hand
    // in their own test.
    EXPECT_EQ(line, csv_header(n));
    std::vector<Output> seasons;
    while (std::getline(in, line)) {
        const std::vector<std::string> f = split_csv_line(line);
        EXPECT_EQ(f.size(), 16u) << line;
        // The positions below reach up to 15, so a line of any other width ends the parse. The
        // expectation above has already recorded the failure.
        if (f.size() != 16) break;
        if (seasons.empty() || seasons.back().file != f[0]) {
            seasons.emplace_back();
            seasons.back().file = f[0];
            seasons.back().trigger_pct = std::stod(f[13]);
        }
        Row x;
        x.date = f[1];
        x.yyddd = std::stoi(f[2]);
        x.kind = f[3];
        x.rain = std::stod(f[4]);
        x.tmin = std::stod(f[5]);
        x.tmax = std::stod(f[6]);
        x.irr = std::stod(f[7]);
        x.cover = f[8][0];
        // An empty field means no value. It has to be caught before std::stod, which throws on an
        // empty string and would end the test without a useful message.
        x.solar_mj = f[9].empty() ? NAN : std::stod(f[9]);
        x.percent = f[10].empty() ? -1 : std::stoi(f[10]);
        x.fraction = f[11].empty() ? NAN : std::stod(f[11]);
        x.state = f[12];
        x.due = f[14] == "1";
        x.deficit = f[15].empty() ? NAN : std::stod(f[15]);
        // The CSV has no summary, so the season's due day is taken from the row marked with 1.
        // With no marked row it stays empty, as in the other parsers.
        if (x.due) seasons.back().due = x.date;
        seasons.back().rows.push_back(x);
    }
    return seasons;
}

// The table: a heading line per file, two column heading lines, the rows, and
// the summary lines. The due day of an overdue season is today.
std::vector<Output> parse_table(const std::string& text) {
    std::istringstream in(text);
    std::vector<Output> seasons;
    // Remembered from the heading line because the line for an overdue season gives no date that
    // could be read as its due day.
    std::string today;
    for (std::string line; std::getline(in, line);) {
        // Sixteen characters hold the 15 that "%15s" may store and the closing zero; the widths in
        // the format must change with the sizes.
        char date[16], kind[16], state[16];
        Row x;
        // The deficit starts as NAN because it is copied for short rows too, where sscanf never
        // reaches it. The fraction is left without a value and is used only when all eleven items
        // were read.
        float rain, tmin, tmax, irr, fraction, deficit = NAN;
        // The count of items read tells the lines apart. A full row gives 11; a row without soil
        // water gives 7, as the dash stops %d after the cover letter and leaves percent at -1; a
        // line of words such as "irrigation due on" stops at the first number.
        const int read =
            std::sscanf(line.c_str(), "%15s %15s %f %f %f %f %c %d %f %f %15s", date, kind, &rain,
                        &tmin, &tmax, &irr, &x.cover, &x.percent, &fraction, &deficit, state);
        const std::string none = "     -        -       -  -"; // no soil water
        // Seven items alone do not prove a row, so the line must also end in the dashes the table
        // prints for missing soil water.
        const bool no_water = read == 7 && line.size() >= none.size() &&
                              line.compare(line.size() - none.size(), none.size(), none) == 0;
        if ((read == 11 || no_water) && !seasons.empty()) {
            x.deficit = deficit;
            x.date = date;
            x.kind = kind;
            x.rain = rain;
            x.tmin = tmin;
            x.tmax = tmax;
            x.irr = irr;
            if (read == 11) {
                x.fraction = fraction;
                x.state = state;
            }
            seasons.back().rows.push_back(x);
        } else if (contains(line, ": site ")) {
            // A heading line opens a season. The rows and summary lines go to the last one opened,
            // so the heading has to come first, as it does in the table.
            seasons.emplace_back();
            // The file name is what stands before ": site ", so it may contain spaces.
            seasons.back().file = line.substr(0, line.find(": site "));
            today = line.substr(line.find(", today ") + std::strlen(", today "), 10);
        } else if (line.rfind("irrigation due on ", 0) == 0) {
            // Ten characters are one date in the form YYYY-MM-DD; what the sentence says after it
            // is left out.
            seasons.back().due = line.substr(std::strlen("irrigation due on "), 10);
        } else if (line.rfind("irrigation overdue", 0) == 0) {
            seasons.back().due = today;
        } else if (line.rfind("trigger: ", 0) == 0) {
            // 9 is the length of "trigger: ". std::stod stops at the first character that is not
            // part of the number, so a unit behind it does no harm.
            seasons.back().trigger_pct = std::stod(line.substr(9));
        }
    }
    return seasons;
}

// Gives each test an empty working folder and a way to run the program in it. The program inherits
// the current folder, so relative names in arguments, charts and traces mean the same file to the
// test and to the program. The current folder belongs to the whole process, so tests cannot share
// one process in parallel.
class CliTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // An array and not a pointer to a literal, because mkdtemp writes the chosen name over the
        // six X's.
        char pattern[] = "/tmp/cli_test.XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder_ = pattern;
        // Kept before the change of folder, for TearDown to return to.
        previous_ = fs::current_path();
        fs::current_path(folder_);
    }
    void TearDown() override {
        // Leaves the folder before it is removed, so the next test does not start in a folder that
        // no longer exists.
        fs::current_path(previous_);
        fs::remove_all(folder_);
    }

    // Runs the program through the shell and collects what it left. Each word is quoted, the
    // working folder is the test's, and the streams go to two files that the next call overwrites,
    // which is why the texts are read into the result at once. Directory listings of the test
    // folder also see stdout.txt and stderr.txt.
    RunResult run(const std::vector<std::string>& args, const std::string& program = DEWLET_RUN) {
        // A run that hangs is ended and fails the test rather than the suite.
        std::string command = "timeout -k 5 60 " + quoted(program);
        for (const std::string& a : args) {
            command += ' ';
            command += quoted(a);
        }
        // The two streams are kept apart so that tests can ask for a message on standard error and
        // a parsable document, or nothing, on standard output.
        command += " >" + quoted((folder_ / "stdout.txt").string()) + " 2>" +
                   quoted((folder_ / "stderr.txt").string());
        const int status = std::system(command.c_str());
        RunResult r;
        // std::system returns a wait status and not the exit code. An end by signal becomes -1,
        // which no test expects, so it cannot pass for an ordinary failure.
        r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.out = read_whole(folder_ / "stdout.txt");
        r.err = read_whole(folder_ / "stderr.txt");
        return r;
    }

    // The three formats of one call.
    void run_all_formats(const std::vector<std::string>& args, std::vector<Output>* table,
                         std::vector<Output>* csv, std::vector<Output>* json,
                         const UnitNames& names = US_NAMES) {
        for (const char* format : {"table", "csv", "json"}) {
            // These come before the caller's arguments, so a caller may give --data again and have
            // its own folder used.
            std::vector<std::string> a = {"--data", DATA.string(), "--format", format};
            a.insert(a.end(), args.begin(), args.end());
            const RunResult r = run(a);
            // Returns from this helper only, not from the test. The outputs not yet filled stay
            // empty, which is why callers go on to assert the sizes.
            ASSERT_EQ(r.status, 0) << r.err;
            // The first letters t, c and j are enough to choose the parser.
            if (format[0] == 't') *table = parse_table(r.out);
            if (format[0] == 'c') *csv = parse_csv(r.out, names);
            if (format[0] == 'j') *json = parse_json(r.out, names);
        }
    }

    fs::path folder_;
    fs::path previous_;
};

// How far two outputs' numbers may be apart: what their formats print.
struct Tolerance {
    // The largest differences allowed, in the units of the second output; 0 asks for equal
    // numbers.
    double water, temp, fraction, deficit;
};

// The same days in `b` as in `a`, b's amounts and temperatures converted from
// a's US units to metric when `metric` (the program's inch, 25.2 mm), each
// within the tolerance; the rest equal.
void expect_rows(const Output& a, const Output& b, bool metric, Tolerance t, const char* what) {
    // Names the pair of formats in each failure below; the date added inside the loop then names
    // the day.
    SCOPED_TRACE(what);
    const double per_inch = metric ? 25.2 : 1.0;
    // A reading of 50 deg F becomes (50 - 32) * 5 / 9 = 10 deg C. With equal units the number
    // passes through untouched, so a tolerance of 0 can hold.
    auto temperature = [metric](double f) { return metric ? (f - 32.0) * 5.0 / 9.0 : f; };
    EXPECT_EQ(a.file, b.file);
    EXPECT_EQ(a.due, b.due);
    EXPECT_NEAR(a.trigger_pct, b.trigger_pct, 0.01);
    // Stops at a different number of days, because the loop indexes both lists by the same
    // position.
    ASSERT_EQ(a.rows.size(), b.rows.size());
    for (std::size_t i = 0; i < a.rows.size(); ++i) {
        const Row& x = a.rows[i];
        const Row& y = b.rows[i];
        SCOPED_TRACE(x.date);
        EXPECT_EQ(x.date, y.date);
        EXPECT_EQ(x.kind, y.kind);
        EXPECT_NEAR(y.rain, x.rain * per_inch, t.water);
        EXPECT_NEAR(y.tmin, temperature(x.tmin), t.temp);
        EXPECT_NEAR(y.tmax, temperature(x.tmax), t.temp);
        EXPECT_NEAR(y.irr, x.irr * per_inch, t.water);
        EXPECT_EQ(x.cover, y.cover);
        EXPECT_EQ(x.percent, y.percent);
        // If y has no fraction, x may have none either. The opposite case fails in EXPECT_NEAR,
        // since a difference with NAN is within no tolerance.
        if (std::isnan(y.fraction))
            EXPECT_TRUE(std::isnan(x.fraction));
        else
            EXPECT_NEAR(x.fraction, y.fraction, t.fraction);
        EXPECT_EQ(x.state, y.state);
        // The deficits must be missing on the same days; only then are the amounts compared, as a
        // missing one has no distance.
        EXPECT_EQ(std::isnan(x.deficit), std::isnan(y.deficit));
        if (!std::isnan(x.deficit)) {
            EXPECT_NEAR(y.deficit, x.deficit * per_inch, t.deficit);
        }
    }
}

// Two formats of one run: the table shows four decimals of the fraction and
// two of the deficit.
void expect_same_rows(const Output& a, const Output& b, const char* what) {
    // Half of the last printed digit is the most that rounding can move a number: 0.005 for two
    // decimals and 5e-5 for four. The deficit has a trifle more for the binary representation of
    // values lying on the half. Temperatures must be equal.
    expect_rows(a, b, false, {0.005, 0.0, 5e-5, 0.0051}, what);
}

} // namespace

// Compares the formats with the JSON, which prints the most exact numbers, then holds the JSON
// against the season read in-process. Agreement of the formats alone would not show a mistake they
// have in common.
TEST_F(CliTest, FormatsAgreeWithEachOtherAndWithTheSeasonFiles) {
    struct Case {
        const char* file;
        const char* today;
    } cases[] = {
        {"SUMMER.MGT", "2026-06-15"}, {"SPRING.MGT", "2026-05-01"}, {"LEAP.MGT", "2024-02-10"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const fs::path path = DATA / c.file;
        std::vector<Output> table, csv, json;
        run_all_formats({"--today", c.today, path.string()}, &table, &csv, &json);
        ASSERT_EQ(json.size(), 1u);
        ASSERT_EQ(csv.size(), 1u);
        ASSERT_EQ(table.size(), 1u);
        expect_same_rows(json[0], csv[0], "csv");
        expect_same_rows(json[0], table[0], "table");

        // Reads the same file with the program's own reader, so the expected values come from the
        // season's day arrays and not from a copy typed into the test.
        Season season(path);
        ASSERT_TRUE(season.ok);
        const DailyBlock* d = season.record.daily;
        const std::vector<Row>& rows = json[0].rows;
        // A season runs from planting to the last day of its year, both included: for SUMMER, 365
        // - 130 + 1 = 236 rows.
        ASSERT_EQ(rows.size(),
                  static_cast<std::size_t>(season.last_day() - season.first_day() + 1));
        EXPECT_EQ(rows.front().yyddd, season.record.PDATE);
        EXPECT_EQ(rows.back().yyddd % 1000, season.last_day());
        for (const Row& row : rows) {
            const int day = row.yyddd % 1000;
            SCOPED_TRACE(row.date);
            // The minimum temperature decides whether a day counts as entered. The arrays are
            // indexed by the day of the year, so day is used without an offset.
            if (d->TMIN[day] > MISSING) {
                EXPECT_EQ(row.kind, "observed");
                EXPECT_EQ(row.tmin, d->TMIN[day]);
                EXPECT_NEAR(row.rain, d->RAIN[day], 0.005);
                EXPECT_NEAR(row.irr, d->IRR[day], 0.005);
                EXPECT_EQ(row.cover, d->COVER[day]);
            } else {
                // Without --temp and --cover a day that was not entered takes the normals, no rain
                // and the cover letter L.
                EXPECT_EQ(row.kind, "predicted");
                EXPECT_EQ(row.tmin, d->NTMIN[day]); // mild: the normals unchanged
                EXPECT_EQ(row.tmax, d->NTMAX[day]);
                EXPECT_EQ(row.rain, 0.0);
                EXPECT_EQ(row.cover, 'L');
            }
        }

        // CSV gives each day's own solar value, none on a predicted day.
        for (const Row& row : csv[0].rows) {
            const int day = row.yyddd % 1000;
            SCOPED_TRACE(row.date);
            // An observed day may lack the solar value, so the day's kind alone does not tell
            // whether the field is filled.
            if (row.kind == "observed" && d->SOLRD[day] > MISSING)
                EXPECT_NEAR(row.solar_mj, d->SOLRD[day], 0.005);
            else
                EXPECT_TRUE(std::isnan(row.solar_mj));
        }

        // The due day: the first simulated day from today on below the trigger.
        std::string due;
        for (const Row& row : rows)
            if (row.date >= c.today && row.yyddd % 1000 <= 365 && row.state != "above") {
                due = row.date;
                break;
            }
        EXPECT_EQ(json[0].due, due);
        EXPECT_NEAR(json[0].trigger_pct, season.record.TRGGR * 100.0, 0.01);
    }
}

// Every number of every day of each bundled season against the reference run
// in tests/data/runs (written by its regenerate.sh, only on purpose).
TEST_F(CliTest, WholeRunsMatchTheReferenceCsv) {
    const fs::path runs = fs::path(DEWLET_TEST_DATA_DIR) / "runs";
    std::ifstream list(runs / "seasons.txt");
    int seasons = 0;
    // The list holds a file name and the day to take as today on each line. A list that is missing
    // or empty would run no season at all, and the count after the loop catches that.
    for (std::string season, today; list >> season >> today; ++seasons) {
        SCOPED_TRACE(season);
        fs::copy_file(DATA / season, season); // the file column holds the bare name
        const RunResult r =
            run({"--data", DATA.string(), "--format", "csv", "--today", today, season});
        ASSERT_EQ(r.status, 0) << r.err;
        // SUMMER.MGT is compared with SUMMER.csv, the name up to its first dot.
        const std::string expected =
            read_whole(runs / (season.substr(0, season.find('.')) + ".csv"));
        ASSERT_FALSE(expected.empty());
        // Equal bytes settle the matter. Only when they differ are the outputs walked line by
        // line, to report the first differing line and not two whole documents.
        if (r.out == expected) continue;
        std::istringstream got(r.out), want(expected);
        std::string g, w;
        for (int line = 1; std::getline(want, w); ++line) {
            // An output shorter than the reference fails on a readable text, where g would
            // otherwise still hold the line before.
            if (!std::getline(got, g)) g = "(no line)";
            ASSERT_EQ(g, w) << "line " << line
                            << " (a meant change: tests/data/runs/regenerate.sh)";
        }
        // Reached when each line of the reference was found but the bytes still differ, as when
        // the run printed more lines.
        ADD_FAILURE() << "lines after the reference's end";
    }
    EXPECT_EQ(seasons, 3);
}

// FIELD.MGT is SUMMER.MGT with a field section: a name, a system, an area,
// readings (one of them after the run's today) and a key of a later version.
TEST_F(CliTest, ReadingsAndTheFieldReachEveryOutput) {
    // Follows one accepted reading, 90 % on 1 June 2026, through the CSV, the JSON, the summary
    // and the table, and one refused reading to its message.
    fs::copy_file(FIXTURES / "FIELD.MGT", "FIELD.MGT");
    const std::vector<std::string> base = {"--data", DATA.string(), "--today", "2026-06-15"};
    std::vector<std::string> args = base;
    // A season with readings and one without in the same run: the extra column is then there for
    // both, and SPRING's rows carry 0 in it.
    args.insert(args.end(), {"--format", "csv", "FIELD.MGT", (DATA / "SPRING.MGT").string()});
    RunResult r = run(args);
    // A reading that cannot be used is told on standard error but does not fail the run.
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(contains(r.err, "dewlet-run: FIELD.MGT: not used: The reading of 2026-06-19 is "
                                "after today (2026-06-15)"))
        << r.err;
    std::istringstream csv(r.out);
    std::string line;
    std::getline(csv, line);
    EXPECT_EQ(line, "file,date,yyddd,kind,rain_in,tmin_f,tmax_f,irr_in,cover,solar_mj,"
                    "soil_water_pct,fraction,state,trigger_pct,due,deficit_in,reading");
    // SUMMER's rows up to the reading's day are the reference's, with the column added.
    std::istringstream reference(read_whole(fs::path(DEWLET_TEST_DATA_DIR) / "runs/SUMMER.csv"));
    std::string want;
    std::getline(reference, want);
    int readings = 0, rows = 0, spring_rows = 0;
    // True until the row of the reading. From that day on the soil water starts from the value
    // read, so the rows no longer have to match a run without readings.
    bool before = true;
    while (std::getline(csv, line)) {
        const std::vector<std::string> f = split_csv_line(line);
        ASSERT_EQ(f.size(), 17u) << line;
        if (f[0] != "FIELD.MGT") {
            ++spring_rows;
            EXPECT_EQ(f[16], "0");
            continue;
        }
        ++rows;
        // 26152 is 1 June 2026: 151 days pass from January to May.
        if (f[2] == "26152") {
            ++readings;
            EXPECT_EQ(f[16], "1");
            EXPECT_EQ(f[10], "90");
            before = false;
        } else {
            EXPECT_EQ(f[16], "0") << line;
        }
        // The reference is read in step with FIELD's rows; its header was taken off before the
        // loop. Once before is false no further line is read.
        if (before && std::getline(reference, want)) {
            // The reference row belongs to SUMMER.MGT, so its first field is exchanged for this
            // file's name and the 0 of the reading column added.
            EXPECT_EQ(line, "FIELD.MGT" + want.substr(want.find(',')) + ",0");
        }
    }
    EXPECT_EQ(readings, 1);
    // Planted on day 130: 365 - 130 + 1 rows, the same as SUMMER.
    EXPECT_EQ(rows, 236);
    EXPECT_GT(spring_rows, 0);

    // A run without readings keeps its columns.
    r = run({"--data", DATA.string(), "--today", "2026-06-15", "--format", "csv",
             (DATA / "SPRING.MGT").string()});
    // Only the header line is searched; the word could stand elsewhere in the output for other
    // reasons.
    EXPECT_FALSE(contains(r.out.substr(0, r.out.find('\n')), "reading"));

    // JSON: the field object, each row's reading flag.
    args = base;
    args.insert(args.end(), {"--format", "json", "FIELD.MGT"});
    r = run(args);
    ASSERT_EQ(r.status, 0) << r.err;
    const QJsonObject season = QJsonDocument::fromJson(QByteArray::fromStdString(r.out))
                                   .object()["seasons"]
                                   .toArray()[0]
                                   .toObject();
    const QJsonObject outlook = season["outlook"].toObject();
    const QJsonObject field = outlook["field"].toObject();
    EXPECT_EQ(field["name"].toString().toStdString(), "North pivot");
    // A key the field section does not give is null in the document, not an empty text.
    EXPECT_TRUE(field["crop"].isNull());
    EXPECT_TRUE(field["last_irrigation"].isNull());
    EXPECT_EQ(field["last_reading"].toString().toStdString(), "2026-06-01");
    EXPECT_EQ(field["last_reading_pct"].toInt(), 90);
    ASSERT_EQ(field["unused_readings"].toArray().size(), 1);
    ASSERT_FALSE(outlook["due"].isNull());
    const QJsonObject application = field["application"].toObject();
    // The other amounts follow from this one. A refill of 2 in would make it 2.5 in, the run time
    // 2.5 / 0.5 = 5 hours, 3 passes and a volume of 2.5 * 40 = 100 acre-inches.
    const double gross = outlook["refill_in"].toDouble() / 0.8;
    EXPECT_NEAR(application["gross_in"].toDouble(), gross, 1e-4);
    EXPECT_NEAR(application["run_time_h"].toDouble(), gross / 0.5, 0.01);
    // A part of a pass has to be driven as a whole one, so the count is rounded up.
    EXPECT_EQ(application["passes"].toInt(), static_cast<int>(std::ceil(gross)));
    EXPECT_NEAR(application["volume_acre_in"].toDouble(), gross * 40, 0.01);
    const std::string text = outlook["text"].toString().toStdString();
    // rfind with position 0 can match only at the start of the text, which makes it a test of how
    // the sentence begins.
    EXPECT_EQ(text.rfind("North pivot: ", 0), 0u) << text;
    EXPECT_TRUE(contains(text, "; soil water read on 2026-06-01: 90 %")) << text;
    // Counted, so the test fails both when no row carries the mark and when a second one does.
    int flagged = 0;
    for (const QJsonValue& row : season["rows"].toArray())
        if (row.toObject()["reading"].toBool()) {
            ++flagged;
            EXPECT_EQ(row.toObject()["date"].toString().toStdString(), "2026-06-01");
        }
    EXPECT_EQ(flagged, 1);

    // The summary's last columns; the table marks the reading's row.
    args = base;
    args.insert(args.end(), {"--format", "csv", "--summary", "FIELD.MGT"});
    r = run(args);
    std::istringstream summary(r.out);
    // Read twice into the same variable: the first line is the header, the second, which stays, is
    // the season.
    std::getline(summary, line);
    std::getline(summary, line);
    const std::vector<std::string> f = split_csv_line(line);
    ASSERT_EQ(f.size(), 32u) << line;
    // Positions in the summary's header: 21 is gross_in, 23 passes, 27 last_reading and 28
    // last_reading_pct. The header itself is spelled out in
    // SummaryGivesOneLinePerSeasonInEveryFormat.
    EXPECT_NEAR(std::stod(f[21]), gross, 0.0005);
    EXPECT_EQ(f[23], std::to_string(static_cast<int>(std::ceil(gross))));
    EXPECT_EQ(f[27], "2026-06-01");
    EXPECT_EQ(f[28], "90");
    EXPECT_EQ(f[31], "North pivot"); // the farm's field column takes the section's name
    args = base;
    args.push_back("FIELD.MGT");
    r = run(args);
    EXPECT_TRUE(contains(r.out, "2026-06-01  observed") || contains(r.out, "2026-06-01  predicted"));
    // The two spaces after the date belong to the table's column gap and keep the search away from
    // dates in sentences.
    const std::size_t at = r.out.find("2026-06-01  ");
    ASSERT_NE(at, std::string::npos);
    // Cut at the end of that line, so a mark in some later row does not satisfy the test.
    EXPECT_TRUE(contains(r.out.substr(at, r.out.find('\n', at) - at), "  reading"));
}

// --units metric: each bundled season's every day in every format, against
// the US output of the same run (which the reference CSVs hold byte for byte).
TEST_F(CliTest, MetricOutputsAreTheUsOutputsConverted) {
    std::ifstream list(fs::path(DEWLET_TEST_DATA_DIR) / "runs" / "seasons.txt");
    int seasons = 0;
    for (std::string season, today; list >> season >> today; ++seasons) {
        SCOPED_TRACE(season);
        const std::vector<std::string> us_args = {"--today", today, (DATA / season).string()};
        std::vector<std::string> metric_args = us_args;
        // Put in front so that the season file stays the last argument.
        metric_args.insert(metric_args.begin(), {"--units", "metric"});
        std::vector<Output> table, csv, json, metric_table, metric_csv, metric_json;
        run_all_formats(us_args, &table, &csv, &json);
        run_all_formats(metric_args, &metric_table, &metric_csv, &metric_json, METRIC_NAMES);
        ASSERT_EQ(metric_table.size(), 1u);
        ASSERT_EQ(metric_csv.size(), 1u);
        ASSERT_EQ(metric_json.size(), 1u);
        // Printed: mm and deg C to a tenth against hundredths of an inch and
        // whole deg F; the deficit in mm with one decimal fewer than inches.
        expect_rows(table[0], metric_table[0], true, {0.0501, 0.0501, 0.0, 0.18}, "table");
        expect_rows(csv[0], metric_csv[0], true, {0.0501, 0.0501, 0.0, 0.0182}, "csv");
        // The JSON temperatures are the model's own inputs.
        expect_rows(json[0], metric_json[0], true, {0.0501, 1e-5, 0.0, 0.0019}, "json");

        const RunResult text = run({"--data", DATA.string(), "--units", "metric", "--today",
                                    today, (DATA / season).string()});
        EXPECT_TRUE(contains(text.out, "\n                       (mm)   (C)   (C)  (mm)         (%)"
                                       "             (mm)\n"))
            << text.out;
        EXPECT_TRUE(contains(text.out, "\ntrigger: ")) << "the trigger as it is";
        EXPECT_FALSE(contains(text.out, " in rain")) << text.out;
    }
    EXPECT_EQ(seasons, 3);
}

// The outlook, the summaries and the chart in metric: mm first, inches after;
// keys that name their unit; the same dates, statuses and settings.
TEST_F(CliTest, MetricOutlookSummaryAndChart) {
    const std::string summer = (DATA / "SUMMER.MGT").string();
    const std::vector<std::string> base = {"--data", DATA.string(), "--today", "2026-07-08"};
    // Returns standard output alone, which is all the parsers below need. EXPECT is used because
    // the lambda returns a value; the run's messages are attached to the failure.
    auto with = [&](std::vector<std::string> more) {
        std::vector<std::string> args = base;
        args.insert(args.end(), more.begin(), more.end());
        const RunResult r = run(args);
        EXPECT_EQ(r.status, 0) << r.err;
        return r.out;
    };
    const QJsonObject us = QJsonDocument::fromJson(QByteArray::fromStdString(
                                                       with({"--format", "json", summer})))
                               .object()["seasons"]
                               .toArray()[0]
                               .toObject();
    const QJsonObject metric =
        QJsonDocument::fromJson(
            QByteArray::fromStdString(with({"--units", "metric", "--format", "json", summer})))
            .object()["seasons"]
            .toArray()[0]
            .toObject();
    const QJsonObject o = metric["outlook"].toObject();
    const double refill_mm = o["refill_mm"].toDouble(), refill_in = o["refill_in"].toDouble();
    // Both runs print the refill in both units, so the mm must be equal to the last digit. The
    // unit option changes the order and the names, not the figure.
    EXPECT_EQ(refill_mm, us["outlook"].toObject()["refill_mm"].toDouble());
    char sentence[200];
    // Built with the program's own rounding from the refill in the JSON, so the sentence is
    // checked word for word without a fixed amount. The inch is 2.52 cm: 40 in give 100.8 cm, and
    // 125 cm give 49.6 in.
    std::snprintf(sentence, sizeof sentence,
                  "irrigation due on 2026-07-14 (predicted), in 6 days: about %.0f mm (%.1f in) "
                  "refills the 100.8 cm management depth, counted to 125 cm (49.6 in) in whole "
                  "model layers; ",
                  refill_mm, refill_in);
    EXPECT_EQ(o["text"].toString().toStdString().rfind(sentence, 0), 0u) << sentence;
    const QJsonObject so_far = o["season_so_far"].toObject();
    const QJsonObject us_so_far = us["outlook"].toObject()["season_so_far"].toObject();
    // The metric sum is printed to a tenth of a millimetre, so it may lie half a tenth from the
    // converted inches.
    EXPECT_NEAR(so_far["rain_mm"].toDouble(), us_so_far["rain_in"].toDouble() * 25.2, 0.05);
    EXPECT_NEAR(so_far["irrigation_mm"].toDouble(), us_so_far["irrigation_in"].toDouble() * 25.2,
                0.05);
    EXPECT_FALSE(so_far.contains("rain_in"));
    EXPECT_EQ(metric["temp_offset_c"].toDouble(), 0.0);
    EXPECT_FALSE(metric.contains("temp_offset_f"));
    const QJsonObject hot = o["scenarios"].toArray()[0].toObject();
    EXPECT_EQ(hot["setting"].toString(), "sunny, hot");
    // The setting's step is 10 deg F. A difference of temperatures is scaled without taking off
    // 32: 10 * 5 / 9 = 5.56, printed as 5.6.
    EXPECT_EQ(hot["temp_offset_c"].toDouble(), 5.6);
    EXPECT_EQ(hot["due"], us["outlook"].toObject()["scenarios"].toArray()[0].toObject()["due"]);
    // The US names must be gone, or a reader could take millimetres for inches.
    for (const char* key : {"rain_in", "tmin_f", "tmax_f", "irr_in", "deficit_in"})
        EXPECT_FALSE(metric["rows"].toArray()[0].toObject().contains(key)) << key;

    std::istringstream csv(with({"--units", "metric", "--summary", "--format", "csv", summer}));
    std::string header, line;
    std::getline(csv, header);
    std::getline(csv, line);
    EXPECT_EQ(header, "file,site,soil,planting,soil_water_pct,status,due,days_until_due,refill_mm,"
                      "refill_in,earliest_due,earliest_setting,latest_due,latest_setting,reason,"
                      "last_observed,days_without_data,days_below_observed,days_below_predicted,"
                      "depth_cm,counted_to_cm,gross_mm,run_time_h,passes,pass_mm,volume_acre_in,"
                      "volume_m3,last_reading,last_reading_pct,overdue_since,stale,field");
    const std::vector<std::string> fields = split_csv_line(line);
    ASSERT_EQ(fields.size(), 32u) << line;
    EXPECT_NEAR(std::stod(fields[21]), refill_mm, 0.006); // no system: the gross is the refill
    // In metric the refill in mm comes before the one in inches, the reverse of the US order, so
    // positions 8 and 9 change places. Both are compared as text to check the number of decimals
    // too.
    EXPECT_EQ(fields[8], format_text("%.1f", refill_mm));
    EXPECT_EQ(fields[9], format_text("%.3f", refill_in));
    EXPECT_EQ(fields[19], "100.8");
    EXPECT_EQ(fields[20], "125.0");

    const std::string table = with({"--units", "metric", "--summary", summer});
    EXPECT_TRUE(contains(table, format_text(" %6.1f ", refill_mm))) << table;

    // Only the chart file matters here; the lambda still checks that the run succeeded.
    with({"--units", "metric", "--chart", "summer.svg", summer});
    const std::string svg = read_whole("summer.svg");
    EXPECT_TRUE(contains(svg, "Rain and irrigation (mm)"));
    EXPECT_FALSE(contains(svg, "(inches)"));
    EXPECT_TRUE(contains(svg, format_text("due: about %.0f mm (%.1f in)", refill_mm, refill_in)));
    with({"--chart", "summer-us.svg", summer});
    EXPECT_TRUE(contains(read_whole("summer-us.svg"), "Rain and irrigation (inches)"));
}

// Two-digit years above 94 are 19xx, 94 and below 20xx, in every date printed.
TEST_F(CliTest, DatesTakeTheCenturyFromThePivot) {
    const struct {
        const char* pdate;
        const char* today;
        const char* planted;
    } cases[] = {{" 95110", "1995-05-01", "1995-04-20"}, {" 94110", "2094-05-01", "2094-04-20"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pdate);
        std::string season = read_whole(DATA / "SPRING.MGT");
        // The planting date is exchanged for one of the same six characters, which leaves the
        // columns of the file in place. If the bundled season no longer held that text, replace
        // would throw and the test could not pass on an unchanged year.
        season.replace(season.find(" 26110"), 6, c.pdate);
        std::ofstream("YEAR.MGT", std::ios::binary) << season;
        const RunResult r =
            run({"--data", DATA.string(), "--format", "csv", "--today", c.today, "YEAR.MGT"});
        ASSERT_EQ(r.status, 0) << r.err;
        const std::vector<Output> csv = parse_csv(r.out);
        ASSERT_EQ(csv.size(), 1u);
        ASSERT_FALSE(csv[0].rows.empty());
        // Day 110 is 20 April in both years, neither being a leap year: 31 + 28 + 31 days, then
        // 20.
        EXPECT_EQ(csv[0].rows.front().date, c.planted);
        // The last row lies in the same year as planting, so its first four characters show that
        // the century holds through the season.
        EXPECT_EQ(csv[0].rows.back().date.substr(0, 4), std::string(c.planted, 4));
    }
}

TEST_F(CliTest, TableSaysWhenIrrigationIsDue) {
    // The date in the sentence is compared with the one parsed from it, which also proves that the
    // line starts after a line break and goes on with "(predicted), in ".
    RunResult r =
        run({"--data", DATA.string(), "--today", "2026-06-15", (DATA / "SUMMER.MGT").string()});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<Output> table = parse_table(r.out);
    ASSERT_EQ(table.size(), 1u);
    ASSERT_FALSE(table[0].due.empty());
    EXPECT_TRUE(contains(r.out, "\nirrigation due on " + table[0].due + " (predicted), in "))
        << r.out;

    // The model does not simulate day 366, whose row has no soil water at all;
    // a soil below the trigger on day 365 is still overdue then, refilled
    // today, but the row carries no due mark.
    r = run({"--data", DATA.string(), "--today", "2024-12-31", "--format", "json",
             (DATA / "LEAP.MGT").string()});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<Output> leap = parse_json(r.out);
    ASSERT_EQ(leap.size(), 1u);
    // LEAP is planted on 1 January of a leap year, so each of the 366 days has a row, the last one
    // included.
    ASSERT_EQ(leap[0].rows.size(), 366u);
    const Row& last = leap[0].rows.back();
    EXPECT_EQ(last.date, "2024-12-31");
    EXPECT_EQ(last.kind, "predicted");
    EXPECT_TRUE(std::isnan(last.fraction));
    EXPECT_EQ(last.percent, -1);
    EXPECT_EQ(last.state, "");
    // The season's summary has no due day because no row carries one, while the outlook checked
    // below answers the other question, what to do today, and names 31 December.
    EXPECT_EQ(leap[0].due, "");
    EXPECT_TRUE(contains(r.out, "\"status\": \"overdue\", ")) << r.out.substr(r.out.size() - 2000);
    EXPECT_TRUE(contains(r.out, "\"due\": \"2024-12-31\", \"days_until_due\": 0"));
    r = run({"--data", DATA.string(), "--today", "2024-12-31", "--format", "csv",
             (DATA / "LEAP.MGT").string()});
    const std::vector<Output> leap_csv = parse_csv(r.out);
    ASSERT_EQ(leap_csv.size(), 1u);
    // The CSV marks the due day in its rows alone, so here none may be marked.
    for (const Row& row : leap_csv[0].rows) EXPECT_FALSE(row.due) << row.date;
}

// Settings sharing the earliest or the latest due day are all named, or
// counted: SUMMER on 8 July with a hand-edited trigger of 0.5035.
// A season file with more layer lines than its NLAYR runs on NLAYR layers, as
// the file format reads it, with a warning naming the file and the counts.
TEST_F(CliTest, LayerLinesBeyondNlayrAreWarnedOfAndNotRead) {
    const std::string summer = read_whole(DATA / "SUMMER.MGT");
    // Eight and ten are written to the same width, so the replacement moves no column. The text
    // starts with the line break to match at the beginning of a line.
    const std::string ten = "\n    10  0.13", eight_layers = "\n     8  0.13";
    const std::size_t count = summer.find(ten);
    ASSERT_NE(count, std::string::npos);
    std::string season = summer;
    season.replace(count, ten.size(), eight_layers);
    std::ofstream("EIGHT.MGT", std::ios::binary) << season;
    // The comparison season has its layer lines cut off before the one at 175, which leaves the
    // eight that EIGHT.MGT is expected to use.
    std::string eight = summer.substr(0, summer.find("\n   175 "));
    // The position was found in the whole file and still holds here, since this text is the front
    // part of it and the cut comes after the NLAYR line.
    eight.replace(count, ten.size(), eight_layers);
    std::ofstream("EIGHT_ONLY.MGT", std::ios::binary) << eight << "\n";
    const RunResult r = run(
        {"--data", DATA.string(), "--today", "2026-07-08", "--format", "csv", "EIGHT.MGT"});
    ASSERT_EQ(r.status, 0) << r.err;
    // Compared whole, so the warning is the one thing said. The season still runs and the exit
    // status stays 0.
    EXPECT_EQ(r.err, format_text(msg::EXTRA_LAYER_LINES, "EIGHT.MGT", 10, 8, 8) + "\n");
    const RunResult only = run(
        {"--data", DATA.string(), "--today", "2026-07-08", "--format", "csv", "EIGHT_ONLY.MGT"});
    ASSERT_EQ(only.status, 0) << only.err;
    EXPECT_EQ(only.err, "");
    std::string same = only.out;
    // The two runs differ in the file column, so one name is changed to the other before the
    // outputs are compared byte for byte. 14 is the length of the name searched for; the name put
    // in does not contain it, so the loop ends.
    for (std::size_t at; (at = same.find("EIGHT_ONLY.MGT")) != std::string::npos;)
        same.replace(at, 14, "EIGHT.MGT");
    // Equal output proves that the two surplus layers had no influence on any day.
    EXPECT_EQ(r.out, same);
}

// At a trigger of 0.5035 the nine settings fall on two days: the three sunny ones on 13 July and
// the other six on 14 July. Three names are written out, six are given as a count.
TEST_F(CliTest, SummaryNamesEverySettingThatTies) {
    std::string season = read_whole(DATA / "SUMMER.MGT");
    // Raises the trigger from 0.50 in the season's text. A bundled file without that text makes
    // replace throw, so the test cannot go on with the old trigger.
    season.replace(season.find("100.80  0.50 "), 13, "100.80 0.5035 ");
    std::ofstream("TIE.MGT", std::ios::binary) << season;
    RunResult r = run({"--data", DATA.string(), "--today", "2026-07-08", "--summary", "--format",
                       "csv", "TIE.MGT"});
    ASSERT_EQ(r.status, 0) << r.err;
    std::istringstream csv(r.out);
    std::string line;
    std::getline(csv, line);
    std::getline(csv, line);
    const std::vector<std::string> fields = split_csv_line(line);
    ASSERT_EQ(fields.size(), 32u) << line;
    EXPECT_EQ(fields[10], "2026-07-13");
    EXPECT_EQ(fields[11], "sunny, hot / sunny, mild / sunny, cold");
    EXPECT_EQ(fields[12], "2026-07-14");
    EXPECT_EQ(fields[13], "6 settings");

    // The JSON names each tied setting where the CSV gives a count, so the six can be checked one
    // by one.
    r = run({"--data", DATA.string(), "--today", "2026-07-08", "--format", "json", "TIE.MGT"});
    ASSERT_EQ(r.status, 0) << r.err;
    const QJsonObject outlook = first_outlook(r.out);
    const QJsonArray scenarios = outlook["scenarios"].toArray();
    const QJsonArray latest = outlook["latest_tied"].toArray();
    ASSERT_EQ(latest.size(), 6);
    for (const QJsonValue& name : latest) {
        // Counts the settings of that name that are due on the latest day. It must be exactly 1: 0
        // would be a name that does not belong in the tie, 2 a setting listed twice.
        int due_then = 0;
        for (const QJsonValue& setting : scenarios)
            if (setting.toObject()["setting"] == name)
                due_then += setting.toObject()["due"].toString() == "2026-07-14";
        EXPECT_EQ(due_then, 1) << name.toString().toStdString();
    }
    EXPECT_EQ(outlook["earliest_tied"].toArray().size(), 3);
}

// Runs one season under the two extremes. Observed days must not feel the settings at all, and
// predicted days must differ by exactly the settings' steps. The options are written once with a
// space and once with "=", so both forms are covered.
TEST_F(CliTest, PredictionSettingsChangeOnlyThePredictedDays) {
    const std::string summer = (DATA / "SUMMER.MGT").string();
    std::vector<Output> hot, cold, unused_table, unused_csv;
    run_all_formats({"--today", "2026-06-15", "--temp", "hot", "--cover", "sunny", summer},
                    &unused_table, &unused_csv, &hot);
    run_all_formats({"--today", "2026-06-15", "--temp=cold", "--cover=cloudy", summer},
                    &unused_table, &unused_csv, &cold);
    ASSERT_EQ(hot.size(), 1u);
    ASSERT_EQ(cold.size(), 1u);
    ASSERT_EQ(hot[0].rows.size(), cold[0].rows.size());
    int observed = 0, predicted = 0;
    for (std::size_t i = 0; i < hot[0].rows.size(); ++i) {
        const Row& h = hot[0].rows[i];
        const Row& c = cold[0].rows[i];
        SCOPED_TRACE(h.date);
        // The kind comes from the hot run. Observed weather is compared without tolerance, the
        // model's inputs included, since no setting may touch it.
        if (h.kind == "observed") {
            ++observed;
            EXPECT_EQ(h.tmin, c.tmin);
            EXPECT_EQ(h.cover, c.cover);
            EXPECT_EQ(h.tmin_c, c.tmin_c);
            EXPECT_EQ(h.srad_mj, c.srad_mj);
            EXPECT_EQ(h.water_cm, c.water_cm);
        } else {
            ++predicted;
            // Hot adds 10 deg F to the normals and cold takes 10 off, so the two runs lie 20
            // apart.
            EXPECT_EQ(h.tmin - c.tmin, 20.0);
            EXPECT_EQ(h.tmax - c.tmax, 20.0);
            EXPECT_EQ(h.cover, 'S');
            EXPECT_EQ(c.cover, 'C');
            // The input was converted in single precision, so it may differ from this double by a
            // little; the tolerance is widened to 0.0004 degrees for values of this size.
            EXPECT_NEAR(h.tmin_c, (h.tmin - 32.0) * 5.0 / 9.0, TOLERANCE * 40);
            EXPECT_NEAR(c.tmax_c, (c.tmax - 32.0) * 5.0 / 9.0, TOLERANCE * 40);
            // The ratio of the two covers' radiation shares, 0.9 / 0.4 = 2.25. Dividing removes
            // the day's clear-sky value, which the test would otherwise have to work out.
            EXPECT_NEAR(h.srad_mj / c.srad_mj, 0.9 / 0.4, TOLERANCE);
            EXPECT_EQ(h.water_cm, 0.0);
        }
    }
    // Without these two the test would also pass on a season where one kind of day never occurs.
    EXPECT_GT(observed, 0);
    EXPECT_GT(predicted, 0);
}

// Feeds the inputs shown in the JSON to the model in this process and asks for the very fractions
// the program printed. That proves both that the rows show what the model received and that the
// program does not change its results.
TEST_F(CliTest, FractionsEqualTheModelCalledDirectlyOnTheShownInputs) {
    for (const char* file : {"SUMMER.MGT", "LEAP.MGT"}) {
        SCOPED_TRACE(file);
        const fs::path path = DATA / file;
        const RunResult r = run({"--data", DATA.string(), "--format", "json", "--today",
                                 "2026-06-15", "--temp", "cold", path.string()});
        ASSERT_EQ(r.status, 0) << r.err;
        const std::vector<Output> json = parse_json(r.out);
        ASSERT_EQ(json.size(), 1u);

        Season season(path);
        ASSERT_TRUE(season.ok);
        SeasonRecord& s = season.record;
        // Indexed by the day of the year, so slot 0 is not used. Days before planting stay at zero
        // in the inputs.
        float tmin[DAY_SLOTS] = {}, tmax[DAY_SLOTS] = {}, winp[DAY_SLOTS] = {},
              srad[DAY_SLOTS] = {}, swfrac[DAY_SLOTS] = {};
        for (const Row& row : json[0].rows) {
            const int day = row.yyddd % 1000;
            // The JSON prints enough digits to give back the same single-precision number, so this
            // cast restores the program's input bit for bit. The exact comparison below depends on
            // it.
            tmin[day] = static_cast<float>(row.tmin_c);
            tmax[day] = static_cast<float>(row.tmax_c);
            winp[day] = static_cast<float>(row.water_cm);
            srad[day] = static_cast<float>(row.srad_mj);
        }
        // The model takes each argument by address, so these three values are put into variables
        // of the expected type first.
        int32_t nlayr = s.soil.NLAYR;
        int32_t plday = season.first_day();
        float rtdep = s.PLDEP;
        WBMODEL(&s.daily->ELEV, &s.B, &s.BSTMP, &s.COK, s.soil.SLB, s.soil.SDUL, swfrac,
                s.soil.InitSW, s.soil.SSKS, s.soil.SWCX, s.soil.SLLL, &s.IRDEP, &s.NAO, &nlayr,
                &s.PHYL, &s.PLD, &plday, &s.PNDMX, winp, &s.RDF1, &s.RDF2, &s.RLC, &s.RPF1, &s.RPF2,
                &rtdep, &s.RUE, s.soil.RWUCN, s.soil.SSAT, srad, tmax, tmin);
        for (const Row& row : json[0].rows) {
            if (row.yyddd % 1000 == 366)
                EXPECT_TRUE(std::isnan(row.fraction)) << "no simulated value";
            else
                EXPECT_EQ(static_cast<float>(row.fraction), swfrac[row.yyddd % 1000]) << row.date;
        }
    }
}

TEST_F(CliTest, FilesThatCannotBeReadFailAndTheOthersStillRun) {
    // An existing folder without the soil and weather files, used as a data folder for the third
    // case.
    fs::create_directory("empty");
    const std::string summer = (DATA / "SUMMER.MGT").string();
    const std::string bad = (FIXTURES / "BADLAYER.MGT").string();
    const std::string missing = (folder_ / "NOSUCH.MGT").string();
    struct Case {
        std::string data;
        std::string file;
        std::string first_message; // the reader's own, before "Invalid format - %s: %s"
        std::string reason;        // after it
    } cases[] = {
        {DATA.string(), bad, "",
         format_text(msg::MGT_BAD_LAYER_LINE, 3, "    30 0.100 dry 0.400 0.215 55.20 1.540...")},
        {DATA.string(), missing,
         format_text(msg::CANNOT_OPEN_FILE, missing.c_str(), std::strerror(ENOENT)),
         msg::MGT_NOT_OPENED},
        {"empty", summer,
         format_text(msg::CANNOT_OPEN_WEATHER_FILE, "empty/WEATHER.WTH", std::strerror(ENOENT)),
         format_text(msg::MGT_SITE_NOT_LOADED, "Cedar Hollow")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const RunResult r =
            run({"--data", c.data, "--format", "json", c.file, (DATA / "SPRING.MGT").string()});
        // The reader may first say what went wrong and then closes with this line, which names the
        // season file. Both are expected on standard error.
        const std::string invalid =
            format_text(msg::INVALID_FORMAT, c.file.c_str(), c.reason.c_str());
        EXPECT_EQ(r.status, 1);
        EXPECT_TRUE(contains(r.err, invalid)) << r.err;
        if (!c.first_message.empty()) {
            EXPECT_TRUE(contains(r.err, c.first_message)) << r.err;
            // The order matters to the person reading: the cause comes first, then the season it
            // stopped.
            EXPECT_LT(r.err.find(c.first_message), r.err.find(invalid));
        }
        // Without the weather file no season opens; otherwise SPRING still runs.
        const std::vector<Output> json = parse_json(r.out);
        // Parsed even when no season ran: the document must then still be valid and hold an empty
        // list.
        EXPECT_EQ(json.size(), c.data == "empty" ? 0u : 1u);
    }
}

// These seasons are read without trouble and are refused before the model runs, with "cannot run"
// in place of "Invalid format".
TEST_F(CliTest, SeasonsThatCannotRunSayWhyAndTheOthersStillRun) {
    const std::string summer = (DATA / "SUMMER.MGT").string();
    struct Case {
        const char* file;
        const char* reason;
    } cases[] = {
        {"NOLAYERS.MGT", "the soil profile has no layers"},
        {"NODEPTH.MGT", "the management depth must be greater than 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = (FIXTURES / c.file).string();
        const RunResult r = run({"--data", DATA.string(), "--format", "json", "--today",
                                 "2026-07-08", path, summer});
        // One season that fails makes the exit status 1, although the other season's result is
        // printed in full.
        EXPECT_EQ(r.status, 1);
        EXPECT_TRUE(contains(r.err, "dewlet-run: " + path + ": cannot run: " + c.reason)) << r.err;
        const std::vector<Output> json = parse_json(r.out);
        ASSERT_EQ(json.size(), 1u);
        EXPECT_EQ(json[0].file, summer);
    }
}

// One line per season: file, site, soil, planting, today's water, status, due
// day, days to it, refill, earliest and latest due day of the nine settings.
TEST_F(CliTest, SummaryGivesOneLinePerSeasonInEveryFormat) {
    // Five files but four lines: BADLAYER.MGT cannot be read and has no line, while NODEPTH.MGT is
    // read and keeps a line that says why it cannot run.
    const std::vector<std::string> files = {
        (DATA / "SUMMER.MGT").string(), (DATA / "SPRING.MGT").string(),
        (FIXTURES / "BADLAYER.MGT").string(), (DATA / "LEAP.MGT").string(),
        (FIXTURES / "NODEPTH.MGT").string()};
    // In the order of the lines, which leaves out the file that cannot be read.
    const char* statuses[] = {"due", "overdue", "season over", "cannot run"};
    // "--sort file" keeps the order of the command line, so line i can be compared with row i of
    // the tables below. The default order is tested at the end.
    std::vector<std::string> args = {"--data",    DATA.string(), "--today", "2026-07-08",
                                     "--summary", "--sort",      "file"};
    args.insert(args.end(), files.begin(), files.end());

    std::vector<std::string> csv_args = args;
    csv_args.insert(csv_args.begin(), {"--format", "csv"});
    RunResult r = run(csv_args);
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(contains(r.err, "Invalid format - " + files[2] + ": layer line 3")) << r.err;
    EXPECT_TRUE(contains(r.err, "cannot run: the management depth must be greater than 0"));
    std::istringstream csv(r.out);
    std::string line;
    std::getline(csv, line);
    EXPECT_EQ(line, "file,site,soil,planting,soil_water_pct,status,due,days_until_due,refill_in,"
                    "refill_mm,earliest_due,earliest_setting,latest_due,latest_setting,reason,"
                    "last_observed,days_without_data,days_below_observed,days_below_predicted,"
                    "depth_in,counted_to_in,gross_in,run_time_h,passes,pass_in,volume_acre_in,"
                    "volume_m3,last_reading,last_reading_pct,overdue_since,stale,field");
    std::vector<std::vector<std::string>> lines;
    while (std::getline(csv, line)) lines.push_back(split_csv_line(line));
    ASSERT_EQ(lines.size(), 4u);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(lines[i].size(), 32u);
        EXPECT_EQ(lines[i][5], statuses[i]);
    }
    // What each rests on: SUMMER has weather to today, SPRING none in its 80
    // days, LEAP to 21 January 2024; the 40 in (100.8 cm) of SUMMER are
    // counted to 125 cm, and the depth of a season that cannot run is not known.
    const std::vector<std::vector<std::string>> basis = {
        {"2026-07-08", "0", "0", "0", "40.000", "49.603"},
        {"", "80", "0", "32", "30.000", "30.556"},
        {"2024-01-21", "899", "0", "342", "20.000", "22.619"},
        {"", "80", "0", "0", "", ""},
    };
    // Overdue since, and stale: SPRING and NODEPTH have no weather; LEAP's
    // season is over, so its old weather is not flagged.
    const std::vector<std::vector<std::string>> farm = {
        {"", "0", ""}, {"2026-06-07", "1", ""}, {"", "0", ""}, {"", "1", ""}};
    // Columns 15 to 20 are the basis, 29 to 31 the farm's. For LEAP, 21 January 2024 to 8 July
    // 2026 is 345 + 365 + 189 = 899 days. SPRING is overdue since 7 June, day 158, so 189 - 158 +
    // 1 = 32 days are below the trigger.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(std::vector<std::string>(lines[i].begin() + 15, lines[i].begin() + 21), basis[i])
            << i;
        EXPECT_EQ(std::vector<std::string>(lines[i].begin() + 29, lines[i].end()), farm[i]) << i;
    }
    EXPECT_EQ(lines[0][0], files[0]);
    EXPECT_EQ(lines[0][2], "IB00000005");
    EXPECT_EQ(lines[0][3], "2026-05-10");
    EXPECT_EQ(lines[1][6], "2026-07-08"); // overdue: the refill is for today
    EXPECT_EQ(lines[1][7], "0");
    EXPECT_EQ(lines[2][6], "");           // season over: no due day
    EXPECT_EQ(lines[3][14], "the management depth must be greater than 0");

    // The same figures as the full run of SUMMER.
    const RunResult full = run({"--data", DATA.string(), "--today", "2026-07-08", "--format",
                                "json", files[0]});
    ASSERT_EQ(full.status, 0) << full.err;
    // The summary must not have a calculation of its own: its due day, days and refill have to be
    // those of a full run on the same day.
    const QJsonObject outlook = first_outlook(full.out);
    EXPECT_EQ(lines[0][6], outlook["due"].toString().toStdString());
    EXPECT_EQ(std::stoi(lines[0][7]), outlook["days_until_due"].toInt());
    // The summary gives the refill with three decimals, so half of the last one is allowed.
    EXPECT_NEAR(std::stod(lines[0][8]), outlook["refill_in"].toDouble(), 0.0005);
    EXPECT_EQ(lines[0][10], outlook["earliest"].toObject()["due"].toString().toStdString());

    std::vector<std::string> json_args = args;
    json_args.insert(json_args.begin(), {"--format", "json"});
    r = run(json_args);
    EXPECT_EQ(r.status, 1);
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(r.out));
    EXPECT_EQ(doc.object()["schema_version"].toInt(), 2);
    // The summary document has its seasons under "summary" and not under "seasons", while the
    // schema version is the same.
    const QJsonArray summary = doc.object()["summary"].toArray();
    ASSERT_EQ(summary.size(), 4);
    for (int i = 0; i < 4; ++i) {
        const QJsonObject season = summary[i].toObject();
        const QJsonObject o = season["outlook"].toObject();
        EXPECT_EQ(o["status"].toString().toStdString(), statuses[i]);
        // An absent date is compared as an empty text, so the same table serves the CSV and the
        // JSON.
        EXPECT_EQ(o["last_observed"].toString().toStdString(), basis[i][0]);
        EXPECT_EQ(o["days_without_data"].toInt(), std::stoi(basis[i][1]));
        // True for the seasons that are due or overdue here; for one that is over or cannot run
        // there is no due day that could rest on predictions.
        EXPECT_EQ(o["rests_on_predicted"].toBool(), i == 0 || i == 1);
        EXPECT_TRUE(season["field"].isNull());
        EXPECT_EQ(season["stale"].toBool(), farm[i][1] == "1");
    }

    r = run(args);
    EXPECT_EQ(r.status, 1);
    std::istringstream table(r.out);
    std::vector<std::string> rows;
    while (std::getline(table, line)) rows.push_back(line);
    ASSERT_EQ(rows.size(), 5u) << r.out; // the heading and four seasons
    EXPECT_EQ(rows[0].rfind("file ", 0), 0u);
    // Row 0 is the heading, so season i is found in row i + 1.
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(contains(rows[i + 1], statuses[i])) << rows[i + 1];
    EXPECT_TRUE(contains(rows[2], " 2026-06-07 ")) << rows[2]; // overdue since
    EXPECT_TRUE(rows[1].ends_with(" -")) << rows[1];           // the flags
    EXPECT_TRUE(rows[2].ends_with(" no weather entered")) << rows[2];
    EXPECT_TRUE(rows[3].ends_with(" -")) << rows[3]; // over: not flagged
    EXPECT_TRUE(rows[4].ends_with(" no weather entered")) << rows[4];

    // By urgency, the default: cannot run, overdue, due, season over.
    args.erase(args.end() - static_cast<long>(files.size()) - 2,
               args.end() - static_cast<long>(files.size()));
    // args has lost "--sort file", the two words before the file names, so this run uses the
    // default order.
    csv_args = args;
    csv_args.insert(csv_args.begin(), {"--format", "csv"});
    r = run(csv_args);
    std::istringstream urgent(r.out);
    std::getline(urgent, line);
    std::vector<std::string> order;
    while (std::getline(urgent, line)) order.push_back(split_csv_line(line)[0]);
    // NODEPTH, SPRING, SUMMER, LEAP. The file that cannot be read is missing here too.
    EXPECT_EQ(order, (std::vector<std::string>{files[4], files[1], files[0], files[3]}));
}

// What is not a text file, as a season, as the weather file or under the
// names of the run's outputs: each run ends at once (run's guard) with exit 1
// and a message naming the file and what it is; the other season still runs.
TEST_F(CliTest, SpecialFilesFailTheirSeasonClearly) {
    // A data folder of the test's own, because the weather file in it is exchanged for a pipe, a
    // device or a folder.
    fs::create_directory("data");
    fs::copy_file(DATA / "SOIL.SOL", "data/SOIL.SOL");
    fs::copy_file(DATA / "WEATHER.WTH", "data/WEATHER.WTH");
    const std::string spring = (DATA / "SPRING.MGT").string();
    const std::string here = (folder_ / "FIELD.MGT").string();
    const std::string weather = "data/WEATHER.WTH";
    enum Kind { FIFO, ZERO, URANDOM, FOLDER };
    const struct Case {
        const char* what;
        std::string at; // where the special file goes
        Kind kind;
        std::string message;
    } cases[] = {
        {"season FIFO", here, FIFO, format_text(msg::CANNOT_OPEN_FILE, here.c_str(), msg::IS_FIFO)},
        {"season /dev/zero", here, ZERO,
         format_text(msg::CANNOT_OPEN_FILE, here.c_str(), msg::IS_DEVICE)},
        {"season folder", here, FOLDER,
         format_text(msg::CANNOT_OPEN_FILE, here.c_str(), msg::IS_FOLDER)},
        {"weather FIFO", weather, FIFO,
         format_text(msg::CANNOT_OPEN_WEATHER_FILE, weather.c_str(), msg::IS_FIFO)},
        {"weather /dev/urandom", weather, URANDOM,
         format_text(msg::CANNOT_OPEN_WEATHER_FILE, weather.c_str(), msg::IS_DEVICE)},
        {"weather folder", weather, FOLDER,
         format_text(msg::CANNOT_OPEN_WEATHER_FILE, weather.c_str(), msg::IS_FOLDER)},
        {"report FIFO", "wbmodel.out", FIFO, std::string("wbmodel.out: ") + msg::IS_FIFO},
        {"report a link to /dev/zero", "wbmodel.out", ZERO,
         std::string("wbmodel.out: ") + msg::LINK_NOT_FOLLOWED},
        {"trace FIFO", "OUT", FIFO, std::string("OUT: ") + msg::IS_FIFO},
        {"trace folder", "OUT", FOLDER, std::string("OUT: ") + msg::IS_FOLDER},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // What stood under the name is set aside and put back after the case, so each case meets
        // one special file and sound files otherwise. This includes the trace files that an
        // earlier run left here.
        const fs::path kept = c.at + ".kept";
        if (fs::exists(c.at)) fs::rename(c.at, kept);
        switch (c.kind) {
        case FIFO:
            ASSERT_EQ(::mkfifo(c.at.c_str(), 0600), 0);
            break;
        case ZERO:
            fs::create_symlink("/dev/zero", c.at);
            break;
        case URANDOM:
            fs::create_symlink("/dev/urandom", c.at);
            break;
        case FOLDER:
            fs::create_directory(c.at);
            break;
        }
        // Decides what the run may still do: a bad season file harms itself alone, while bad
        // weather or a bad output takes the other season with it.
        const bool season_itself = c.at == here;
        // With the current folder as trace folder the program writes OUT and wbmodel.out just
        // where the special files were put.
        std::vector<std::string> args = {"--data", "data", "--format", "json", "--trace", "."};
        if (season_itself) args.push_back(here);
        args.push_back(spring);
        const RunResult r = run(args);
        EXPECT_EQ(r.status, 1);
        EXPECT_TRUE(contains(r.err, c.message)) << r.err;
        // The message must be about the file that could not be opened. A complaint that the site
        // is missing would mean the program went on with an empty weather file.
        EXPECT_FALSE(contains(r.err, "Cannot find weather site")) << r.err;
        // Only a season of its own spares the other season.
        EXPECT_EQ(parse_json(r.out).size(), season_itself ? 1u : 0u);
        // Removes a link itself and not what it points to, so the devices are left alone.
        fs::remove_all(c.at);
        if (fs::exists(kept)) fs::rename(kept, c.at);
    }
}

// Runners sharing one trace folder: OUT is always one run's whole trace,
// never one trace with the end of another's, and no temporary is left.
TEST_F(CliTest, RunnersSharingATraceFolderLeaveAWholeTrace) {
    const char* seasons[] = {"SUMMER.MGT", "LEAP.MGT"};
    // The trace each season gives when it runs by itself, against which the shared folder is
    // judged.
    std::vector<std::string> alone;
    for (const char* season : seasons) {
        const std::string folder = std::string("alone-") + season;
        ASSERT_EQ(
            run({"--data", DATA.string(), "--summary", "--trace", folder, (DATA / season).string()})
                .status,
            0);
        alone.push_back(read_whole(folder + "/OUT"));
    }
    // If the two traces were equal, a mixture of them could not be noticed and the test would
    // prove nothing.
    ASSERT_NE(alone[0], alone[1]);
    // A clash depends on timing, so eight runners at a time are started sixty times over. The
    // seasons alternate, so writers of different traces meet in each round.
    for (int round = 0; round < 60; ++round) {
        std::string command;
        for (int i = 0; i < 8; ++i)
            command += quoted(DEWLET_RUN) + " --data " + quoted(DATA.string()) +
                       " --summary --trace shared " + quoted((DATA / seasons[i % 2]).string()) +
                       " >/dev/null 2>&1 & ";
        // Each command ends in "&" and runs in the background; wait holds the shell until the last
        // one is done. Without it the trace would be read while runners are still writing.
        const std::string all = command + "wait";
        // A bare wait returns 0 whatever its jobs returned, so this tells of a hang and not of a
        // runner that failed.
        ASSERT_EQ(std::system(("timeout -k 5 60 sh -c " + quoted(all)).c_str()), 0);
        const std::string trace = read_whole("shared/OUT");
        // A plain truth value, so that a failure does not print two whole traces.
        ASSERT_TRUE(trace == alone[0] || trace == alone[1]) << "round " << round;
    }
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator("shared"))
        names.push_back(entry.path().filename());
    // A directory lists its entries in no fixed order, so the names are sorted before they are
    // compared.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"OUT", "wbmodel.out"}));
}

// Under a file size limit the oversize write fails with its reason; the
// runner is not ended by the signal.
TEST_F(CliTest, FileSizeLimitGivesItsReasonInsteadOfEndingTheRun) {
    // The limit holds for the shell and what it starts, so it is set in a shell of its own; exec
    // then puts the runner in that shell's place. Standard output goes to /dev/null, since a
    // regular file there would meet the limit as well.
    const std::string command = "ulimit -f 1; exec " + quoted(DEWLET_RUN) + " --data " +
                                quoted(DATA.string()) + " " +
                                quoted((DATA / "SUMMER.MGT").string()) + " >/dev/null 2>err.txt";
    const int status = std::system(("timeout -k 5 60 sh -c " + quoted(command)).c_str());
    ASSERT_TRUE(WIFEXITED(status)) << status;
    // A trace that cannot be written does not fail the run.
    EXPECT_EQ(WEXITSTATUS(status), 0);
    const std::string err = read_whole("err.txt");
    // Said once for the whole run of nine settings, not once a run.
    const std::string told = format_text(msg::RUN_OUTPUT_FAILED, "OUT", std::strerror(EFBIG));
    EXPECT_TRUE(contains(err, told)) << err;
    // The first and the last place found are the same, so the message appears once.
    EXPECT_EQ(err.find(told), err.rfind(told)) << err;
}

// The model's message about a layer wetter than saturation, and a site name in
// a single-byte code page, must not break the documents programs read.
TEST_F(CliTest, MachineFormatsStayValidWhateverTheSeasonHolds) {
    // Also given as --data: this folder has its own site names, which the bundled weather file
    // does not contain.
    const fs::path odd = FIXTURES / "odd";
    for (const char* format : {"csv", "json"}) {
        SCOPED_TRACE(format);
        const RunResult r = run({"--data", odd.string(), "--cover", "sunny", "--temp", "cold",
                                 "--format", format, (odd / "WET.MGT").string()});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_TRUE(contains(r.err, "ERROR IN TPFUNC")) << "the fixture no longer overfills";
        // The model's message belongs on standard error. In the document it would break the CSV's
        // rows or the JSON's syntax.
        EXPECT_FALSE(contains(r.out, "TPFUNC"));
        // The chosen setting's run alone speaks, as without the other eight.
        const RunResult alone =
            run({"--data", odd.string(), "--cover", "sunny", "--temp", "cold", "--format", format,
                 "--no-scenarios", (odd / "WET.MGT").string()});
        // The nine settings each run the model, so the same message could come nine times. The run
        // without them shows what one is meant to say.
        EXPECT_EQ(r.err, alone.err);
        const std::vector<Output> seasons = format[0] == 'c' ? parse_csv(r.out) : parse_json(r.out);
        ASSERT_EQ(seasons.size(), 1u);
        EXPECT_EQ(seasons[0].rows.size(), 266u); // days 100 to 365 of 2002
    }

    const RunResult r =
        run({"--data", odd.string(), "--format", "json", (odd / "LATIN1.MGT").string()});
    ASSERT_EQ(r.status, 0) << r.err;
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(r.out));
    ASSERT_TRUE(doc.isObject()) << r.out.substr(0, 200);
    const QJsonObject season = doc.object()["seasons"].toArray()[0].toObject();
    // The single byte e9 is not valid UTF-8 and is shown as the replacement character, which loses
    // the byte. site_hex keeps it: 43 61 66 e9 20 and so on, two digits for each byte of the name.
    EXPECT_EQ(season["site"].toString(), QString::fromUtf8("Caf\ufffd Site"));
    EXPECT_EQ(season["site_hex"].toString(), "436166e92053697465");
}

// File names that are not UTF-8 (a single-byte code page, an overlong form,
// a surrogate, a code point beyond U+10FFFF, a cut sequence): the document
// parses, each name's bytes come back from its "_hex" key, and none is
// taken for the UTF-8 name it resembles, which has no such key.
TEST_F(CliTest, JsonNamesThatAreNotUtf8ComeBackExactly) {
    // The first two look alike on paper but differ in bytes: one ends its word with the single
    // byte e9, the other with the two UTF-8 bytes c3 a9. Both exist side by side as files, so the
    // document has to tell them apart.
    const std::vector<std::string> names = {"caf\xe9.MGT",
                                            "caf\xc3\xa9.MGT",
                                            "over\xc0\xaf.MGT",
                                            "sur\xed\xa0\x80.MGT",
                                            "far\xf4\x90\x80\x80.MGT",
                                            "cut\xe2\x82.MGT",
                                            "four\xf0\x9f\x8c\xb1.MGT"};
    // The order of the command line is kept, so season i belongs to name i below.
    std::vector<std::string> args = {"--data",    DATA.string(), "--format", "json",
                                     "--summary", "--sort",      "file"};
    for (const std::string& name : names) {
        fs::copy_file(DATA / "SPRING.MGT", name, fs::copy_options::overwrite_existing);
        args.push_back(name);
    }
    const RunResult r = run(args);
    ASSERT_EQ(r.status, 0) << r.err;
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(r.out), &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    const QJsonArray seasons = doc.object()["summary"].toArray();
    ASSERT_EQ(seasons.size(), static_cast<qsizetype>(names.size()));
    for (qsizetype i = 0; i < seasons.size(); ++i) {
        const std::string& name = names[static_cast<std::size_t>(i)];
        SCOPED_TRACE(i);
        const QJsonObject season = seasons[i].toObject();
        // Positions 1 and 6 are valid UTF-8, one with a two-byte and one with a four-byte
        // character. For these the hex key must be absent; its presence tells a reader that the
        // plain text is not exact.
        const bool utf8 = i == 1 || i == 6;
        EXPECT_EQ(season.contains("file_hex"), !utf8);
        // The way a reader of the document would go: take the hex key where there is one and the
        // text otherwise. Either way the bytes of the file's name must come back.
        const QByteArray bytes =
            utf8 ? season["file"].toString().toUtf8()
                 : QByteArray::fromHex(season["file_hex"].toString().toLatin1());
        EXPECT_EQ(bytes.toStdString(), name);
        fs::remove(name);
    }
}

// The values of the HTML attribute `name` in the page, in order, unescaped.
std::vector<std::string> attribute_values(const std::string& page, const std::string& name) {
    std::vector<std::string> values;
    // The leading space keeps "id" from matching at the end of a longer name such as "data-id".
    const std::string start = " " + name + "=\"";
    for (std::size_t at = page.find(start); at != std::string::npos; at = page.find(start, at)) {
        at += start.size();
        // Ends at the next quote, which is right because a quote inside the value has to be
        // written as &quot;. A name that was not escaped would be cut short here and fail the
        // comparison.
        const std::string raw = page.substr(at, page.find('"', at) - at);
        std::string value;
        for (std::size_t i = 0; i < raw.size(); ++i) {
            // Each entity is decoded once, from left to right, and the result is not looked at
            // again: &amp;lt; gives &lt; and not <. Decoding twice would hide a name that was
            // escaped once too few.
            bool entity = false;
            for (const auto& [name, c] : {std::pair{"&lt;", '<'},
                                          {"&gt;", '>'},
                                          {"&quot;", '"'},
                                          {"&#39;", '\''},
                                          {"&amp;", '&'}})
                if (raw.compare(i, std::strlen(name), name) == 0) {
                    value += c;
                    // One less than the entity's length, because the loop adds the last step.
                    i += std::strlen(name) - 1;
                    entity = true;
                    break;
                }
            if (!entity) value += raw[i];
        }
        values.push_back(value);
    }
    return values;
}

// The farm report: one row and one section per season read, in the order of
// the summary's JSON; every name from a file escaped (in the page and in its
// charts' titles), a Latin-1 site as UTF-8; nothing fetched and no script.
TEST_F(CliTest, ReportShowsTheFarmInUrgencyOrderWithEveryNameEscaped) {
    fs::create_directories("data");
    fs::copy_file(DATA / "SOIL.SOL", "data/SOIL.SOL");
    {
        std::ofstream weather("data/WEATHER.WTH", std::ios::binary);
        // Both weather files in one, so that the bundled sites and the site with the single-byte
        // name are found in the same data folder.
        weather << read_whole(DATA / "WEATHER.WTH") << read_whole(FIXTURES / "odd" / "WEATHER.WTH");
    }
    // Holds the characters that matter in markup and also a ready-made "&amp;", which shows
    // whether the escaping treats a name as plain text or leaves entities in it alone.
    const std::string hostile = "x<b>&amp;\"'<script>.MGT";
    fs::copy_file(DATA / "SUMMER.MGT", hostile);
    const std::vector<std::string> files = {
        (DATA / "SUMMER.MGT").string(),      hostile,
        (DATA / "SPRING.MGT").string(),      (FIXTURES / "NODEPTH.MGT").string(),
        (DATA / "LEAP.MGT").string(),        (FIXTURES / "odd" / "LATIN1.MGT").string(),
        (FIXTURES / "BADLAYER.MGT").string()};
    std::vector<std::string> args = {"--data", "data", "--today", "2026-07-08"};
    args.insert(args.end(), files.begin(), files.end());
    std::vector<std::string> report_args = args;
    report_args.insert(report_args.begin(), {"--report", "farm.html"});
    // Given together with --report to show that the report replaces the normal output: nothing is
    // printed, whatever the format.
    report_args.insert(report_args.begin(), {"--format", "json"});
    const RunResult r = run(report_args);
    EXPECT_EQ(r.status, 1); // BADLAYER cannot be read, NODEPTH cannot run
    EXPECT_EQ(r.out, "");   // the report alone prints nothing
    const std::string page = read_whole("farm.html");
    ASSERT_EQ(page.rfind("<!DOCTYPE html>\n<html lang=\"en\">", 0), 0u) << page.substr(0, 100);
    EXPECT_TRUE(page.ends_with("</html>\n"));

    std::vector<std::string> json_args = args;
    json_args.insert(json_args.begin(), {"--summary", "--format", "json"});
    const QJsonArray summary =
        QJsonDocument::fromJson(QByteArray::fromStdString(run(json_args).out))
            .object()["summary"]
            .toArray();
    // Seven files were named; the one that cannot be read has neither a row nor a section.
    ASSERT_EQ(summary.size(), 6);
    std::vector<std::string> order, statuses;
    for (const auto& season : summary) {
        order.push_back(season.toObject()["file"].toString().toStdString());
        statuses.push_back(
            season.toObject()["outlook"].toObject()["status"].toString().toStdString());
    }
    // The expected order is taken from the JSON of the same seasons and day, so the page and the
    // summary cannot drift apart.
    EXPECT_EQ(attribute_values(page, "data-file"), order);
    EXPECT_EQ(attribute_values(page, "data-status"), statuses);
    EXPECT_EQ(order[0], files[3]); // cannot run comes first
    // The sections are numbered from 1 in the order of the page, so an id is never made from a
    // file name.
    std::vector<std::string> ids;
    for (int i = 1; i <= 6; ++i) ids.push_back("field-" + std::to_string(i));
    EXPECT_EQ(attribute_values(page, "id"), ids);
    // A chart in every section of a season that ran, titled with its name.
    EXPECT_EQ(std::count(page.begin(), page.end(), '\0'), 0);
    // Counted by the opening of the chart's element. Six seasons were read and NODEPTH cannot run,
    // which leaves five charts.
    std::size_t charts = 0;
    for (std::size_t at = 0;
         (at = page.find("<div class=\"chart\"><svg ", at)) != std::string::npos; ++at)
        ++charts;
    EXPECT_EQ(charts, 5u);
    // A chart placed in a page must come without the XML declaration that a chart file starts
    // with.
    EXPECT_FALSE(contains(page, "<?xml"));

    // No name gets into the markup: the hostile one is there only escaped.
    EXPECT_FALSE(contains(page, "x<b>"));
    EXPECT_FALSE(contains(page, "<script"));
    // The "&amp;" in the file's name has to appear as "&amp;amp;"; a single one would be shown to
    // the reader as a bare "&", a different name.
    EXPECT_TRUE(
        contains(page, "<title>x&lt;b&gt;&amp;amp;&quot;'&lt;script&gt;.MGT: irrigation due"))
        << "the chart's title";
    EXPECT_TRUE(contains(page, "<dd>Caf\uFFFD Site</dd>")); // Latin-1 shown as the JSON shows it
    EXPECT_FALSE(contains(page, "Caf\xe9"));
    // The ways in which a page can load something from outside, for the page has to work without a
    // connection.
    for (const char* fetch : {" src=", "<link", "url(", "@import"})
        EXPECT_FALSE(contains(page, fetch)) << fetch;

    // A report that cannot be written says so and leaves nothing.
    const RunResult failed =
        run({"--data", DATA.string(), "--report", "no/such/farm.html", files[0]});
    EXPECT_EQ(failed.status, 1);
    EXPECT_TRUE(contains(failed.err, "Cannot write report no/such/farm.html: ")) << failed.err;
}

// A chart is an XML document whatever the file name holds: its title and
// description escaped, controls shown as U+FFFD.
TEST_F(CliTest, ChartTitlesEscapeTheName) {
    // The control character is not allowed in an XML document even when escaped, so it must be
    // replaced, while < and & can be written as entities.
    const std::string name = "a<b&c\x01.MGT";
    fs::copy_file(DATA / "SUMMER.MGT", name);
    const RunResult r = run({"--data", DATA.string(), "--chart", "chart.svg", name});
    ASSERT_EQ(r.status, 0) << r.err;
    QFile file("chart.svg");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&file);
    QString title;
    // Reads to the end, not just to the title, so that an error anywhere in the document is
    // noticed.
    while (!xml.atEnd())
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"title")
            title = xml.readElementText();
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    // The parser has already decoded the entities, so the name is expected here with its plain <
    // and &.
    EXPECT_TRUE(title.startsWith(QString::fromUtf8("a<b&c\uFFFD.MGT: irrigation")))
        << title.toStdString();
}

// Mistakes in the arguments give exit status 2, where a season that fails gives 1. A script can
// thus tell a wrong call from bad data. The message and the usage go to standard error, and
// standard output stays empty.
TEST_F(CliTest, UsageErrorsExitWithTwo) {
    const std::string summer = (DATA / "SUMMER.MGT").string();
    struct Case {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{}, msg::RUNNER_NO_FILES},
        {{"--cover", "foggy", summer}, "--cover must be one of"},
        {{"--temp", "warm", summer}, "--temp must be one of"},
        {{"--format", "xml", summer}, "--format must be one of"},
        {{"--summary", "--sort", "name", summer}, "--sort must be one of"},
        {{"--report=", summer}, "option --report needs a value"},
        {{"--units", "imperial", summer}, "--units must be one of"},
        {{"--today", "2026-02-29", summer}, "--today must be a date"},
        {{"--today", "2024-13-01", summer}, "--today must be a date"},
        {{"--today", "26-01-01", summer}, "--today must be a date"},
        // Only the years two-digit years stand for, else the date would fold.
        {{"--today", "1994-12-31", summer}, "--today must be a date YYYY-MM-DD from 1995 to 2094"},
        {{"--today", "2095-01-01", summer}, "--today must be a date YYYY-MM-DD from 1995 to 2094"},
        {{"--today", "1900-01-01", summer}, "from 1995 to 2094 (the years a two-digit year"},
        {{"--chart", "out.jpg", summer}, "--chart must name"},
        {{"--chart-size", "50x50", summer}, "--chart-size must be"},
        {{"--chart-size", "640x", summer}, "--chart-size must be"},
        {{"--bogus", summer}, "unknown option --bogus"},
        {{summer, "--today"}, "option --today needs a value"},
    };
    // No --data is added, since the arguments have to be refused before a data folder is needed.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const RunResult r = run(c.args);
        EXPECT_EQ(r.status, 2);
        EXPECT_TRUE(contains(r.err, c.message)) << r.err;
        EXPECT_TRUE(contains(r.err, "usage: dewlet-run")) << r.err;
        EXPECT_EQ(r.out, "");
    }
    // The first and the last day allowed, next to the refused 1994-12-31 and 2095-01-01 above, fix
    // the range exactly.
    for (const char* edge : {"1995-01-01", "2094-12-31"}) {
        const RunResult r = run({"--data", DATA.string(), "--today", edge, "--summary", "--format",
                                 "json", summer});
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_TRUE(contains(r.out, std::string("\"today\": \"") + edge + "\"")) << r.out;
    }
    const RunResult help = run({"--help"});
    EXPECT_EQ(help.status, 0);
    // Help that was asked for goes to standard output and succeeds; the same usage after a mistake
    // does not.
    EXPECT_EQ(help.out, msg::RUNNER_USAGE);
    const RunResult version = run({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, format_text(msg::RUNNER_VERSION, DEWLET_VERSION));
}

// Without --data the runner works in the current folder when it holds both
// data files, else in the user's data folder, made on first use.
TEST_F(CliTest, WithoutDataOptionTheDataFolderIsChosen) {
    // While this object lives, the programs started here use xdg in the test's folder as the
    // user's data home, as the files found under xdg/dewlet below show.
    const UserDataHome home(folder_ / "xdg");
    const std::string summer = (DATA / "SUMMER.MGT").string();
    const RunResult bundled = run({"--data", DATA.string(), "--today", "2026-06-15", summer});
    ASSERT_EQ(bundled.status, 0) << bundled.err;

    // The working folder holds neither data file yet, so the program has to fall back on the
    // user's folder. Its output must be that of the run with --data.
    const RunResult chosen = run({"--today", "2026-06-15", summer});
    ASSERT_EQ(chosen.status, 0) << chosen.err;
    EXPECT_EQ(chosen.out, bundled.out);
    for (const char* name : {"SOIL.SOL", "WEATHER.WTH", "SUMMER.MGT"})
        EXPECT_TRUE(fs::is_regular_file(folder_ / "xdg" / "dewlet" / name)) << name;

    // Here both files, but a weather file without the season's site.
    fs::copy_file(DATA / "SOIL.SOL", folder_ / "SOIL.SOL");
    // A weather file that is present but lists no site. The run can fail over the site only if
    // this file was read, which proves that the current folder was chosen over the user's.
    std::ofstream(folder_ / "WEATHER.WTH") << "*WEATHER\r\n";
    const RunResult here = run({"--today", "2026-06-15", summer});
    EXPECT_EQ(here.status, 1);
    EXPECT_TRUE(contains(here.err, "Cannot find weather site")) << here.err;
}

// Layer reports in a wbmodel.out text.
std::size_t report_count(const std::string& report) {
    std::size_t reports = 0;
    // Each search starts one character after the last match, so the same heading is not counted
    // again.
    for (std::size_t at = report.find(wbm::msg::LAYER_HEADING); at != std::string::npos;
         at = report.find(wbm::msg::LAYER_HEADING, at + 1))
        ++reports;
    return reports;
}

TEST_F(CliTest, TraceFilesGoToTheTraceFolderOrNowhere) {
    const std::string summer = (DATA / "SUMMER.MGT").string();
    const std::string spring = (DATA / "SPRING.MGT").string();
    // Without --trace the two files must not appear in the working folder, where an earlier test
    // or the user might have files of those names.
    RunResult r = run({"--data", DATA.string(), summer, spring});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_FALSE(fs::exists("OUT"));
    EXPECT_FALSE(fs::exists("wbmodel.out"));

    // With or without the nine settings the trace folder holds the chosen
    // setting's files alone: one report per season, and OUT rewritten by each
    // season and holding the last, SPRING's, which has no observed day.
    std::string no_scenarios[2];
    // The order matters: the run without the nine settings comes first and leaves the texts that
    // the second round is compared with.
    for (const bool scenarios : {false, true}) {
        SCOPED_TRACE(scenarios);
        // Starts each round without the folder, so the files of the first round cannot stand in
        // for those of the second. The program makes the folder itself.
        fs::remove_all("kept");
        std::vector<std::string> args = {"--data", DATA.string(), "--trace", "kept"};
        if (!scenarios) args.push_back("--no-scenarios");
        args.insert(args.end(), {summer, spring});
        r = run(args);
        ASSERT_EQ(r.status, 0) << r.err;
        const std::string trace = read_whole("kept/OUT"), report = read_whole("kept/wbmodel.out");
        EXPECT_EQ(trace.rfind(" LATITUDE: 40.000\r\n", 0), 0u) << trace.substr(0, 40);
        EXPECT_TRUE(contains(trace, "READ(366):  0.000\r\n"));
        EXPECT_FALSE(contains(trace, "CALC("));
        // Both seasons leave a report here, while the trace beside it is that of the last season
        // alone.
        EXPECT_EQ(report_count(report), 2u);
        EXPECT_FALSE(fs::exists("OUT"));
        if (!scenarios) {
            no_scenarios[0] = trace;
            no_scenarios[1] = report;
        } else {
            EXPECT_EQ(trace, no_scenarios[0]);
            EXPECT_EQ(report, no_scenarios[1]);
        }
    }

    // The parent folder does not exist either. The program makes the trace folder but not a whole
    // path to it.
    r = run({"--data", DATA.string(), "--trace", (folder_ / "no" / "such").string(), summer});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(contains(r.err, "cannot use the trace folder")) << r.err;
}

// --- charts ---

// Pixels of the image for which `match` holds.
template <typename Match>
int count_pixels(const QImage& image, Match match) {
    // The predicate is a template parameter, so a colour test from near and a lambda written in
    // place both fit.
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (match(image.pixelColor(x, y))) ++n;
    return n;
}

// Near an RGB colour: antialiased edges blend, the fills inside are flat.
auto near(int r, int g, int b) {
    return [=](const QColor& c) {
        // Each channel may be off by 3, enough for rounding in the drawing but far less than the
        // distance between the two fills.
        return std::abs(c.red() - r) <= 3 && std::abs(c.green() - g) <= 3 &&
               std::abs(c.blue() - b) <= 3;
    };
}

TEST_F(CliTest, PngChartHasTheAskedSizeAndTellsTheDaysApart) {
    const RunResult r =
        run({"--data", DATA.string(), "--today", "2026-06-15", "--chart", "summer.png",
             "--chart-size", "640x400", (DATA / "SUMMER.MGT").string()});
    ASSERT_EQ(r.status, 0) << r.err;
    QImage image;
    ASSERT_TRUE(image.load("summer.png", "PNG"));
    EXPECT_EQ(image.width(), 640);
    EXPECT_EQ(image.height(), 400);
    // Looks at every second pixel in both directions, which is enough to tell a drawing from an
    // empty or single-coloured picture.
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2) colours.insert(image.pixel(x, y));
    EXPECT_GT(colours.size(), 10);
    // Observed days in the solid fill, predicted ones in the lighter one, rain bars.
    // (the lighter fill is the solid one at 80/255 over white).
    EXPECT_GT(count_pixels(image, near(104, 159, 56)), 200);
    // The lighter fill worked out for red: 255 - (255 - 104) * 80 / 255 = 207.6, so 208. Green
    // gives 225 and blue 193 in the same way.
    EXPECT_GT(count_pixels(image, near(208, 225, 193)), 200);
    // Any clearly blue pixel counts as a rain bar; the two fills are both greener than they are
    // blue.
    EXPECT_GT(count_pixels(image, [](const QColor& c) { return c.blue() > c.green() + 40; }), 20);
}

TEST_F(CliTest, SvgChartParsesWithItsSize) {
    // The extension is in capitals on purpose: it must still select the SVG format.
    const RunResult r = run({"--data", DATA.string(), "--chart", "leap.SVG", "--chart-size",
                             "800x500", (DATA / "LEAP.MGT").string()});
    ASSERT_EQ(r.status, 0) << r.err;
    QFile file("leap.SVG");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&file);
    ASSERT_TRUE(xml.readNextStartElement());
    EXPECT_EQ(xml.name().toString(), "svg");
    const QXmlStreamAttributes attributes = xml.attributes();
    EXPECT_TRUE(attributes.hasAttribute("width"));
    EXPECT_TRUE(attributes.hasAttribute("height"));
    // The width and height may carry units, so the asked size is checked in the view box, where it
    // is in the chart's own coordinates.
    EXPECT_EQ(attributes.value("viewBox").toString(), "0 0 800 500");
    // Starts at 1 for the svg element, which has already been read.
    int elements = 1;
    while (!xml.atEnd())
        if (xml.readNext() == QXmlStreamReader::StartElement) ++elements;
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_GT(elements, 50);

    // A second reader: valid XML alone would not show that the file can be drawn as a picture.
    QSvgRenderer renderer(QStringLiteral("leap.SVG"));
    EXPECT_TRUE(renderer.isValid());
    EXPECT_EQ(renderer.viewBox(), QRect(0, 0, 800, 500));
}

// The due line carries the refill amount and the date axis the range of the
// nine prediction settings, as the outlook gives them.
TEST_F(CliTest, ChartMarksTheRefillAndTheNineSettingsRange) {
    const std::string spring = (DATA / "SPRING.MGT").string();
    RunResult r = run({"--data", DATA.string(), "--today", "2026-06-01", "--format", "json",
                       spring});
    ASSERT_EQ(r.status, 0) << r.err;
    const QJsonObject outlook = first_outlook(r.out);
    // If the nine settings agreed there would be no range to print, and the check of the range
    // below would look for something the chart rightly leaves out.
    ASSERT_FALSE(outlook["all_agree"].toBool());
    r = run({"--data", DATA.string(), "--today", "2026-06-01", "--chart", "spring.svg", spring});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string svg = read_whole("spring.svg");
    char due[64];
    // Formatted from the unrounded values of the JSON with the chart's decimals, so the label and
    // the outlook are held to the same refill.
    std::snprintf(due, sizeof due, "due: about %.1f in (%.0f mm)",
                  outlook["refill_in"].toDouble(), outlook["refill_mm"].toDouble());
    EXPECT_TRUE(contains(svg, due)) << due;
    const std::string range =
        "nine settings: due " + outlook["earliest"].toObject()["due"].toString().toStdString() +
        " to " + outlook["latest"].toObject()["due"].toString().toStdString();
    EXPECT_TRUE(contains(svg, range)) << range;
    // What it rests on, in the title and the legend.
    EXPECT_TRUE(contains(svg, "no weather entered yet, so this rests on predicted days"));
    EXPECT_TRUE(contains(svg, "observed: none entered"));
    EXPECT_TRUE(contains(svg, "predicted, no rain"));
    r = run({"--data", DATA.string(), "--today", "2026-12-25", "--chart", "summer.svg",
             (DATA / "SUMMER.MGT").string()});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string summer = read_whole("summer.svg");
    // 25 December is day 359 and 8 July day 189, so the observed weather is 170 days old.
    EXPECT_TRUE(contains(summer, "weather entered to 2026-07-08 (170 days ago)"));
    EXPECT_TRUE(contains(summer, "observed to 2026-07-08"));
}

// Near 31 December the due line's label turns to the left of the line
// instead of running off the picture.
TEST_F(CliTest, ChartLabelsNearTheYearsEndStayInThePicture) {
    const RunResult r = run({"--data", DATA.string(), "--today", "2026-12-20", "--chart",
                             "late.png", (DATA / "SPRING.MGT").string()});
    ASSERT_EQ(r.status, 0) << r.err;
    QImage image;
    ASSERT_TRUE(image.load("late.png", "PNG"));
    // A label that ran off the picture would leave its colour in the last four columns of pixels.
    const QImage edge = image.copy(image.width() - 4, 0, 4, image.height());
    // Counts clearly red pixels, the colour in which the due line and its label are looked for.
    EXPECT_EQ(count_pixels(edge, [](const QColor& c) { return c.red() > c.green() + 100; }), 0);
}

// Charts of several seasons are named after the field, here the season
// file's name; a name taken before (without regard to case, or by an earlier
// "-2") gets the next free number, and what no file name may hold is '_'.
TEST_F(CliTest, SeveralSeasonsGiveChartsNamedAfterTheField) {
    fs::create_directories("a");
    fs::create_directories("b");
    // Chosen to collide step by step: NORTH equals North but for case and becomes NORTH-2; north-2
    // then meets that name and becomes north-2-2. The characters < and & in the last name become
    // underscores.
    for (const char* copy : {"a/North.MGT", "b/NORTH.MGT", "b/north-2.MGT", "b/x<y&z.MGT"})
        fs::copy_file(DATA / "SUMMER.MGT", copy);
    const RunResult r =
        run({"--data", DATA.string(), "--chart", "season.png", "a/North.MGT", "NOSUCH.MGT",
             "b/NORTH.MGT", "b/north-2.MGT", "b/x<y&z.MGT", (DATA / "SPRING.MGT").string()});
    EXPECT_EQ(r.status, 1);
    for (const char* made : {"season-North.png", "season-NORTH-2.png", "season-north-2-2.png",
                             "season-x_y_z.png", "season-SPRING.png"})
        EXPECT_TRUE(fs::exists(made)) << made;
    // The plain name from the command line is not used when several seasons are given, and the
    // season that cannot be read gets no chart and no place in the numbering.
    EXPECT_FALSE(fs::exists("season.png"));
    EXPECT_FALSE(fs::exists("season-NOSUCH.png"));
}

// The field section's name names the farm's field: the summary's field
// column, the order's ties, the chart files and the report take it, and a
// season without one keeps its file's name. M.MGT and Z.MGT hold one season,
// so only the name orders them: "Alpha block" before "M".
TEST_F(CliTest, TheFieldSectionNamesTheFarmsField) {
    // Builds two seasons from one file that differ only in the name line, so whatever order or
    // label differs between them comes from that name.
    const std::string field = read_whole(FIXTURES / "FIELD.MGT");
    const std::string name_line = " NAME    North pivot\r\n";
    const std::size_t at = field.find(name_line);
    ASSERT_NE(at, std::string::npos);
    std::string named = field, unnamed = field;
    // Both copies are still the text in which the position was found, so it is valid for the
    // replacement and for the erasure alike.
    named.replace(at, name_line.size(), " NAME    Alpha block\r\n");
    unnamed.erase(at, name_line.size());
    write_file("Z.MGT", named);
    write_file("M.MGT", unnamed);
    auto with = [&](std::vector<std::string> more) {
        std::vector<std::string> args = {"--data", DATA.string(), "--today", "2026-06-15"};
        args.insert(args.end(), more.begin(), more.end());
        // M.MGT is named first in each run. When Z.MGT leads the output it is therefore the field
        // name that put it there, not the command line.
        args.insert(args.end(), {"M.MGT", "Z.MGT"});
        return run(args);
    };
    // Drops the header and splits the remaining lines, so lines[0] is the first season.
    const auto first_fields = [](const std::string& csv) {
        std::vector<std::vector<std::string>> lines;
        std::istringstream in(csv);
        std::string line;
        std::getline(in, line);
        while (std::getline(in, line)) lines.push_back(split_csv_line(line));
        return lines;
    };
    RunResult r = with({"--summary", "--format", "csv"});
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<std::vector<std::string>> lines = first_fields(r.out);
    ASSERT_EQ(lines.size(), 2u) << r.out;
    ASSERT_EQ(lines[0].size(), 32u);
    EXPECT_EQ(lines[0][0], "Z.MGT");
    EXPECT_EQ(lines[0][31], "Alpha block");
    EXPECT_EQ(lines[1][0], "M.MGT");
    // The column is empty when the section gives no name; the file's name is used for ordering and
    // for charts, but is not printed as if it were a field name.
    EXPECT_EQ(lines[1][31], "");
    r = with({"--summary", "--format", "csv", "--sort", "file"});
    lines = first_fields(r.out);
    ASSERT_EQ(lines.size(), 2u) << r.out;
    // With "--sort file" the order of the command line returns.
    EXPECT_EQ(lines[0][0], "M.MGT");

    r = with({"--chart", "c.svg"});
    ASSERT_EQ(r.status, 0) << r.err;
    // The space in "Alpha block" becomes an underscore in the file name, and no chart is named
    // after the file Z.MGT.
    EXPECT_TRUE(fs::exists("c-Alpha_block.svg"));
    EXPECT_TRUE(fs::exists("c-M.svg"));
    EXPECT_FALSE(fs::exists("c-Z.svg"));

    // The report names the field and shows the system's share of the refill.
    r = with({"--summary", "--format", "json"});
    const QJsonObject outlook = QJsonDocument::fromJson(QByteArray::fromStdString(r.out))
                                    .object()["summary"]
                                    .toArray()[0]
                                    .toObject()["outlook"]
                                    .toObject();
    ASSERT_FALSE(outlook["due"].isNull()) << r.out;
    const QJsonObject application = outlook["field"].toObject()["application"].toObject();
    const int passes = application["passes"].toInt();
    // The page is searched for the plural "passes" below, so a single pass would make the expected
    // text wrong.
    ASSERT_GT(passes, 1);
    r = with({"--report", "farm.html"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string page = read_whole("farm.html");
    EXPECT_EQ(attribute_values(page, "data-file"), (std::vector<std::string>{"Z.MGT", "M.MGT"}));
    EXPECT_TRUE(contains(page, "\">Alpha block</a><br><span class=\"file\">Z.MGT</span>"));
    const std::string system =
        format_text("gross %.2f in (", application["gross_in"].toDouble());
    const std::string time_passes =
        format_text(" mm), %.1f h, %d passes", application["run_time_h"].toDouble(), passes);
    const std::size_t row = page.find("<span class=\"system\">" + system);
    ASSERT_NE(row, std::string::npos) << system;
    // Two searches from the same row: the full text must be found exactly where the first " mm), "
    // after the row stands. A match further down, in another section, would give a different
    // position and fail.
    EXPECT_EQ(page.find(time_passes + "</span>", row), page.find(" mm), ", row)) << time_passes;
    EXPECT_TRUE(contains(page, "<dt>Irrigation</dt><dd>" + system));
}

TEST_F(CliTest, SummaryStillDrawsTheCharts) {
    // The season that cannot run stands between two that can, to show that the charts after it are
    // still drawn.
    const RunResult r = run({"--data", DATA.string(), "--summary", "--chart", "field.png",
                             (DATA / "SUMMER.MGT").string(), (FIXTURES / "NODEPTH.MGT").string(),
                             (DATA / "SPRING.MGT").string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(fs::exists("field-SUMMER.png"));
    EXPECT_FALSE(fs::exists("field-NODEPTH.png")); // cannot run: no chart
    EXPECT_TRUE(fs::exists("field-SPRING.png"));
}

// Each failure says why; a FIFO or a device in the chart's place stays as it was.
TEST_F(CliTest, ChartThatCannotBeWrittenFails) {
    ASSERT_EQ(::mkfifo("chart.png", 0600), 0);
    // The chart's name is a link, but the reason given must be about what it leads to, a device.
    fs::create_symlink("/dev/null", "null.svg");
    const struct {
        std::string chart;
        std::string reason;
    } cases[] = {
        {(folder_ / "no" / "such" / "folder.png").string(), std::strerror(ENOENT)},
        {"chart.png", msg::IS_FIFO},
        {"null.svg", msg::IS_DEVICE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chart);
        const RunResult r =
            run({"--data", DATA.string(), "--chart", c.chart, (DATA / "SUMMER.MGT").string()});
        EXPECT_EQ(r.status, 1);
        EXPECT_TRUE(contains(r.err, format_text(msg::RUNNER_CHART_FAILED, c.chart.c_str(),
                                                c.reason.c_str())))
            << r.err;
        // The chart is an extra: the table is still printed when it fails, and only the exit
        // status and the message tell of the failure.
        EXPECT_TRUE(contains(r.out, "\nirrigation ")) << r.out;
    }
    // fs::status follows links, so the second check looks at the device behind null.svg. Neither
    // was replaced by a regular file.
    EXPECT_EQ(fs::status("chart.png").type(), fs::file_type::fifo);
    EXPECT_EQ(fs::status("null.svg").type(), fs::file_type::character);
}

// The chart library is loaded only for a chart: a copy of the runner where it
// cannot be found runs seasons, and fails a chart with the reason.
TEST_F(CliTest, ChartLibraryIsNeededOnlyForCharts) {
    fs::create_directories(folder_ / "elsewhere" / "bin");
    // Copied to a folder with no library near it, so a search that starts from the program's own
    // place finds nothing.
    const fs::path copy = folder_ / "elsewhere" / "bin" / "dewlet-run";
    fs::copy_file(DEWLET_RUN, copy);
    const std::string season = (DATA / "SUMMER.MGT").string();

    RunResult r = run({"--data", DATA.string(), "--format", "csv", season}, copy.string());
    EXPECT_EQ(r.status, 0) << r.err;
    // Compared with the program in its usual place: the output of a run without a chart does not
    // depend on the library.
    EXPECT_EQ(r.out, run({"--data", DATA.string(), "--format", "csv", season}).out);

#ifdef DEWLET_RUN_LINKS_CHART
    // Ends the test here on such a build. The checks above have still been made; those below need
    // a copy that cannot find the library.
    GTEST_SKIP() << "this build links the chart library: the copy finds it";
#endif
    r = run({"--data", DATA.string(), "--chart", "summer.png", season}, copy.string());
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(contains(r.err, "Cannot write chart summer.png: the chart library cannot be "
                                "loaded (libdewlet_chart.so.1: cannot open"))
        << r.err;
    EXPECT_FALSE(fs::exists("summer.png"));
    EXPECT_TRUE(contains(r.out, "\nirrigation ")) << r.out;
}

// --- --import-weather ---

namespace {

// The season file with its day lines taken out: the same season, nothing entered.
std::string without_days(const std::string& season) {
    // The day lines lie between the line that starts with @DOY and the *SOIL section. The text
    // before and after them is kept byte for byte.
    const std::size_t header = season.find("@DOY");
    const std::size_t first = season.find('\n', header) + 1;
    const std::size_t soil = season.find("*SOIL");
    std::string days = season.substr(first, soil - first);
    std::string kept;
    std::istringstream lines(days);
    // Lines with something on them are days and are left out; blank lines are kept, as they
    // separate the sections. getline takes off the line feed but leaves the CR, hence the "\r" in
    // the test and the "\n" put back.
    for (std::string line; std::getline(lines, line);)
        if (line.find_first_not_of(" \r") == std::string::npos) kept += line + "\n";
    return season.substr(0, first) + kept + season.substr(soil);
}

// From the section's heading up to the next section. Comparing this part alone leaves out
// differences elsewhere in a saved file.
std::string weather_section(const std::string& season) {
    const std::size_t start = season.find("*WEATHER");
    return season.substr(start, season.find("*SOIL") - start);
}

// The CSV rows without their first field, the file name.
std::string without_file_column(const std::string& csv) {
    std::istringstream lines(csv);
    std::string out;
    // Each line is taken from its first comma on, the header too. The paths used in these tests
    // contain no comma, so nothing more than the name is lost.
    for (std::string line; std::getline(lines, line);) out += line.substr(line.find(',')) + "\n";
    return out;
}

void write_text(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

} // namespace

// A round trip: the CSV of a run is imported into the same season with its days removed.
// Afterwards the weather section must be the same bytes and the run the same output. A value lost
// or rounded in either direction would show.
TEST_F(CliTest, ImportedRunnerCsvGivesTheSameRunAndTheSameDays) {
    const std::pair<const char*, const char*> runs[] = {
        {"SUMMER.MGT", "us"}, {"LEAP.MGT", "us"}, {"SUMMER.MGT", "metric"}, {"LEAP.MGT", "metric"}};
    for (const auto& [name, units] : runs) {
        SCOPED_TRACE(std::string(name) + " in " + units);
        const std::string original = read_whole(DATA / name);
        const fs::path empty = folder_ / "EMPTY.MGT";
        write_text(empty, without_days(original));
        const std::vector<std::string> run_args = {
            "--data", DATA.string(), "--today", "2026-07-08", "--format", "csv", "--units", units};
        std::vector<std::string> args = run_args;
        args.push_back((DATA / name).string());
        const RunResult before = run(args);
        ASSERT_EQ(before.status, 0) << before.err;
        write_text(folder_ / "days.csv", before.out);

        // No --units is given, not even for the metric files: the column names, such as rain_mm
        // and tmin_c, say which unit the numbers are in.
        const RunResult import = run({"--data", DATA.string(), "--import-weather",
                                      (folder_ / "days.csv").string(), empty.string()});
        ASSERT_EQ(import.status, 0) << import.err;
        int observed = 0;
        // The number of observed rows, which the program must report as imported. Predicted rows
        // are in the file as well and must not be saved as weather.
        for (std::size_t at = 0; (at = before.out.find(",observed,", at)) != std::string::npos;
             ++at)
            ++observed;
        EXPECT_TRUE(
            contains(import.out, format_text(msg::RUNNER_IMPORT_SAVED, empty.c_str(), observed)));
        // Compared as text, so the layout and the solar value count as well as the temperatures
        // and the rain.
        EXPECT_EQ(weather_section(read_whole(empty)), weather_section(original));

        args = run_args;
        args.push_back(empty.string());
        const RunResult after = run(args);
        ASSERT_EQ(after.status, 0) << after.err;
        EXPECT_EQ(without_file_column(after.out), without_file_column(before.out));
    }
}

// The runner's metric CSV gives one decimal deg C of the season's whole deg F;
// imported, each is the nearest whole deg F again, not the degree below it.
TEST_F(CliTest, ImportedMetricRunnerCsvGivesTheSameDegrees) {
    struct Case {
        int tmin, tmax;              // deg F, as the season keeps them
        const char *tmin_c, *tmax_c; // as the runner writes them
    };
    // 70 deg F is 21.11 deg C and is written 21.1; back again that is 69.98, which cutting off
    // decimals would turn into 69. The rows mix values that come back slightly above and slightly
    // below the whole degree, on both sides of zero.
    const Case cases[] = {
        {69, 70, "20.6", "21.1"},  // 69.08 and 69.98 deg F
        {33, 47, "0.6", "8.3"},    // 33.08 and 46.94
        {-4, 31, "-20.0", "-0.6"}, // -4 exactly and 30.92
        {-6, 0, "-21.1", "-17.8"}, // -5.98 and -0.04, saved as 0
    };
    const std::string summer = without_days(read_whole(DATA / "SUMMER.MGT"));
    std::string days;
    // 130 is 10 May, the day SUMMER is planted, so the four days are the first of the season.
    int doy = 130;
    for (const Case& c : cases)
        days += format_text("%4d%6d%6d  0.00  0.00     P -99.00\r\n", doy++, c.tmin, c.tmax);
    // The days go straight after the column heading, where without_days had removed the others.
    const std::size_t first = summer.find('\n', summer.find("@DOY")) + 1;
    const std::string season = summer.substr(0, first) + days + summer.substr(first);
    write_text(folder_ / "COLD.MGT", season);
    const fs::path empty = folder_ / "EMPTY.MGT";
    write_text(empty, summer);

    const RunResult metric = run({"--data", DATA.string(), "--today", "2026-07-08", "--format",
                                  "csv", "--units", "metric", (folder_ / "COLD.MGT").string()});
    ASSERT_EQ(metric.status, 0) << metric.err;
    doy = 130;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tmax);
        // The CSV's day number is made of the year 26 and the day: 26000 + 130 for the first case.
        // This checks the rounded text before it is imported, so a failure below can only come
        // from the way back.
        EXPECT_TRUE(contains(
            metric.out, format_text(",%d,observed,0.0,%s,%s,", 26000 + doy++, c.tmin_c, c.tmax_c)))
            << metric.out;
    }
    write_text(folder_ / "days.csv", metric.out);
    const RunResult import = run({"--data", DATA.string(), "--import-weather",
                                  (folder_ / "days.csv").string(), empty.string()});
    ASSERT_EQ(import.status, 0) << import.err;
    EXPECT_EQ(weather_section(read_whole(empty)), weather_section(season));
}

TEST_F(CliTest, ImportFollowsTheUnitsAndColumnsAskedFor) {
    const fs::path season = folder_ / "S.MGT";
    fs::copy_file(DATA / "SPRING.MGT", season);
    // A file as another program might write it: semicolons between the fields, commas as decimal
    // signs, unknown column names, a column that is not wanted and a day without values.
    write_text(folder_ / "station.csv", "Day;Low;High;Precip;Wind\r\n"
                                        "2026-07-09;10;20,5;25,2;3\r\n"
                                        "2026-07-10;;;;\r\n");
    const std::vector<std::string> args = {"--data",
                                           DATA.string(),
                                           "--import-weather",
                                           (folder_ / "station.csv").string(),
                                           "--units=metric",
                                           "--columns",
                                           "date=Day,tmin=Low,tmax=High,rain=Precip"};
    // A dry run prints the same preview and leaves the file alone.
    std::vector<std::string> dry = args;
    // The same options and one more, so the preview of the dry run can be compared with that of
    // the real import.
    dry.insert(dry.end(), {"--dry-run", season.string()});
    const std::string before = read_whole(season);
    const RunResult looked = run(dry);
    ASSERT_EQ(looked.status, 0) << looked.err;
    EXPECT_EQ(read_whole(season), before);

    std::vector<std::string> real = args;
    real.push_back(season.string());
    const RunResult import = run(real);
    ASSERT_EQ(import.status, 0) << import.err;
    // The whole preview is put together from the messages, so an extra or missing line fails. It
    // reports the empty row as skipped and "Wind" as ignored, and gives a unit for each column but
    // the date.
    const std::string preview =
        format_text(msg::IMPORT_ONE_DAY, "2026-07-09") + "\n" +
        format_text(msg::IMPORT_SKIPPED_NO_VALUES, 1) + "\n" +
        format_text(msg::IMPORT_HEADER_ROW, 1, "Day, Low, High, Precip, Wind") + "\n" +
        format_text(msg::IMPORT_COLUMN, "date", "Day", "", "") + "\n" +
        format_text(msg::IMPORT_COLUMN, "tmin", "Low", ", ", "deg C") + "\n" +
        format_text(msg::IMPORT_COLUMN, "tmax", "High", ", ", "deg C") + "\n" +
        format_text(msg::IMPORT_COLUMN, "rain", "Precip", ", ", "mm") + "\n" +
        format_text(msg::IMPORT_IGNORED, "\"Wind\"") + "\n";
    EXPECT_EQ(import.out,
              preview + format_text(msg::RUNNER_IMPORT_SAVED, season.c_str(), 1) + "\n");
    // 9 July is day 190. 10 deg C are 50 deg F, 20.5 are 68.9 and are saved as 69, and 25.2 mm are
    // 1.00 in.
    EXPECT_TRUE(contains(read_whole(season), " 190    50    69  1.00  0.00     U -99.00\r\n"));
    EXPECT_FALSE(contains(import.out, "1 days")) << import.out;
    // The dry run shows the same preview and differs in its last line alone.
    EXPECT_EQ(looked.out, preview + format_text(msg::RUNNER_IMPORT_DRY_RUN, season.c_str()) + "\n");
}

TEST_F(CliTest, AFailedImportLeavesTheSeasonFileAsItWas) {
    const fs::path season = folder_ / "S.MGT";
    fs::copy_file(DATA / "SUMMER.MGT", season);
    const std::string before = read_whole(season);
    // The expected status tells three outcomes apart: 2 for a wrong option, 1 for a file that
    // cannot be imported, and 0 where there was nothing to change.
    struct Case {
        const char* name;
        std::string csv;
        std::vector<std::string> options;
        int status;
        std::string message; // said on standard error or output
    };
    // The dates are chosen for the season: 10 May has weather already, so --keep-existing leaves
    // nothing to do, and 07/08 with 08/07 reads as two valid days in either order, so the program
    // has to ask.
    const Case cases[] = {
        {"a bad line",
         "date,tmin,tmax\n2026-07-09,50,70\n2026-07-10,fifty,70\n",
         {},
         1,
         format_text(msg::IMPORT_BAD_NUMBER, 3, "tmin", "fifty") +
             format_text(msg::IMPORT_HEADER_OF_ERROR, 1, "date, tmin, tmax")},
        {"no day of the season's year",
         "date,tmin,tmax\n2025-07-09,50,70\n",
         {},
         1,
         format_text(msg::IMPORT_NOTHING_IMPORTED, msg::IMPORT_NO_DAYS)},
        {"keep-existing with only entered days",
         "date,tmin,tmax\n2026-05-10,50,70\n",
         {"--keep-existing"},
         0,
         format_text(msg::RUNNER_IMPORT_UNCHANGED, season.c_str())},
        {"units neither metric nor us",
         "date,tmin\n2026-07-09,50\n",
         {"--units", "si"},
         2,
         format_text(msg::RUNNER_BAD_VALUE, "--units", "metric, us", "si")},
        {"a metric file read in deg F",
         "date,tmin,tmax\n2026-07-09,17,30\n2026-07-10,18,31\n",
         {},
         1,
         msg::IMPORT_FIX_METRIC},
        {"day and month left open",
         "date,tmin,tmax\n07/08/2026,62,84\n08/07/2026,62,84\n",
         {},
         1,
         "--date-order dmy or mdy"},
        {"a day after today",
         "date,tmin,tmax\n2026-07-09,62,84\n",
         {"--today", "2026-07-08"},
         1,
         format_text(msg::IMPORT_FUTURE_DAY, 2, "2026-07-09", "2026-07-08")},
        {"a date order neither dmy nor mdy",
         "date,tmin\n2026-07-09,50\n",
         {"--date-order", "ymd"},
         2,
         format_text(msg::RUNNER_BAD_VALUE, "--date-order", "dmy, mdy", "ymd")},
        {"a scale of none",
         "date,tmin\n2026-07-09,50\n",
         {"--scale", "0"},
         2,
         format_text(msg::RUNNER_BAD_SCALE, SCALE_MOST, "0")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write_text(folder_ / "station.csv", c.csv);
        std::vector<std::string> args = {"--data", DATA.string(), "--import-weather",
                                         (folder_ / "station.csv").string()};
        args.insert(args.end(), c.options.begin(), c.options.end());
        args.push_back(season.string());
        const RunResult r = run(args);
        EXPECT_EQ(r.status, c.status);
        // The message is looked for in both streams together, because a season left unchanged is
        // no error and may be told on standard output.
        EXPECT_TRUE(contains(r.err + r.out, c.message)) << r.err << r.out;
        // Checked after each case, so one that changed the file is named and does not spoil the
        // next unnoticed.
        EXPECT_EQ(read_whole(season), before);
    }

    const RunResult missing = run({"--data", DATA.string(), "--import-weather",
                                   (folder_ / "none.csv").string(), season.string()});
    EXPECT_EQ(missing.status, 1);
    EXPECT_TRUE(contains(missing.err, "none.csv")) << missing.err;
    EXPECT_EQ(read_whole(season), before);
}

// A preview that cannot be printed (a full disk under standard output) is a
// failed import: the season is not saved.
TEST_F(CliTest, AnImportWhosePreviewCannotBePrintedSavesNothing) {
    const fs::path season = folder_ / "S.MGT";
    fs::copy_file(DATA / "SUMMER.MGT", season);
    const std::string before = read_whole(season);
    write_text(folder_ / "station.csv", "date,tmin,tmax\n2026-07-09,50,70\n");
    // Written out by hand because run sends standard output to a file. Writes to /dev/full fail
    // with "no space left", as on a full disk.
    const std::string command = quoted(DEWLET_RUN) + " --data " + quoted(DATA.string()) +
                                " --import-weather station.csv " + quoted(season.string()) +
                                " >/dev/full 2>err.txt";
    const int status = std::system(("timeout -k 5 60 sh -c " + quoted(command)).c_str());
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_TRUE(contains(read_whole("err.txt"), std::strerror(ENOSPC))) << read_whole("err.txt");
    // The preview comes before the save, so when it fails the file must still hold its old bytes.
    EXPECT_EQ(read_whole(season), before);
}

// One station's file into the fields of a farm: each season takes the days
// of its own year; a season of another site is refused by name and one that
// cannot be read fails alone; each preview under its season's name.
TEST_F(CliTest, ImportIntoSeveralSeasonsOfTheFilesSite) {
    for (const char* name : {"SUMMER.MGT", "SPRING.MGT", "LEAP.MGT"})
        fs::copy_file(DATA / name, name);
    fs::copy_file(FIXTURES / "BADLAYER.MGT", "BAD.MGT");
    // The station's name is written once in small letters and with a space behind it; it must
    // still count as the seasons' site. Two of the days belong to 2026 and one to 2024.
    std::ofstream("station.csv") << "station,date,tmin,tmax,rain\n"
                                    "cedar hollow ,2026-07-01,61,88,0.10\n"
                                    "Cedar Hollow,2026-07-02,62,90,0\n"
                                    "Cedar Hollow,2024-01-22,60,85,0\n";
    const std::string leap = read_whole("LEAP.MGT"), bad = read_whole("BAD.MGT");
    RunResult r = run({"--data", DATA.string(), "--today", "2026-07-08", "--import-weather",
                       "station.csv", "SUMMER.MGT", "LEAP.MGT", "BAD.MGT", "SPRING.MGT"});
    // The status is 1 because two of the four seasons were refused; the other two are saved all
    // the same.
    EXPECT_EQ(r.status, 1) << r.err;
    for (const char* name : {"SUMMER.MGT", "LEAP.MGT", "BAD.MGT", "SPRING.MGT"})
        EXPECT_TRUE(contains(r.out, format_text(msg::RUNNER_IMPORT_SEASON, name) + "\n")) << name;
    // Two days each, though the file has three: the day in January 2024 is not of the season's
    // year and is passed over.
    EXPECT_TRUE(contains(r.out, format_text(msg::RUNNER_IMPORT_SAVED, "SUMMER.MGT", 2))) << r.out;
    EXPECT_TRUE(contains(r.out, format_text(msg::RUNNER_IMPORT_SAVED, "SPRING.MGT", 2))) << r.out;
    // LEAP lies at another site. It is refused even though the file has a day of its year, and the
    // message gives the site as the file's first row writes it.
    EXPECT_TRUE(contains(r.err, format_text(msg::RUNNER_IMPORT_OTHER_SITE, "LEAP.MGT",
                                            "Kestrel Downs", "cedar hollow")))
        << r.err;
    EXPECT_TRUE(contains(r.err, "BAD.MGT")) << r.err;
    EXPECT_EQ(read_whole("LEAP.MGT"), leap);
    EXPECT_EQ(read_whole("BAD.MGT"), bad);
    {
        // Read back in-process to see the value where the model will look for it. The braces
        // release the season before the next import writes to the same files.
        Season spring("SPRING.MGT");
        EXPECT_EQ(spring.record.daily->TMAX[183], 90.0f); // 2 July 2026
    }

    // --site names the file's site when no column does: the 2024 season at
    // Kestrel Downs takes its one day, the others are refused.
    std::ofstream("kestrel.csv") << "date,tmin,tmax\n2024-01-22,60,85\n2026-07-03,60,85\n";
    // LEAP is the season refused before; with the site named on the command line it is now the one
    // that fits, and SPRING is refused in its turn.
    r = run({"--data", DATA.string(), "--today", "2026-07-08", "--import-weather", "kestrel.csv",
             "--site", "Kestrel Downs", "LEAP.MGT", "SPRING.MGT"});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(contains(r.out, format_text(msg::RUNNER_IMPORT_SAVED, "LEAP.MGT", 1))) << r.out;
    EXPECT_TRUE(contains(r.err, format_text(msg::RUNNER_IMPORT_OTHER_SITE, "SPRING.MGT",
                                            "Cedar Hollow", "Kestrel Downs")))
        << r.err;

    // A file of two stations is refused for every season.
    std::ofstream("two.csv") << "site,date,tmin,tmax\nA,2026-07-04,60,85\nB,2026-07-05,61,86\n";
    // Read again at this point, because SUMMER.MGT was changed by the first import of this test.
    const std::string summer = read_whole("SUMMER.MGT");
    r = run({"--data", DATA.string(), "--today", "2026-07-08", "--import-weather", "two.csv",
             "SUMMER.MGT"});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(contains(r.err, format_text(msg::RUNNER_IMPORT_SITES, "SUMMER.MGT",
                                            std::size_t{2}, "A, B")))
        << r.err;
    EXPECT_EQ(read_whole("SUMMER.MGT"), summer);
}

// --import-readings: the readings saved into the season file, a dry run and
// a file with a reading the season cannot use leaving it as it was, and the
// run then taking the readings.
TEST_F(CliTest, ImportedReadingsAreSavedAndRun) {
    const std::string original = read_whole(DATA / "SUMMER.MGT");
    write_file("FIELD.MGT", original);
    write_file("readings.csv", "date,percent\n2026-06-01,90\n2026-06-05,\n");
    // Its first reading is good and its second is a day after today. The file is taken whole or
    // not at all, so the good one must not be saved either.
    write_file("late.csv", "date,percent\n2026-06-01,90\n2026-06-16,50\n");
    const std::vector<std::string> base = {"--data", DATA.string(), "--today", "2026-06-15"};
    auto with = [&](std::vector<std::string> more) {
        std::vector<std::string> args = base;
        args.insert(args.end(), more.begin(), more.end());
        return run(args);
    };
    RunResult r = with({"--import-readings", "late.csv", "FIELD.MGT"});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(contains(r.err, "Line 3: The reading of 2026-06-16 is after today (2026-06-15) - "
                                "nothing imported"))
        << r.err;
    r = with({"--import-readings", "readings.csv", "--dry-run", "FIELD.MGT"});
    // The row of 5 June has a date and no value. It is skipped and counted, and is no error.
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(contains(r.out, "1 reading, 2026-06-01\nRows skipped, without any value: 1\n"))
        << r.out;
    EXPECT_EQ(read_whole("FIELD.MGT"), original);

    r = with({"--import-readings", "readings.csv", "FIELD.MGT"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(contains(r.out, "Saved FIELD.MGT, readings imported: 1")) << r.out;
    // Saved as a save writes it, the section after the last layer line.
    const std::string saved = read_whole("FIELD.MGT");
    // 26152 is 1 June 2026, written as the year and the day like the season's planting date.
    const std::string section = "\r\n*FIELD\r\n@KEY      DATE    PCT\r\n PCT      26152  90.00\r\n";
    // Needed before the subtraction below, which would wrap round to a huge number for a shorter
    // text.
    ASSERT_GT(saved.size(), section.size());
    EXPECT_EQ(saved.substr(saved.size() - section.size()), section);
    // The first "*FIELD" in the file is the one in the last section, so there is no second. The 2
    // skips the CR LF the section starts with.
    EXPECT_EQ(saved.find("*FIELD"), saved.size() - section.size() + 2);
    r = with({"--format", "csv", "FIELD.MGT"});
    ASSERT_EQ(r.status, 0) << r.err;
    // The run now takes the saved reading: the weather of the day is unchanged, the solar field is
    // empty and the soil water is 90.
    EXPECT_TRUE(contains(r.out, "FIELD.MGT,2026-06-01,26152,observed,0.00,54,77,0.00,P,,90,"))
        << r.out;
}

// An import option without its import, or a run option together with one, must be refused and not
// silently ignored. The CSV files named here do not exist, so the refusal has to come before they
// are opened.
TEST_F(CliTest, ImportOptionsNeedTheirCommand) {
    const std::string season = (DATA / "SUMMER.MGT").string();
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    const Case cases[] = {
        {{"--keep-existing", season}, msg::RUNNER_IMPORT_OPTION_ALONE},
        {{"--columns", "date=Day", season}, msg::RUNNER_IMPORT_OPTION_ALONE},
        {{"--dry-run", season}, msg::RUNNER_IMPORT_OPTION_ALONE},
        {{"--missing", "x", season}, msg::RUNNER_IMPORT_OPTION_ALONE},
        {{"--site", "Cedar Hollow", season}, msg::RUNNER_IMPORT_OPTION_ALONE},
        {{"--import-weather", "a.csv", "--format=csv", season},
         format_text(msg::RUNNER_IMPORT_RUN_OPTION, "--format", "--import-weather")},
        {{"--chart", "a.png", "--import-weather", "a.csv", season},
         format_text(msg::RUNNER_IMPORT_RUN_OPTION, "--chart", "--import-weather")},
        {{"--import-readings", "r.csv", season, season},
         format_text(msg::RUNNER_IMPORT_ONE_SEASON, "--import-readings")},
        {{"--import-readings", "r.csv", "--summary", season},
         format_text(msg::RUNNER_IMPORT_RUN_OPTION, "--summary", "--import-readings")},
        {{"--import-readings", "r.csv", "--columns", "date=Day", season},
         format_text(msg::RUNNER_READINGS_OPTION, "--columns")},
        {{"--units", "metric", "--import-readings", "r.csv", season},
         format_text(msg::RUNNER_READINGS_OPTION, "--units")},
        {{"--import-readings", "r.csv", "--import-weather", "a.csv", season},
         msg::RUNNER_TWO_IMPORTS},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const RunResult r = run(c.args);
        EXPECT_EQ(r.status, 2);
        EXPECT_TRUE(contains(r.err, c.message)) << r.err;
    }
}

// --- The days ahead: forecasts, planned irrigations, the season plan ---

// A data folder of the test's own with the bundled files and, when given, a
// forecast of the bundled site where both programs look for it.
void make_data_folder(const std::string& forecast) {
    // Made in the test's working folder. Call it once in a test: copy_file throws when the file is
    // already there.
    fs::create_directory("data");
    for (const char* name : {"SOIL.SOL", "WEATHER.WTH", "SUMMER.MGT"})
        fs::copy_file(DATA / name, fs::path("data") / name);
    if (forecast.empty()) return;
    fs::create_directory("data/forecasts");
    // The file carries the site's name, by which the program finds it without being told. An empty
    // forecast text leaves the folder out altogether.
    std::FILE* f = std::fopen("data/forecasts/Cedar Hollow.csv", "wb");
    std::fputs(forecast.c_str(), f);
    std::fclose(f);
}

// The first season of the list; a summary document needs "summary" as the second argument.
QJsonObject season_json(const std::string& out, const char* list = "seasons") {
    return QJsonDocument::fromJson(QByteArray::fromStdString(out))
        .object()[list]
        .toArray()[0]
        .toObject();
}

// SUMMER's observed days end on 8 July: the forecast gives the next three.
constexpr char SUMMER_FORECAST[] = "date,tmin_f,tmax_f,rain_in,cover\n"
                                   "2026-07-08,50,60,2.0,C\n" // today: observed weather stands
                                   "2026-07-09,61,85,,\n"
                                   "2026-07-10,62,70,1.5,C\n"
                                   "2026-07-11,NA,NA,0,S\n";

TEST_F(CliTest, ForecastDaysAreAKindOfTheirOwnInEveryFormat) {
    make_data_folder(SUMMER_FORECAST);
    const std::vector<std::string> season = {"--today", "2026-07-08", "data/SUMMER.MGT"};
    std::vector<Output> table, csv, json;
    std::vector<std::string> args = {"--data", "data"};
    args.insert(args.end(), season.begin(), season.end());
    // run_all_formats puts the bundled --data first; this folder's comes after and wins.
    run_all_formats(args, &table, &csv, &json);
    ASSERT_EQ(json.size(), 1u);
    expect_same_rows(table[0], csv[0], "table and CSV");
    expect_same_rows(csv[0], json[0], "CSV and JSON");
    // The rows by date, so single days can be named below. A date that is missing gives an empty
    // Row, whose kind matches none of the expected words.
    std::map<std::string, Row> by_date;
    for (const Row& row : json[0].rows) by_date[row.date] = row;
    EXPECT_EQ(by_date["2026-07-08"].kind, "observed");
    // The forecast has 2 inches of rain for this day. The entered weather says none, and it takes
    // precedence.
    EXPECT_EQ(by_date["2026-07-08"].rain, 0.0);
    for (const char* day : {"2026-07-09", "2026-07-10", "2026-07-11"}) {
        SCOPED_TRACE(day);
        EXPECT_EQ(by_date[day].kind, "forecast");
    }
    EXPECT_EQ(by_date["2026-07-12"].kind, "predicted");
    EXPECT_EQ(by_date["2026-07-09"].cover, 'L'); // none given: the setting's
    EXPECT_EQ(by_date["2026-07-10"].rain, 1.5);
    // The rain reaches the model in centimetres: 1.5 in at 2.52 cm is 3.78 cm.
    EXPECT_NEAR(by_date["2026-07-10"].water_cm, 1.5 * 2.52, 1e-5);
    EXPECT_EQ(by_date["2026-07-11"].tmax, by_date["2026-07-12"].tmax); // the normal, both

    const RunResult r =
        run({"--data", "data", "--format", "json", "--today", "2026-07-08", "data/SUMMER.MGT"});
    const QJsonObject outlook = season_json(r.out)["outlook"].toObject();
    EXPECT_EQ(outlook["forecast"].toObject()["last"].toString(), "2026-07-11");
    EXPECT_TRUE(contains(outlook["text"].toString().toStdString(),
                         "; with the forecast to 2026-07-11, 1.50 in of rain on 07-10"))
        << outlook["text"].toString().toStdString();

    // Without it the run is the plain one, and the rain moved the due day.
    const RunResult plain = run({"--data", "data", "--format", "json", "--today", "2026-07-08",
                                 "--no-forecast", "data/SUMMER.MGT"});
    ASSERT_EQ(plain.status, 0) << plain.err;
    const QJsonObject plain_outlook = season_json(plain.out)["outlook"].toObject();
    EXPECT_FALSE(plain_outlook.contains("forecast"));
    // Dates in this form compare as text. The forecast's rain comes before the due day of the
    // plain run, so with it irrigation is due later.
    EXPECT_LT(plain_outlook["due"].toString(), outlook["due"].toString());
}

TEST_F(CliTest, ForecastsThatCannotBeUsedAreToldAndTheRunGoesOn) {
    make_data_folder("date,tmin,tmax,rain\n2026-07-01,60,80,0\n");
    const std::vector<std::string> base = {"--data", "data",    "--format",
                                           "csv",    "--today", "2026-07-08"};
    const auto with = [&](std::vector<std::string> extra) {
        std::vector<std::string> a = base;
        a.insert(a.end(), extra.begin(), extra.end());
        a.push_back("data/SUMMER.MGT");
        return run(a);
    };
    // The run on normals alone, which each failed forecast below has to equal byte for byte: a
    // forecast is used whole or not at all.
    const RunResult plain = with({"--no-forecast"});
    ASSERT_EQ(plain.status, 0);
    // The site's own file out of date: said, and the normals taken.
    RunResult r = with({});
    // A forecast the program found by itself and cannot use is mentioned, and the run succeeds.
    // One named with --forecast makes the exit status 1, as the user asked for it.
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(contains(r.err, "is out of date: its last day is 2026-07-01, today is 2026-07-08"))
        << r.err;
    EXPECT_EQ(r.out, plain.out);
    // A bad line: the file and the line, nothing of it used, and exit 1.
    std::FILE* f = std::fopen("bad.csv", "wb");
    std::fputs("date,tmin,tmax,rain\n2026-07-09,60,80,0\n2026-07-10,60,80,lots\n", f);
    std::fclose(f);
    r = with({"--forecast", "bad.csv"});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(contains(r.err, "Forecast bad.csv: Line 3: rain \"lots\" is not a number (header "
                                "row: line 1, date, tmin, tmax, rain) - nothing of it used"))
        << r.err;
    EXPECT_EQ(r.out, plain.out);
    // A named file that is not there.
    r = with({"--forecast", "none.csv"});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(contains(r.err, "none.csv")) << r.err;
    EXPECT_EQ(r.out, plain.out);
    // Naming a forecast and refusing all of them contradict each other, so this is a wrong call
    // with status 2.
    r = run({"--forecast", "bad.csv", "--no-forecast", "data/SUMMER.MGT"});
    EXPECT_EQ(r.status, 2);
}

TEST_F(CliTest, PlanAndSeasonPlanInEveryFormat) {
    make_data_folder("");
    const std::vector<std::string> base = {"--data",        "data",    "--today",   "2026-07-08",
                                           "--season-plan", "--until", "2026-09-30"};
    const auto with = [&](std::vector<std::string> extra) {
        std::vector<std::string> a = base;
        a.insert(a.end(), extra.begin(), extra.end());
        a.push_back("data/SUMMER.MGT");
        return run(a);
    };
    RunResult r = with({"--format", "json", "--plan", "2026-07-12=1.5"});
    ASSERT_EQ(r.status, 0) << r.err;
    const QJsonObject outlook = season_json(r.out)["outlook"].toObject();
    // The same season without a plan, for comparison: the planned run must quote this due day as
    // "without_plan" and have a later one itself.
    const RunResult plain =
        run({"--data", "data", "--today", "2026-07-08", "--format", "json", "data/SUMMER.MGT"});
    const QJsonObject plain_outlook = season_json(plain.out)["outlook"].toObject();
    EXPECT_EQ(outlook["plan"].toArray()[0].toObject()["date"].toString(), "2026-07-12");
    EXPECT_EQ(outlook["plan"].toArray()[0].toObject()["irr_in"].toDouble(), 1.5);
    EXPECT_EQ(outlook["without_plan"].toObject()["due"], plain_outlook["due"]);
    EXPECT_GT(outlook["due"].toString(), plain_outlook["due"].toString());
    const QJsonObject plan = outlook["season_plan"].toObject();
    EXPECT_EQ(plan["until"].toString(), "2026-09-30");
    const QJsonArray irrigations = plan["irrigations"].toArray();
    ASSERT_EQ(plan["count"].toInt(), irrigations.size());
    ASSERT_GE(irrigations.size(), 2);
    // The season plan begins with the irrigation the outlook already announces, on the same day
    // and with the same amount.
    EXPECT_EQ(irrigations[0].toObject()["date"], outlook["due"]);
    EXPECT_NEAR(irrigations[0].toObject()["amount_in"].toDouble(), outlook["refill_in"].toDouble(),
                1e-4);
    // Added up here to check the printed total. Each amount may be rounded, so the sum is allowed
    // a thousandth of a centimetre.
    double total = 0.0;
    for (const QJsonValue& i : irrigations) {
        EXPECT_LE(i.toObject()["date"].toString(), "2026-09-30");
        total += i.toObject()["amount_cm"].toDouble();
    }
    EXPECT_NEAR(plan["total_cm"].toDouble(), total, 1e-3);
    const QJsonObject range = plan["range"].toObject();
    // The plan's own count must lie between the fewest and the most of the range, its ends
    // included.
    EXPECT_LE(range["fewest"].toInt(), irrigations.size());
    EXPECT_GE(range["most"].toInt(), irrigations.size());

    // The table lists the same irrigations after the outlook.
    r = with({"--plan", "2026-07-12=1.5"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::size_t heading = r.out.find("season plan to 2026-09-30:\n");
    ASSERT_NE(heading, std::string::npos) << r.out;
    // The search starts at the heading, since the dates also stand in the rows of the table above
    // it.
    for (const QJsonValue& i : irrigations)
        EXPECT_NE(r.out.find(i.toObject()["date"].toString().toStdString(), heading),
                  std::string::npos);
    EXPECT_TRUE(contains(r.out, plan["text"].toString().toStdString()));

    // The summary ends with the plan's count and total in both units.
    r = with({"--summary", "--format", "csv", "--plan", "2026-07-12=1.5"});
    ASSERT_EQ(r.status, 0) << r.err;
    std::istringstream lines(r.out);
    std::string header, line;
    std::getline(lines, header);
    std::getline(lines, line);
    const std::string plan_columns = ",plan_count,plan_in,plan_mm";
    EXPECT_EQ(header.substr(header.size() - plan_columns.size()), plan_columns);
    const std::vector<std::string> fields = split_csv_line(line);
    ASSERT_EQ(fields.size(), split_csv_line(header).size());
    // Counted from the end, because the plan's three columns come last, behind whatever other
    // columns the summary has.
    const std::size_t n = fields.size();
    EXPECT_EQ(std::stoi(fields[n - 3]), irrigations.size());
    EXPECT_NEAR(std::stod(fields[n - 2]), plan["total_in"].toDouble(), 0.0005);
    EXPECT_NEAR(std::stod(fields[n - 1]), plan["total_mm"].toDouble(), 0.051);

    // In metric the planned amount is typed in mm: the same run as 1.5 in.
    r = with({"--format", "json", "--units", "metric", "--plan", "2026-07-12=37.8"});
    ASSERT_EQ(r.status, 0) << r.err;
    const QJsonObject metric = season_json(r.out)["outlook"].toObject();
    // 1.5 in at 25.2 mm are 37.8 mm, so both runs have the same plan and must agree on the due day
    // and on the count.
    EXPECT_EQ(metric["due"], outlook["due"]);
    EXPECT_EQ(metric["season_plan"].toObject()["count"], plan["count"]);
    EXPECT_EQ(metric["plan"].toArray()[0].toObject()["irr_mm"].toDouble(), 37.8);
}

TEST_F(CliTest, RefusedPlansSayWhyAndTheSeasonIsNotRun) {
    make_data_folder("");
    // The plan is judged in two stages. A text that is no date or amount gives status 2 with the
    // arguments; a well-formed plan that does not fit the season is refused when that season is
    // read, with status 1.
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* message;
    } cases[] = {
        {{"--plan", "2026-07-08=1"},
         1,
         "dewlet-run: data/SUMMER.MGT: plan refused: 2026-07-08 is not after today (2026-07-08)"},
        {{"--plan", "2026-06-20=1", "--today", "2026-06-15"},
         1,
         "plan refused: 2026-06-20 already has 1.00 in of irrigation entered"},
        {{"--plan", "2027-01-05=1"}, 1, "plan refused: 2027-01-05 is not a day of the season"},
        {{"--plan", "2026-07-20=0"}, 1, "the amount planned on 2026-07-20 must be more than 0"},
        {{"--until", "2027-01-01", "--season-plan"},
         1,
         "the end of irrigation 2027-01-01 is not a day of 2026"},
        {{"--plan", "2026-07-20"}, 2, "--plan must be YYYY-MM-DD=AMOUNT"},
        {{"--plan", "07-20=1"}, 2, "--plan must be YYYY-MM-DD=AMOUNT"},
        {{"--until", "soon"}, 2, "--until must be a date YYYY-MM-DD"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> a = {"--data", "data", "--today", "2026-07-08", "--format", "csv"};
        // Added after the common options, so the case that brings its own --today replaces the day
        // given before.
        a.insert(a.end(), c.args.begin(), c.args.end());
        a.push_back("data/SUMMER.MGT");
        const RunResult r = run(a);
        SCOPED_TRACE(c.message);
        EXPECT_EQ(r.status, c.status);
        EXPECT_TRUE(contains(r.err, c.message)) << r.err;
        if (c.status == 1) {
            // The season was not run, but the CSV is still a complete document: its header and no
            // rows. A wrong call does not get that far.
            EXPECT_EQ(r.out, csv_header(US_NAMES) + "\n");
        }
    }
}

// The chart's legend names forecast days and planned irrigations only when
// the run has them.
TEST_F(CliTest, ChartLegendNamesForecastAndPlannedOnlyWhenThere) {
    make_data_folder(SUMMER_FORECAST);
    // Draws a chart and returns two answers, whether the legend has "forecast" and whether it has
    // "planned".
    const auto legend = [&](std::vector<std::string> extra, const char* chart) {
        std::vector<std::string> a = {"--data", "data", "--today", "2026-07-08", "--chart", chart};
        a.insert(a.end(), extra.begin(), extra.end());
        a.push_back("data/SUMMER.MGT");
        const RunResult r = run(a);
        EXPECT_EQ(r.status, 0) << r.err;
        const std::string svg = read_whole(chart);
        // The angle brackets ask for a text that consists of this word alone, so a title or a
        // sentence that mentions a forecast does not count as the legend.
        return std::make_pair(contains(svg, ">forecast<"), contains(svg, ">planned<"));
    };
    EXPECT_EQ(legend({"--no-forecast"}, "plain.svg"), std::make_pair(false, false));
    EXPECT_EQ(legend({}, "forecast.svg"), std::make_pair(true, false));
    EXPECT_EQ(legend({"--no-forecast", "--plan", "2026-07-20=1"}, "plan.svg"),
              std::make_pair(false, true));
    // The irrigations of a season plan are shown as planned ones too, and the forecast file is
    // used because nothing refuses it here.
    EXPECT_EQ(legend({"--season-plan"}, "season.svg"), std::make_pair(true, true));
}
