// The field section after the season file's last soil layer line: its
// lines as written, the round trip with keys of a later version kept, a
// season without it saved as before, the season as a reader of the file's
// published layout sees it, and every line the reader refuses.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "season/field.h"
#include "season/messages.h"
#include "season/mgtfile.h"
#include "season_support.h"

using season_test::MessageLog;
using season_test::OwnedSeason;
using season_test::read_file;
using season_test::StartupDir;
using season_test::TempDir;
using season_test::write_file;

namespace {

const std::string kData = DEWLET_DATA_DIR;

// A season as the writer saves it (CR LF), without a field section.
const std::string kSeason = "*GENERAL\r\n\r\n"
                            "@PDATE IRDEP TRGGR ROWSP   PLD PLDEP BSTMP  PHYL   NAO   COK     B   "
                            "RUE  RPF1  RPF2   RLC  RDF1  RDF2 PNDMX\r\n"
                            " 26130 100.80  0.50 43.00  4.30  5.04  8.00 40.60  4.00  0.09  6.80  "
                            "3.00  0.20  0.10  0.35  0.10  0.20  1.00\r\n\r\n"
                            "*WEATHER\r\n"
                            "Cedar Hollow\r\n"
                            "@DOY  TMIN  TMAX  RAIN   IRR COVER SOLRD\r\n"
                            " 130    47    67  0.25  1.00     C -99.00\r\n"
                            " 131    48    66  0.00  0.00     P -99.00\r\n"
                            "\r\n*SOIL\r\n"
                            "@IDEN...... DESC.................\r\n"
                            " IB00000005 Medium loam\r\n"
                            "@NLAYR  SALB   SWF\r\n"
                            "     2  0.13  0.90\r\n"
                            "@  SLB  SLLL  SDUL  SSAT RWUCN  SSKS  SBDM  SWCX\r\n"
                            "     5 0.120 0.280 0.450 0.250 26.40 1.350  6.60\r\n"
                            "    15 0.100 0.300 0.450 0.200 20.00 1.400  5.00\r\n";

// Every key, a key of a later version and a section after ours.
const std::string kSection = "\r\n*FIELD\r\n"
                             "@KEY    VALUE\r\n"
                             " NAME    North pivot, east half\r\n"
                             " CROP    Sweet corn\r\n"
                             "@KEY        AREA UNIT\r\n"
                             " AREA       40.50 AC\r\n"
                             "@KEY    LASTIRR\r\n"
                             " LASTIRR   26250\r\n"
                             "@KEY      EFFIC   RATE   PASS\r\n"
                             " SYSTEM    85.00   0.50 -99.00\r\n"
                             "@KEY      DATE    PCT\r\n"
                             " PCT      26135  90.00\r\n"
                             "@KEY      DATE  DEPTH    VWC  DEPTH    VWC ...\r\n"
                             " VWC      26140    5.0 0.2500   12.5 0.3125\r\n"
                             "@KEY      DATE    PCT\r\n"
                             " PCT      26150 112.50\r\n"
                             " PUMP    well 2, 40 hp\r\n"
                             "*PLAN\r\n"
                             " FROM 26150\r\n";

struct FieldSection : testing::Test {
    StartupDir startup{kData};
    TempDir dir;
    OwnedSeason season;
    SeasonRecord& record = season.record;
    MessageLog log;
    std::string path = dir.file("season.MGT");

