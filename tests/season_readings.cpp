// The readings import: a percent file and a file of water at depths read as
// the weather import reads its files, rows skipped and why, every row that
// fails the whole file, and the readings put into the season.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "season/calendar.h"
#include "season/field.h"
#include "season/messages.h"
#include "season/readings_import.h"
#include "season/soilfile.h"
#include "season_support.h"

using season_test::OwnedSeason;

namespace {

// Dates are integers of two-digit year and day of year: 26166 is day 166 of 2026, as
// 31+28+31+30+31 = 151 days come before June. A fixed today keeps the results independent of the
// clock.
constexpr int32_t kToday = 26166; // 15 June 2026

// Planted 10 May 2026 on two soil layers, 0-20 cm and 20-60 cm, saturated at 45 %.
struct ReadingsImportTest : testing::Test {
    // Must stay declared before the reference below, which binds to its member during
    // construction.
    OwnedSeason season;
    SeasonRecord& record = season.record;
    void SetUp() override {
        record.PYEAR = 26;
        // Day 130, since 120 days come before May. A row of 9 May is refused against this date.
        record.PDATE = 26130;
        // Resets the profile, leaving its layer arrays null, so it has to come before the
        // allocation and the writes to SLB and SSAT.
        set_default_soil(&record.soil);
        allocate_soil_layers(&record.soil, 2);
        // Layers count from 1, so element 0 only fills the place: layer 1 ends at 20 cm and layer
        // 2 at 60 cm.
        const float bottom[] = {0, 20, 60};
        for (int L = 1; L <= 2; ++L) {
            record.soil.SLB[L] = bottom[L];
            record.soil.SSAT[L] = 0.45f;
        }
    }
    // Hands over the fixture's record, so rows are checked against its planting date, layer depths
    // and saturation.
    ReadingsImport parse(const std::string& text) {
        return parse_readings_csv(text, record, kToday);
    }
};

TEST_F(ReadingsImportTest, PercentsAndWaterAtDepthsBecomeReadings) {
    // Five rows give two readings: 1 June is kept, NA has no value, 2025 is another year, and the
    // two rows of 5 June become one reading and one duplicate.
    ReadingsImport r = parse("Date;Percent;Probe\r\n"
                             "2026-06-01;90,5;A\r\n"
                             "2026-06-03;NA;B\r\n"
                             "2025-06-03;50;C\r\n"
                             "2026-06-05;60;D\r\n"
                             "2026-06-05;61;D again\r\n");
    // The error is asserted first, so a failed parse shows its message and stops before the
    // readings are indexed.
    ASSERT_EQ(r.error, "");
    ASSERT_EQ(r.readings.size(), 2u);
    EXPECT_EQ(r.readings[0].date, 26152);
    EXPECT_FLOAT_EQ(r.readings[0].percent, 90.5f); // a decimal comma in a ';' file
    EXPECT_FALSE(r.readings[0].at_depths());
    EXPECT_FLOAT_EQ(r.readings[1].percent, 61.0f); // the later row of a day wins
    EXPECT_EQ(r.without_values, 1);
    EXPECT_EQ(r.out_of_year, 1);
    EXPECT_EQ(r.duplicated, 1);
    EXPECT_EQ(r.ignored, std::vector<std::string>{"Probe"});
    const std::vector<std::string> preview = readings_preview(r, record);
    EXPECT_EQ(preview[0], "2 readings, 2026-06-01 to 2026-06-05");

    // The dates here are month first, so 06/01/2026 is 1 June (26152). The columns run 45, 15, 7.5
    // cm, yet the depths come out shallowest first. 25.555 % is the fraction 0.25555, rounded to
    // 0.2556.
    r = parse("date,vwc_45cm,VWC_15cm,vwc_7.5cm\n06/01/2026,30,25.555,\n06/12/2026,,,\n");
    ASSERT_EQ(r.error, "");
    ASSERT_EQ(r.readings.size(), 1u);
    const SoilReading& d = r.readings[0];
    ASSERT_EQ(d.depths.size(), 2u); // the missing 7.5 cm value is no depth of this reading
    EXPECT_FLOAT_EQ(d.depths[0].depth_cm, 15.0f);
    EXPECT_FLOAT_EQ(d.depths[0].water, 0.2556f); // volume percent, kept at the file's precision
    EXPECT_FLOAT_EQ(d.depths[1].depth_cm, 45.0f);
    EXPECT_FLOAT_EQ(d.depths[1].water, 0.30f);
    EXPECT_EQ(r.without_values, 1);

    // Into the season: a reading of a day it has is replaced.
    put_reading(edit_field(&record), SoilReading{26152, 10.0f, {}});
    EXPECT_EQ(readings_preview(r, record)[1], format_text(msg::READINGS_REPLACED, 1));
    // Cleared so that the 1 expected below can only come from applying the import.
    record.changed = 0;
    EXPECT_EQ(apply_readings_import(r, &record), 1);
    EXPECT_EQ(record.changed, 1);
    // Still one reading: the imported one took the place of the 10 % reading of the same day,
    // which had no depths.
    ASSERT_EQ(season_field(&record).readings.size(), 1u);
    EXPECT_TRUE(season_field(&record).readings[0].at_depths());
}

// Row numbers in the expected messages count the header as row 1, so the first data row is 2 and
// the 151 % row is 3. The refused dates lie one day outside the allowed span, 16 June and 9 May.
// The 30 cm value falls in layer 2, where 46 % exceeds the 45 % saturation.
TEST_F(ReadingsImportTest, AnyRowThatCannotBeUsedFailsTheWholeFile) {
    struct Case {
        std::string text;
        std::string error;
    } cases[] = {
        {"date,moisture\n2026-06-01,50\n", msg::READINGS_NO_COLUMN},
        {"when,percent\n2026-06-01,50\n", msg::IMPORT_NO_DATE_COLUMN},
        {"date,vwc_15cm,vwc_15.0cm\n2026-06-01,20,20\n", format_text(msg::READINGS_DEPTH_TWICE, 15.0)},
        {"date,percent\n2026-06-01,fifty\n", format_text(msg::IMPORT_BAD_NUMBER, 2, "percent", "fifty")},
        {"date,percent\n2026-06-01,50\n2026-06-02,151\n",
         format_text(msg::IMPORT_OUT_OF_RANGE, 3, "percent", "151", "0-150 %")},
        {"date,vwc_15cm\n2026-06-01,101\n",
         format_text(msg::IMPORT_OUT_OF_RANGE, 2, "vwc_15cm", "101", "0-100 %")},
        {"date,percent,vwc_15cm\n2026-06-01,50,20\n", format_text(msg::READINGS_BOTH, 2)},
        {"date,percent\n2026-06-01,50,7\n", format_text(msg::IMPORT_FIELD_COUNT, 2, 3, 2)},
        {"date,percent\n2026-13-01,50\n", format_text(msg::IMPORT_BAD_DATE, 2, "2026-13-01")},
        {"date,percent\n2026-02-30,50\n", format_text(msg::IMPORT_BAD_DATE, 2, "2026-02-30")},
        {"date,percent\n2026-06-16,50\n",
         format_text(msg::READINGS_REFUSED, 2,
                     "The reading of 2026-06-16 is after today (2026-06-15)")},
        {"date,percent\n2026-05-09,50\n",
         format_text(msg::READINGS_REFUSED, 2,
                     "The reading of 2026-05-09 is before planting (2026-05-10)")},
        {"date,vwc_90cm\n2026-06-01,20\n",
         format_text(msg::READINGS_REFUSED, 2,
                     "The reading of 2026-06-01 has a depth of 90.0 cm outside the soil")},
        {"date,vwc_30cm\n2026-06-01,46\n",
         format_text(msg::READINGS_REFUSED, 2,
                     "The reading of 2026-06-01, 46.00 % water at 30.0 cm, is outside 0 and the "
                     "saturation of that soil layer (45.00 %)")},
        {"", msg::IMPORT_EMPTY},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const ReadingsImport r = parse(c.text);
        // Holds for the 151 % case too, where the valid row before the bad one must not survive.
        EXPECT_TRUE(r.readings.empty());
        EXPECT_EQ(r.error, c.error);
    }
}

} // namespace