    int read_text(const std::string& text) {
        write_file(path, text);
        return read_management_file(&record, path.c_str());
    }
    // Why the text does not read ("" when it does).
    std::string fault_of(const std::string& text) {
        write_file(path, text);
        MgtRead report;
        const int ok = read_management_file(&record, path.c_str(), &report);
        EXPECT_EQ(ok == 1, report.fault.empty()) << report.fault;
        return report.fault;
    }
    std::string saved() {
        const std::string again = dir.file("again.MGT");
        EXPECT_EQ(write_management_file(&record, again.c_str()), 1);
        return read_file(again);
    }
};

TEST_F(FieldSection, RoundTripKeepsEveryValueAndTheKeysOfALaterVersion) {
    ASSERT_EQ(read_text(kSeason + kSection), 1);
    const SeasonField& f = season_field(&record);
    EXPECT_EQ(f.name, "North pivot, east half");
    EXPECT_EQ(f.crop, "Sweet corn");
    EXPECT_FLOAT_EQ(f.area, 40.5f);
    EXPECT_EQ(f.unit, AreaUnit::ACRES);
    EXPECT_EQ(f.last_irrigation, 26250);
    EXPECT_EQ(last_irrigation_day(&record), 26250);
    EXPECT_EQ(field_name(&record), "North pivot, east half");
    EXPECT_FLOAT_EQ(f.efficiency, 85.0f);
    EXPECT_FLOAT_EQ(f.rate_in_h, 0.5f);
    EXPECT_EQ(f.pass_most_in, MISSING);
    ASSERT_EQ(f.readings.size(), 3u);
    EXPECT_EQ(f.readings[0].date, 26135);
    EXPECT_FLOAT_EQ(f.readings[0].percent, 90.0f);
    EXPECT_FALSE(f.readings[0].at_depths());
    ASSERT_EQ(f.readings[1].depths.size(), 2u);
    EXPECT_FLOAT_EQ(f.readings[1].depths[1].depth_cm, 12.5f);
    EXPECT_FLOAT_EQ(f.readings[1].depths[1].water, 0.3125f);
    EXPECT_FLOAT_EQ(f.readings[2].percent, 112.5f);
    EXPECT_EQ(f.kept, (std::vector<std::string>{" PUMP    well 2, 40 hp", "*PLAN", " FROM 26150"}));
    // Written back unchanged, byte for byte, and again after a second read.
    const std::string text = saved();
    EXPECT_EQ(text, kSeason + kSection);
    ASSERT_EQ(read_text(text), 1);
    EXPECT_EQ(saved(), text);
    EXPECT_TRUE(log.all().empty());
}

TEST_F(FieldSection, ASeasonWithoutItIsSavedAsBefore) {
    ASSERT_EQ(read_text(kSeason), 1);
    EXPECT_EQ(record.field, nullptr);
    EXPECT_EQ(saved(), kSeason);
    // Lines after the last layer that are not our section are passed over, as
    // they always were; a field that holds nothing writes no section.
    ASSERT_EQ(read_text(kSeason + "\r\n*NOTES\r\n anything at all\r\n"), 1);
    EXPECT_EQ(saved(), kSeason);
    ASSERT_EQ(read_text(kSeason + "\r\n*FIELD\r\n@KEY    VALUE\r\n"), 1);
    EXPECT_EQ(record.field, nullptr);
    EXPECT_EQ(saved(), kSeason);
    SeasonField empty;
    empty.efficiency = EFFICIENCY_DEFAULT;
    set_field(&record, empty);
    EXPECT_EQ(record.field, nullptr);
    EXPECT_EQ(saved(), kSeason);
    // A new read forgets the field of the file read before.
    ASSERT_EQ(read_text(kSeason + kSection), 1);
    ASSERT_NE(record.field, nullptr);
    ASSERT_EQ(read_text(kSeason), 1);
    EXPECT_EQ(record.field, nullptr);
}

// The reader of the file's published layout, written from its description
// alone: sections found by "*", comments and headers passed over, the scanf
// formats, and nothing read after the last layer line.
struct PublishedSeason {
    long pdate = 0;
    float general[17] = {};
    std::string site;
    std::vector<std::vector<float>> days;
    std::string iden, desc;
    int layers = 0;
    float salb = 0, swf = 0;
    std::vector<std::vector<float>> layer_values;
};

bool read_published(const std::string& text, PublishedSeason* s) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = text.find('\n', at);
        std::string line = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        at = end == std::string::npos ? text.size() : end + 1;
        if (line.empty() || line[0] == '!' || line[0] == '@' ||
            line.find_first_not_of(" \t") == std::string::npos)
            continue;
        lines.push_back(line);
    }
    std::size_t i = 0;
    const auto next = [&](bool section) -> const char* {
        if (i >= lines.size() || (lines[i][0] == '*') != section) return nullptr;
        return lines[i++].c_str();
    };
    if (!next(true)) return false;
    const char* g = next(false);
    float* v = s->general;
    if (!g || std::sscanf(g, " %ld%f%f%f%f%f%f%f%f%f%f%f%f%f%f%f%f%f", &s->pdate, &v[0], &v[1],
                          &v[2], &v[3], &v[4], &v[5], &v[6], &v[7], &v[8], &v[9], &v[10], &v[11],
                          &v[12], &v[13], &v[14], &v[15], &v[16]) != 18)
        return false;
    if (!next(true)) return false;
    const char* site = next(false);
    if (!site) return false;
    s->site = site;
    while (i < lines.size() && lines[i][0] != '*') {
        int d = 0;
        float tmin, tmax, rain, irr, solrd;
        char cover;
        if (std::sscanf(lines[i++].c_str(), "%d%f%f%f%f     %c%f", &d, &tmin, &tmax, &rain, &irr,
                        &cover, &solrd) != 7)
            return false;
        s->days.push_back({float(d), tmin, tmax, rain, irr, float(cover), solrd});
    }
    if (!next(true)) return false;
    char iden[11] = "", desc[51] = "";
    const char* identity = next(false);
    if (!identity || std::sscanf(identity, "%10s%50s", iden, desc) != 2) return false;
    s->iden = iden;
    s->desc = desc;
    const char* profile = next(false);
    if (!profile || std::sscanf(profile, "%d%f%f", &s->layers, &s->salb, &s->swf) != 3)
        return false;
    for (int k = 0; k < s->layers; ++k) {
        const char* line = next(false);
        std::vector<float> l(8);
        if (!line || std::sscanf(line, "%f%f%f%f%f%f%f%f", &l[0], &l[1], &l[2], &l[3], &l[4],
                                 &l[5], &l[6], &l[7]) != 8)
            return false;
        s->layer_values.push_back(l);
    }
    return true; // anything after the last layer line is not read
}

TEST_F(FieldSection, APublishedLayoutReaderSeesTheSameSeason) {
    ASSERT_EQ(read_text(kSeason + kSection), 1);
    const std::string with = saved();
    ASSERT_NE(with.find("*FIELD"), std::string::npos);
    PublishedSeason a, b;
    ASSERT_TRUE(read_published(with, &a));
    ASSERT_TRUE(read_published(kSeason, &b));
    EXPECT_EQ(a.pdate, b.pdate);
    EXPECT_EQ(std::memcmp(a.general, b.general, sizeof a.general), 0);
    EXPECT_EQ(a.site, b.site);
    EXPECT_EQ(a.days, b.days);
    EXPECT_EQ(a.iden, b.iden);
    EXPECT_EQ(a.desc, b.desc);
    EXPECT_EQ(a.layers, 2);
    EXPECT_EQ(a.layer_values, b.layer_values);
}

TEST_F(FieldSection, WhatTheScreensStoreIsWrittenInTheSectionsColumns) {
    ASSERT_EQ(read_text(kSeason), 1);
    SeasonField f;
    f.name = "Lower 40";
    f.area = at_file_precision(16.1874, AREA_DECIMALS);
    f.unit = AreaUnit::HECTARES;
    f.pass_most_in = at_file_precision(0.754, SYSTEM_DECIMALS);
    put_reading(&f, SoilReading{26140, MISSING, {{15, at_file_precision(0.25356, WATER_DECIMALS)}}});
    put_reading(&f, SoilReading{26133, at_file_precision(64.666, PERCENT_DECIMALS), {}});
    put_reading(&f, SoilReading{26140, 70.0f, {}}); // the day's earlier reading is replaced
    set_field(&record, f);
    const std::string text = saved();
    EXPECT_EQ(text.substr(kSeason.size()), "\r\n*FIELD\r\n"
                                           "@KEY    VALUE\r\n"
                                           " NAME    Lower 40\r\n"
                                           "@KEY        AREA UNIT\r\n"
                                           " AREA       16.19 HA\r\n"
                                           "@KEY      EFFIC   RATE   PASS\r\n"
                                           " SYSTEM   100.00 -99.00   0.75\r\n"
                                           "@KEY      DATE    PCT\r\n"
                                           " PCT      26133  64.67\r\n"
                                           " PCT      26140  70.00\r\n");
    ASSERT_EQ(read_text(text), 1);
    EXPECT_FLOAT_EQ(season_field(&record).area, f.area);
    EXPECT_FLOAT_EQ(season_field(&record).readings[0].percent, f.readings[0].percent);
    EXPECT_EQ(saved(), text);
}

TEST_F(FieldSection, EveryLineThatDoesNotReadIsAFormatErrorNamingIt) {
    struct Case {
        std::string line;
        std::string why;
    } cases[] = {
        {" 26150 90", msg::FIELD_NOT_A_KEY},
        {" name    lower case", msg::FIELD_NOT_A_KEY},
        {" NAME:x", msg::FIELD_NOT_A_KEY},
        {" NAME    " + std::string(61, 'x'), "NAME is longer than 60 characters"},
        {" CROP    " + std::string(41, 'y'), "CROP is longer than 40 characters"},
        {" AREA    40", msg::FIELD_BAD_AREA},
        {" AREA    40 SQFT", msg::FIELD_BAD_AREA},
        {" AREA    0 AC", msg::FIELD_BAD_AREA},
        {" AREA    nan HA", msg::FIELD_BAD_AREA},
        {" LASTIRR 26400", "LASTIRR needs a date YYDDD"},
        {" LASTIRR 26250 1", "LASTIRR needs a date YYDDD"},
        {" SYSTEM  0 -99 -99", msg::FIELD_BAD_SYSTEM},
        {" SYSTEM  100.5 -99 -99", msg::FIELD_BAD_SYSTEM},
        {" SYSTEM  80 0 -99", msg::FIELD_BAD_SYSTEM},
        {" SYSTEM  80 0.5", msg::FIELD_BAD_SYSTEM},
        {" SYSTEM  80 0.5 1x", msg::FIELD_BAD_SYSTEM},
        {" PCT     26150", msg::FIELD_BAD_PERCENT},
        {" PCT     26150 150.01", msg::FIELD_BAD_PERCENT},
        {" PCT     26150 -1", msg::FIELD_BAD_PERCENT},
        {" PCT     26000 50", msg::FIELD_BAD_PERCENT},
        {" PCT     26150 inf", msg::FIELD_BAD_PERCENT},
        {" VWC     26150 15", format_text(msg::FIELD_BAD_DEPTHS, READING_DEPTHS_MOST)},
        {" VWC     26150 15 0.2 10 0.3", format_text(msg::FIELD_BAD_DEPTHS, READING_DEPTHS_MOST)},
        {" VWC     26150 15 1.2", format_text(msg::FIELD_BAD_DEPTHS, READING_DEPTHS_MOST)},
        {" VWC     26150 0 0.2", format_text(msg::FIELD_BAD_DEPTHS, READING_DEPTHS_MOST)},
        {" VWC     26150 1000 0.2", format_text(msg::FIELD_BAD_DEPTHS, READING_DEPTHS_MOST)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        std::string quoted = c.line.substr(0, 40);
        if (c.line.size() > 40) quoted += "...";
        EXPECT_EQ(fault_of(kSeason + "\r\n*FIELD\r\n NAME    A\r\n" + c.line + "\r\n"),
                  format_text(msg::MGT_BAD_FIELD_LINE, quoted.c_str(), c.why.c_str()));
    }
    EXPECT_TRUE(log.all().empty()); // the caller says it, with the reason
    // Twenty-one depths are more than a reading holds; a line too long to read whole.
    std::string depths = " VWC     26150";
    for (int k = 1; k <= 21; ++k) depths += format_text(" %d 0.2", k);
    EXPECT_NE(fault_of(kSeason + "\r\n*FIELD\r\n" + depths + "\r\n"), "");
    EXPECT_NE(fault_of(kSeason + "\r\n*FIELD\r\n PUMP " + std::string(600, 'z') + "\r\n")
                  .find("longer than 498 characters"),
              std::string::npos);
}

} // namespace
