#include <gtest/gtest.h>

#include <sys/stat.h>

#include <ctime>
#include <string>
#include <vector>

#include "season/calendar.h"
#include "season/messages.h"
#include "season/mgtfile.h"
#include "season/weather_import.h"
#include "season_support.h"

using season_test::MessageLog;
using season_test::OwnedSeason;
using season_test::StartupDir;
using season_test::TempDir;
using season_test::write_file;

namespace {

const std::string kData = DEWLET_DATA_DIR;
const std::string kFixtures = std::string(DEWLET_TEST_DATA_DIR) + "/import/";
constexpr int kMay10 = 130; // 2026-05-10, day of year

void fix_date(int year, int month, int day) {
    std::tm date{};
    date.tm_year = year - 1900;
    date.tm_mon = month - 1;
    date.tm_mday = day;
    fix_clock(&date);
}

// An error as the import gives it: the reason, then the header row's line and headers.
std::string at_header(const std::string& error, int line, const char* headers) {
    return error + format_text(msg::IMPORT_HEADER_OF_ERROR, line, headers);
}

// SPRING.MGT: planted 20 April 2026 at Cedar Hollow (normals in May about
// 49 and 71 deg F, clear sky about 33 MJ/m2), no day entered yet; today 15 June 2026.
struct WeatherImportTest : testing::Test {
    StartupDir startup{kData};
    TempDir dir;
    MessageLog log;
    OwnedSeason season;
    SeasonRecord& record = season.record;
    DailyBlock& daily = *season.record.daily;

    void SetUp() override {
        fix_date(2026, 6, 15);
        ASSERT_EQ(read_management_file(&record, (kData + "/SPRING.MGT").c_str()), 1);
    }
    void TearDown() override { fix_clock(nullptr); }

    WeatherImport parse(const std::string& text, const WeatherCsvOptions& options = {}) {
        return parse_weather_csv(text, record, options);
    }

    void enter_day(int day, float tmin, float tmax, float rain, float irr, char cover,
                   float solar) {
        daily.TMIN[day] = tmin;
        daily.TMAX[day] = tmax;
        daily.RAIN[day] = rain;
        daily.IRR[day] = irr;
        daily.COVER[day] = cover;
        daily.SOLRD[day] = solar;
    }
};

WeatherCsvOptions units(ImportUnits units, std::string columns = "") {
    WeatherCsvOptions options;
    options.units = units;
    options.columns = std::move(columns);
    return options;
}

WeatherCsvOptions mapping(std::string columns) {
    WeatherCsvOptions options;
    options.columns = std::move(columns);
    return options;
}

struct DayValues {
    float tmin, tmax, rain, irr;
    char cover;
    float solar;
};

void expect_day(const DailyBlock& daily, int day, const DayValues& want) {
    EXPECT_FLOAT_EQ(daily.TMIN[day], want.tmin);
    EXPECT_FLOAT_EQ(daily.TMAX[day], want.tmax);
    EXPECT_FLOAT_EQ(daily.RAIN[day], want.rain);
    EXPECT_FLOAT_EQ(daily.IRR[day], want.irr);
    EXPECT_EQ(daily.COVER[day], want.cover);
    EXPECT_FLOAT_EQ(daily.SOLRD[day], want.solar);
}

bool has_line(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST_F(WeatherImportTest, ReadsEachHeaderAndUnitVariant) {
    struct Case {
        const char* name;
        std::string csv;
        WeatherCsvOptions options;
        DayValues want; // 10 May
    };
    const Case cases[] = {
        {"plain names, US units",
         "date,tmin,tmax,rain,irr\n2026-05-10,50,70.9,0.25,1.5\n",
         {},
         {50, 71, 0.25f, 1.5f, 'U', MISSING}},
        {"units in the names, semicolons, decimal commas, CR LF",
         "Date;Tmin_C;Tmax_C;Rain_mm;Irr_mm\r\n2026-05-10;10;21,5;12,6;25,2\r\n",
         {},
         {50, 71, 0.5f, 1.0f, 'U', MISSING}},
        {"byte-order mark, quotes, units in brackets, M/D/YYYY",
         "\xEF\xBB\xBF\"Date\",\"Min Temp (\xC2\xB0"
         "F)\",\"Max Temp (\xC2\xB0"
         "F)\","
         "\"Precipitation (in)\"\n\"5/10/2026\",\"50\",\"70\",\"0.25\"\n",
         {},
         {50, 70, 0.25f, 0.0f, 'U', MISSING}},
        {"--units metric on plain names",
         "DATE,TMIN,TMAX,RAIN\n2026-05-10,10,21,25.2\n",
         units(ImportUnits::METRIC),
         {50, 70, 1.0f, 0.0f, 'U', MISSING}},
        {"a unit in the header beats --units",
         "date,tmin_f,tmax,rain_in\n2026-05-10,50,21,1\n",
         units(ImportUnits::METRIC),
         {50, 70, 1.0f, 0.0f, 'U', MISSING}},
        {"a unit in the header beats --units through a mapping",
         "day,Low (\xC2\xB0"
         "C),High (\xC2\xB0"
         "C),Rain (mm)\n2026-05-10,10,20,12.6\n",
         mapping("date=day,tmin=Low (\xC2\xB0"
                 "C),tmax=High (\xC2\xB0"
                 "C),rain=Rain (mm)"),
         {50, 68, 0.5f, 0.0f, 'U', MISSING}},
        {"explicit mapping with units",
         "Day,Low,High,Precip,Wind\n2026-05-10,10,20,5.04,3\n",
         mapping("date=Day, tmin_c=low ,tmax_c=High,rain_mm=Precip"),
         {50, 68, 0.2f, 0.0f, 'U', MISSING}},
        {"a quoted header holding a comma, and one by its position",
         "\"Date, local\",\"Low, F\",Temp,Temp\n2026-05-10,50,70,3\n",
         mapping("date=\"Date, local\",tmin=\"Low, F\",tmax=#3"),
         {50, 70, 0.0f, 0.0f, 'U', MISSING}},
        {"a bare high and low whose unit says temperature",
         "Date,High (F),Low (F)\n2026-05-10,70,50\n",
         {},
         {50, 70, 0.0f, 0.0f, 'U', MISSING}},
        {"a spelt-out high beats a terse Tx, listed as not used",
         "Date,Hi Temp,Low Temp,Tx\n5/10/2026,70,50,1\n",
         {},
         {50, 70, 0.0f, 0.0f, 'U', MISSING}},
        {"spelt-out names and units",
         "Date,MinTemp (degC),Temperature Max [Celsius],Rainfall (inches),"
         "Solar radiation (MJ m-2 day-1)\n2026-05-10,10,20,0.5,18\n",
         {},
         {50, 68, 0.5f, 0.0f, 'I', 18.0f}},
        {"solar in W/m2 by its header, compact dates",
         "date,tmin,tmax,solar (W/m2)\n20260510,50,70,250\n",
         {},
         {50, 70, 0.0f, 0.0f, 'I', 21.6f}},
        {"solar in Langleys by the option",
         "date,tmin,tmax,srad\n2026-05-10,50,70,500\n",
         [] {
             WeatherCsvOptions o;
             o.solar = SolarUnits::LANGLEY;
             return o;
         }(),
         {50, 70, 0.0f, 0.0f, 'I', 20.92f}},
        {"a separator after the last header, repeated on some rows only",
         "date,tmin,tmax,\n2025-05-10,50,70\n2026-05-10,50,70,\n",
         {},
         {50, 70, 0.0f, 0.0f, 'U', MISSING}},
        {"D.M.YYYY dates, a trace of rain, markers of missing values",
         "date;tmin;tmax;rain;irr;solar\n10.5.2026;50;70;T;-9999;NaN\n",
         {},
         {50, 70, 0.0f, 0.0f, 'U', MISSING}},
        {"a marker of our own",
         "date,tmin,tmax,rain\n2026-05-10,50,70,bad\n",
         [] {
             WeatherCsvOptions o;
             o.missing = {"BAD"};
             return o;
         }(),
         {50, 70, 0.0f, 0.0f, 'U', MISSING}},
        {"a cover code is kept",
         "date,tmax,tmin,cover\n2026-05-10,70,50,s\n",
         {},
         {50, 70, 0.0f, 0.0f, 'S', MISSING}},
        {"the runner's own CSV: observed rows only",
         "file,date,yyddd,kind,rain_in,tmin_f,tmax_f,irr_in,cover,solar_mj,soil_water_pct\n"
         "S.MGT,2026-05-10,26130,observed,0.30,50,70,0.00,I,18.50,55\n"
         "S.MGT,2026-05-11,26131,predicted,0.00,48,72,0.00,L,,54\n"
         "S.MGT,2026-05-12,26132,forecast,0.50,55,75,0.00,C,,60\n",
         {},
         {50, 70, 0.3f, 0.0f, 'I', 18.5f}},
        {"two mean temperatures of a daily file, neither used",
         "date,tmin,tmax,temp_avg,temperature_mean\n2026-05-10,50,70,60,61\n",
         {},
         {50, 70, 0.0f, 0.0f, 'U', MISSING}},
        {"irrigation at the top of the range",
         "date,tmin,tmax,irr\n2026-05-10,50,70,99.99\n",
         {},
         {50, 70, 0.0f, 99.99f, 'U', MISSING}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(read_management_file(&record, (kData + "/SPRING.MGT").c_str()), 1);
        record.changed = 0;
        const WeatherImport import = parse(c.csv, c.options);
        ASSERT_EQ(import.error, "");
        ASSERT_EQ(import.days.size(), 1u);
        EXPECT_EQ(apply_weather_import(import, false, &record), 1);
        EXPECT_EQ(record.changed, 1);
        expect_day(daily, kMay10, c.want);
        EXPECT_EQ(daily.TMIN[kMay10 + 1], MISSING) << "no other day";
    }
}

TEST_F(WeatherImportTest, ABadLineImportsNothingAndNamesTheLineAndTheHeader) {
    struct Case {
        std::string csv;
        std::string error;
    };
    const char* const kPlain = "date, tmin, tmax";
    const Case cases[] = {
        {"date,tmin,tmax\n2026-05-10,50,70\n2026-05-11,abc,70\n",
         at_header(format_text(msg::IMPORT_BAD_NUMBER, 3, "tmin", "abc"), 1, kPlain)},
        {"date,tmin,tmax\n2026-05-10,50,70\n2026-02-30,50,70\n",
         at_header(format_text(msg::IMPORT_BAD_DATE, 3, "2026-02-30"), 1, kPlain)},
        {"date,tmin,tmax\n2026.05.10,50,70\n",
         at_header(format_text(msg::IMPORT_BAD_DATE, 2, "2026.05.10"), 1, kPlain)},
        {"date,tmin,tmax\n2026-05-10 25:00,50,70\n",
         at_header(format_text(msg::IMPORT_BAD_DATE, 2, "2026-05-10 25:00"), 1, kPlain)},
        {"date,tmin\n2026-05-10,T\n",
         at_header(format_text(msg::IMPORT_BAD_NUMBER, 2, "tmin", "T"), 1, "date, tmin")},
        {"date,tmin,tmax\n2026-05-10,50\n",
         at_header(format_text(msg::IMPORT_FIELD_COUNT, 2, 2, 3), 1, kPlain)},
        {"date,tmin,tmax\n\n2026-05-10,50,70\n\"2026-05-11,50,70\n",
         at_header(format_text(msg::IMPORT_UNCLOSED_QUOTE, 4), 1, kPlain)},
        {"date,tmin,tmax\n\"2026-05-11\"x,50,70\n",
         at_header(format_text(msg::IMPORT_TEXT_AFTER_QUOTE, 2), 1, kPlain)},
        {"date,rain\n2026-05-10,-0.1\n",
         at_header(format_text(msg::IMPORT_OUT_OF_RANGE, 2, "rain", "-0.1", "0 to 99.99 inches"), 1,
                   "date, rain")},
        {"date,irr\n2026-05-10,100\n",
         at_header(format_text(msg::IMPORT_OUT_OF_RANGE, 2, "irr", "100", "0 to 99.99 inches"), 1,
                   "date, irr")},
        {"date,tmin,tmax\n2026-05-10,1e400,70\n",
         at_header(format_text(msg::IMPORT_OUT_OF_RANGE, 2, "tmin", "1e400", "-90 to 150 deg F"), 1,
                   kPlain)},
        {"date,tmin,tmax\n2026-05-10,70,1\n",
         at_header(format_text(msg::IMPORT_HIGH_BELOW_LOW, 2, "1", "70"), 1, kPlain)},
        {"date,cover\n2026-05-10,X\n",
         at_header(format_text(msg::IMPORT_BAD_COVER, 2, "X"), 1, "date, cover")},
        {"date,tmin,cover\n2026-05-10,50,I\n",
         at_header(format_text(msg::IMPORT_COVER_WITHOUT_SOLAR, 2), 1, "date, tmin, cover")},
        {"date,kind,tmin\n2026-05-10,guessed,50\n",
         at_header(format_text(msg::IMPORT_BAD_KIND, 2, "guessed"), 1, "date, kind, tmin")},
        {"date,tmin,tmax\n2026-05-10,50,70\n2026-06-16,50,70\n",
         at_header(format_text(msg::IMPORT_FUTURE_DAY, 3, "2026-06-16", "2026-06-15"), 1, kPlain)},
        {"Station report\nday of year,tmin,tmax\n130,50,70\n",
         at_header(msg::IMPORT_NO_DATE_COLUMN, 1, "Station report")},
        {"date,wind\n2026-05-10,3\n", at_header(msg::IMPORT_NO_VALUE_COLUMN, 1, "date, wind")},
        {"date,tmin_c,tmin_f\n2026-05-10,10,50\n",
         at_header(
             format_text(msg::IMPORT_TWO_COLUMNS, "tmin", "tmin_c", 2, "tmin_f", 3, "tmin", 2), 1,
             "date, tmin_c, tmin_f")},
        {"date,precipitation_sum,rain_sum\n2026-05-10,1,1\n",
         at_header(format_text(msg::IMPORT_TWO_COLUMNS, "rain", "precipitation_sum", 2, "rain_sum",
                               3, "rain", 2),
                   1, "date, precipitation_sum, rain_sum")},
        {"time,temp,temperature\n2026-05-10T00:00,50,51\n",
         at_header(
             format_text(msg::IMPORT_TWO_COLUMNS, "temp", "temp", 2, "temperature", 3, "temp", 2),
             1, "time, temp, temperature")},
        {"date,observer,tmin,tmax\n2026-05-10,a,50,70\n2026-05-10,b,51,71\n",
         at_header(format_text(msg::IMPORT_REPEATED_DATES, 2, "2026-05-10", 2), 1,
                   "date, observer, tmin, tmax")},
        {"\n\n", msg::IMPORT_EMPTY},
        {"", msg::IMPORT_EMPTY},
        // A huge bad field is quoted by its first 40 bytes, never inside a
        // UTF-8 sequence.
        {"date,tmin\n2026-05-10," + std::string(100000, '7') + "x\n",
         at_header(
             format_text(msg::IMPORT_BAD_NUMBER, 2, "tmin", (std::string(40, '7') + "...").c_str()),
             1, "date, tmin")},
        {"date,tmin\n" + std::string(39, '1') + "\xC3\xA9 more,50\n",
         at_header(format_text(msg::IMPORT_BAD_DATE, 2, (std::string(39, '1') + "...").c_str()), 1,
                   "date, tmin")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.csv.substr(0, 80));
        const WeatherImport import = parse(c.csv);
        EXPECT_EQ(import.error, c.error);
        EXPECT_TRUE(import.days.empty());
    }
}

TEST_F(WeatherImportTest, RefusesAColumnMappingItCannotFollow) {
    const std::string csv = "Day,Low (\xC2\xB0"
                            "C),Temp,Temp\n2026-05-10,10,20,30\n";
    const char* const kHeaders = "Day, Low (\xC2\xB0"
                                 "C), Temp, Temp";
    struct Case {
        std::string columns, error;
    };
    const Case cases[] = {
        {"date=Day,tmin=Lowest", format_text(msg::IMPORT_MAPPED_HEADER_MISSING, "Lowest")},
        {"date=Day,wind=Low", format_text(msg::IMPORT_BAD_MAPPING, "wind=Low")},
        {"date=Day,tmin_mm=Low", format_text(msg::IMPORT_BAD_MAPPING, "tmin_mm=Low")},
        {"date=Day,tmin", format_text(msg::IMPORT_BAD_MAPPING, "tmin")},
        {"date=Day,tmin=\"Low", format_text(msg::IMPORT_BAD_MAPPING, "tmin=\"Low")},
        {"date=Day,tmin=Temp",
         format_text(msg::IMPORT_MAPPED_HEADER_TWICE, "Temp", 3, 4, "tmin", 3)},
        {"date=Day,tmin=#5", format_text(msg::IMPORT_MAPPED_POSITION_MISSING, 5, 4)},
        {"date=Day,tmin_f=Low (\xC2\xB0"
         "C)",
         format_text(msg::IMPORT_MAPPING_UNIT,
                     "tmin_f=Low (\xC2\xB0"
                     "C)",
                     "deg F",
                     "Low (\xC2\xB0"
                     "C)",
                     "deg C")},
        {"date=Day,rain=Low (\xC2\xB0"
         "C)",
         format_text(msg::IMPORT_MAPPING_UNIT,
                     "rain=Low (\xC2\xB0"
                     "C)",
                     "rain",
                     "Low (\xC2\xB0"
                     "C)",
                     "deg C")},
        {"date=Day,tmin=#3,tmax=#3", format_text(msg::IMPORT_MAPPED_TWICE, "Temp")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.columns);
        const std::string error = parse(csv, mapping(c.columns)).error;
        // A mapping that cannot be split is refused before any header is read.
        if (c.error.find("is not NAME=HEADER") != std::string::npos)
            EXPECT_EQ(error, c.error);
        else
            EXPECT_EQ(error, at_header(c.error, 1, kHeaders));
    }
}

TEST_F(WeatherImportTest, AMissingValueLeavesAnEnteredDayAsItWasAndANewDayNeedsBothTemperatures) {
    enter_day(kMay10, 40, 60, 0.5f, 1.0f, 'C', MISSING);
    enter_day(kMay10 + 1, 41, 61, 0.0f, 0.0f, 'I', 20.0f);
    const WeatherImport import = parse("date,tmin,tmax,rain,irr,cover,solar\n"
                                       "2026-05-10,45,,NA,,,\n"
                                       "2026-05-11, - ,62,M,0.1,n/a,\n"
                                       "2026-05-12,,,,,,\n"
                                       "2026-05-13,,70,,,,\n"
                                       "2026-05-14,,,0.5,,,\n"
                                       "2026-05-15,50,70,,,,\n");
    ASSERT_EQ(import.error, "");
    EXPECT_EQ(import.without_values, 1);
    EXPECT_EQ(import.without_low_high, (std::vector<int>{kMay10 + 3, kMay10 + 4}));
    const std::vector<std::string> preview = import_preview(import, record, false);
    EXPECT_TRUE(has_line(preview, format_text(msg::IMPORT_NO_LOW_HIGH, 2)));
    EXPECT_TRUE(
        has_line(preview, format_text(msg::IMPORT_DUPLICATED_DATES, "2026-05-13, 2026-05-14")));
    EXPECT_EQ(apply_weather_import(import, false, &record), 3);
    expect_day(daily, kMay10, {45, 60, 0.5f, 1.0f, 'C', MISSING});
    expect_day(daily, kMay10 + 1, {41, 62, 0.0f, 0.1f, 'I', 20.0f});
    for (int day : {kMay10 + 2, kMay10 + 3, kMay10 + 4})
        EXPECT_EQ(daily.TMIN[day], MISSING) << "no day without both temperatures: " << day;
    expect_day(daily, kMay10 + 5, {50, 70, 0.0f, 0.0f, 'U', MISSING});
}

TEST_F(WeatherImportTest, ACoverCodeWithoutSolarDropsTheDaysSolarValue) {
    enter_day(kMay10, 40, 60, 0.0f, 0.0f, 'I', 20.0f);
    const WeatherImport import = parse("date,cover\n2026-05-10,S\n");
    ASSERT_EQ(import.error, "");
    apply_weather_import(import, false, &record);
    expect_day(daily, kMay10, {40, 60, 0.0f, 0.0f, 'S', MISSING});
}

TEST_F(WeatherImportTest, SkipsDaysOutsideTheYearAndLetsTheLastDuplicateWin) {
    const WeatherImport import = parse("date,tmin,tmax\n"
                                       "2025-12-31,20,30\n"
                                       "2026-05-10,50,70\n"
                                       "1/1/2027,20,30\n"
                                       "2026-05-11,51,71\n"
                                       "5/10/2026,52,72\n"
                                       "2026-05-10,53,73\n"
                                       "2026-05-11,54,74\n"
                                       "1926-05-12,54,74\n"
                                       "2026-01-05,20,30\n");
    ASSERT_EQ(import.error, "");
    EXPECT_EQ(import.out_of_year, 3);
    EXPECT_EQ(import.duplicated, (std::vector<int>{kMay10, kMay10 + 1}));
    ASSERT_EQ(import.days.size(), 3u);
    EXPECT_EQ(import.days[0].day, 5);
    EXPECT_EQ(import.days[1].line, 7);
    const std::vector<std::string> preview = import_preview(import, record, false);
    const std::vector<std::string> want = {
        format_text(msg::IMPORT_DAYS, 3, "2026-01-05", "2026-05-11"),
        format_text(msg::IMPORT_BEFORE_PLANTING, "2026-04-20", 1),
        format_text(msg::IMPORT_SKIPPED_OUT_OF_YEAR, 2026, 3),
        format_text(msg::IMPORT_DUPLICATED, 2),
        format_text(msg::IMPORT_DUPLICATED_DATES, "2026-05-10, 2026-05-11"),
        format_text(msg::IMPORT_HEADER_ROW, 1, "date, tmin, tmax"),
        msg::IMPORT_MONTH_FIRST_BY_TODAY,
        format_text(msg::IMPORT_COLUMN, "date", "date", "", ""),
        format_text(msg::IMPORT_COLUMN, "tmin", "tmin", ", ", "deg F"),
        format_text(msg::IMPORT_COLUMN, "tmax", "tmax", ", ", "deg F"),
    };
    EXPECT_EQ(preview, want);
    apply_weather_import(import, false, &record);
    EXPECT_EQ(daily.TMIN[kMay10], 53);
    EXPECT_EQ(daily.TMAX[kMay10 + 1], 74);
}

TEST_F(WeatherImportTest, ThePreviewListsReplacedDaysThatChangeWithTheirFirstDates) {
    enter_day(kMay10, 50, 70, 0.0f, 0.0f, 'U', MISSING);     // the same in the file
    enter_day(kMay10 + 1, 40, 60, 0.5f, 0.0f, 'U', MISSING); // other values
    for (int day = kMay10 + 2; day < kMay10 + 6; ++day) enter_day(day, 40, 60, 0, 0, 'U', MISSING);
    std::string csv = "date,tmin,tmax\n";
    for (int day = 10; day < 17; ++day) csv += format_text("2026-05-%d,50,70\n", day);
    const WeatherImport import = parse(csv);
    ASSERT_EQ(import.error, "");
    const std::vector<std::string> replace = import_preview(import, record, false);
    ASSERT_GE(replace.size(), 4u);
    EXPECT_EQ(replace[1], format_text(msg::IMPORT_REPLACES, 6));
    EXPECT_EQ(replace[2], format_text(msg::IMPORT_CHANGED, 5));
    EXPECT_EQ(replace[3], format_text(msg::IMPORT_DUPLICATED_DATES,
                                      "2026-05-11, 2026-05-12, 2026-05-13, 2026-05-14, ..."));
    const std::vector<std::string> keep = import_preview(import, record, true);
    EXPECT_EQ(keep[1], format_text(msg::IMPORT_KEEPS, 6));
    EXPECT_FALSE(has_line(keep, format_text(msg::IMPORT_CHANGED, 5)));
}

TEST_F(WeatherImportTest, KeepExistingLeavesEnteredDaysAlone) {
    enter_day(kMay10, 40, 60, 0.5f, 1.0f, 'C', MISSING);
    const WeatherImport import =
        parse("date,tmin,tmax,rain,wind\n2026-05-10,50,70,0,2\n2026-05-11,51,71,0.1,3\n");
    ASSERT_EQ(import.error, "");
    EXPECT_EQ(entered_days_met(import, record), 1);
    EXPECT_EQ(import_preview(import, record, true).back(),
              format_text(msg::IMPORT_IGNORED, "\"wind\""));
    EXPECT_EQ(apply_weather_import(import, true, &record), 1);
    expect_day(daily, kMay10, {40, 60, 0.5f, 1.0f, 'C', MISSING});
    expect_day(daily, kMay10 + 1, {51, 71, 0.1f, 0.0f, 'U', MISSING});
    EXPECT_EQ(apply_weather_import(import, false, &record), 2);
    expect_day(daily, kMay10, {50, 70, 0.0f, 1.0f, 'C', MISSING});
}

TEST_F(WeatherImportTest, FindsTheDateOrderFromTheWholeFile) {
    struct Case {
        const char* name;
        std::string csv;
        DateOrder order;
        int today; // YYYYMMDD
        std::string error;
        int first_day; // day of year of the first day
        std::string note;
    };
    const Case cases[] = {
        {"a first number above 12 makes the file day first",
         "date,tmin,tmax\n01/05/2026,50,70\n13/05/2026,50,70\n", DateOrder::FROM_FILE, 20260615, "",
         121, format_text(msg::IMPORT_DAY_FIRST_FOUND, 3)},
        {"a second number above 12 makes it month first",
         "date,tmin,tmax\n05/01/2026,50,70\n05/13/2026,50,70\n", DateOrder::FROM_FILE, 20260615, "",
         121, format_text(msg::IMPORT_MONTH_FIRST_FOUND, 3)},
        {"a reading with days after today cannot be",
         "date,tmin,tmax\n01/05/2026,50,70\n12/05/2026,50,70\n", DateOrder::FROM_FILE, 20260615, "",
         121, msg::IMPORT_DAY_FIRST_BY_TODAY},
        {"nothing settles it", "date,tmin,tmax\n01/05/2026,50,70\n02/05/2026,50,70\n",
         DateOrder::FROM_FILE, 20261231,
         at_header(format_text(msg::IMPORT_OPEN_DATE_ORDER, 2, "2026-05-01", "2026-01-05"), 1,
                   "date, tmin, tmax"),
         0, ""},
        {"the order asked for settles it", "date,tmin,tmax\n01/05/2026,50,70\n02/05/2026,50,70\n",
         DateOrder::MONTH_FIRST, 20261231, "", 5, msg::IMPORT_MONTH_FIRST_ASKED},
        {"both orders in one file", "date,tmin,tmax\n13/05/2026,50,70\n05/13/2026,50,70\n",
         DateOrder::FROM_FILE, 20261231,
         at_header(format_text(msg::IMPORT_MIXED_DATE_ORDER, 2, 3), 1, "date, tmin, tmax"), 0, ""},
        {"two-digit years by the program's pivot, 24:00 closing the day",
         "date,tmin,tmax\n5/10/95,50,70\n5/13/26 24:00,50,70\n", DateOrder::FROM_FILE, 20261231, "",
         133, format_text(msg::IMPORT_MONTH_FIRST_FOUND, 3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fix_date(c.today / 10000, c.today / 100 % 100, c.today % 100);
        WeatherCsvOptions options;
        options.date_order = c.order;
        const WeatherImport import = parse(c.csv, options);
        EXPECT_EQ(import.error, c.error);
        if (!c.error.empty()) continue;
        ASSERT_FALSE(import.days.empty());
        EXPECT_EQ(import.days[0].day, c.first_day);
        EXPECT_TRUE(has_line(import.notes, c.note)) << testing::PrintToString(import.notes);
    }
}

TEST_F(WeatherImportTest, CombinesSubDailyRowsIntoDays) {
    struct Case {
        const char* name;
        std::string csv;
        Stamps stamps;
        DayValues want; // 10 May
        std::vector<int> partial;
        int rows, days; // combined
    };
    // Four 6-hour rows a day; rain in mm, so that sums are exact.
    const std::string six_hourly = "date,time,tmin,tmax,rain_mm,solar (W/m2)\n"
                                   "2026-05-10,06:00,48,55,2.52,100\n"
                                   "2026-05-10,12:00,52,70,0,600\n"
                                   "2026-05-10,18:00,60,75,5.04,300\n"
                                   "2026-05-11,00:00,55,62,0,0\n"
                                   "2026-05-11,06:00,50,58,0,100\n";
    const Case cases[] = {
        {"stamped at the start: the day of 00:00 is its own",
         six_hourly,
         Stamps::START,
         {48, 75, 0.3f, 0.0f, 'I', 21.6f},
         {kMay10, kMay10 + 1},
         5,
         2},
        {"stamped at the end: 00:00 closes the day before",
         six_hourly,
         Stamps::END,
         {48, 75, 0.3f, 0.0f, 'I', 21.6f},
         {kMay10 + 1},
         5,
         2},
        {"a logger's hourly table: a stated energy per row is summed, a mean flux gives way",
         "TIMESTAMP,AirTC_Avg,Rain_mm_Tot,SlrMJ_Tot,SlrkW_Avg\n"
         "2026-05-10 06:00,10,0,0.5,0.14\n2026-05-10 12:00,20,2.52,1.5,0.42\n"
         "2026-05-10 18:00,15,0,1.0,0.28\n2026-05-11 00:00,12,0,0,0\n",
         Stamps::END,
         {50, 68, 0.1f, 0.0f, 'I', 3.0f},
         {},
         4,
         1},
        {"an hour column with its zone, 2400 closing the day",
         "Date,Hour (PST),Air Temp (F),Precip (in),Sol Rad (W/sq.m)\n"
         "5/10/2026,0600,50,0.1,100\n5/10/2026,1200,70,0,600\n5/10/2026,1800,60,0.05,300\n"
         "5/10/2026,2400,55,0,0\n",
         Stamps::START,
         {50, 70, 0.15f, 0.0f, 'I', 21.6f},
         {},
         4,
         1},
        {"one temperature column gives the low and the high",
         "time,temperature (F),precipitation (in)\n2026-05-10T00:00,50,0.1\n"
         "2026-05-10T12:00,70,0.05\n2026-05-10T12:00,71,0.05\n",
         Stamps::START,
         {50, 71, 0.15f, 0.0f, 'U', MISSING},
         {},
         2,
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(read_management_file(&record, (kData + "/SPRING.MGT").c_str()), 1);
        WeatherCsvOptions options;
        options.stamps = c.stamps;
        const WeatherImport import = parse(c.csv, options);
        ASSERT_EQ(import.error, "");
        EXPECT_EQ(import.partial, c.partial);
        apply_weather_import(import, false, &record);
        if (c.stamps == Stamps::START && !c.partial.empty()) {
            // 10 May lacks its 00:00 row: not imported.
            EXPECT_EQ(daily.TMIN[kMay10], MISSING);
            continue;
        }
        expect_day(daily, kMay10, c.want);
        EXPECT_TRUE(has_line(import_preview(import, record, false),
                             format_text(msg::IMPORT_COMBINED, c.rows, c.days)));
    }
}

TEST_F(WeatherImportTest, RefusesImplausibleWeatherWithTheLikelyFix) {
    struct Case {
        const char* name;
        std::string csv;
        WeatherCsvOptions options;
        std::string fix; // empty: imports
    };
    std::string celsius = "date,tmin,tmax,rain\n";
    std::string heat = "date,tmin,tmax,rain\n";
    for (int day = 10; day < 20; ++day) {
        celsius += format_text("2026-05-%d,%d,%d,0\n", day, 9 + day % 3, 21 + day % 4);
        heat += format_text("2026-05-%d,%d,%d,0\n", day, 72, 101); // a heat wave: +27 deg F
    }
    WeatherCsvOptions metric_tenths = units(ImportUnits::METRIC);
    metric_tenths.scale = 0.1;
    const Case cases[] = {
        {"deg C read as deg F", celsius, {}, msg::IMPORT_FIX_METRIC},
        {"deg C said to be deg F", celsius, units(ImportUnits::US), ""},
        {"tenths of the unit a header says",
         "date,tmin (C),tmax (C)\n2026-05-10,103,228\n",
         {},
         msg::IMPORT_FIX_TENTHS},
        {"a heat wave", heat, {}, ""},
        {"tenths of deg C and mm",
         "DATE,TMAX,TMIN,PRCP\n2026-05-10,228,103,33\n",
         {},
         msg::IMPORT_FIX_METRIC_TENTHS},
        {"the same with the scale", "DATE,TMAX,TMIN,PRCP\n2026-05-10,228,103,33\n", metric_tenths,
         ""},
        {"mm of rain read as inches", "date,rain\n2026-05-10,30\n", {}, msg::IMPORT_FIX_METRIC},
        {"a cloudburst", "date,tmin,tmax,rain\n2026-05-10,60,75,12.5\n", {}, ""},
        {"solar radiation in W/m2 or Langleys",
         "date,tmin,tmax,solar\n2026-05-10,50,70,300\n",
         {},
         msg::IMPORT_FIX_SOLAR_EITHER},
        {"solar radiation in Langleys only",
         "date,tmin,tmax,solar\n2026-05-10,50,70,700\n",
         {},
         msg::IMPORT_FIX_SOLAR_LANGLEYS},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const WeatherImport import = parse(c.csv, c.options);
        if (c.fix.empty()) {
            EXPECT_EQ(import.error, "");
            EXPECT_FALSE(import.days.empty());
        } else {
            EXPECT_NE(import.error.find(c.fix), std::string::npos) << import.error;
            EXPECT_TRUE(import.days.empty());
        }
    }
}

TEST_F(WeatherImportTest, FindsTheHeaderRowBelowTitleAndUnitLines) {
    const WeatherImport import = parse("Station: North field\n"
                                       "Exported 2026-06-01\n"
                                       "\n"
                                       "Date,Low,High,Tmin,Tmax\n"
                                       "units,F,F,F,F\n"
                                       "2026-05-10,x,y,50,70\n");
    ASSERT_EQ(import.error, "");
    ASSERT_EQ(import.days.size(), 1u);
    EXPECT_EQ(import.days[0].line, 6);
    EXPECT_EQ(import.notes.front(),
              format_text(msg::IMPORT_HEADER_ROW, 4, "Date, Low, High, Tmin, Tmax"));
    EXPECT_EQ(parse("Title\nDate,Tmin\n2026-05-10,abc\n").error,
              at_header(format_text(msg::IMPORT_BAD_NUMBER, 3, "tmin", "abc"), 2, "Date, Tmin"));
}

// The station files of tests/data/import, each in its public layout: what
// each gives as it comes, and on 10 May with the options it needs.
TEST_F(WeatherImportTest, ReadsTheStationFiles) {
    struct Case {
        const char* file;
        std::string refused; // with no option; empty: imports as it comes
        WeatherCsvOptions options;
        std::size_t days;
        DayValues may10;
        std::string note; // a line of the preview
    };
    WeatherCsvOptions tenths = units(ImportUnits::METRIC);
    tenths.scale = 0.1;
    WeatherCsvOptions davis;
    davis.solar = SolarUnits::W_M2;
    const Case cases[] = {
        {"open-meteo-daily.csv",
         "",
         {},
         2,
         {51, 73, 0.13f, 0.0f, 'I', 19.2f},
         format_text(msg::IMPORT_COLUMN, "date", "time", "", "")},
        {"open-meteo-hourly.csv",
         "",
         {},
         1,
         {51, 73, 0.13f, 0.0f, 'I', 22.54f},
         format_text(msg::IMPORT_COMBINED, 24, 1)},
        {"toa5-daily.dat", "", {}, 2, {51, 73, 0.13f, 0.0f, 'I', 19.2f}, msg::IMPORT_END_STAMPS},
        // Stamped at the end of each half hour, from 12:30a to 12:00a.
        {"davis-30min.txt",
         msg::IMPORT_FIX_SOLAR_EITHER,
         davis,
         1,
         {52, 82, 0.32f, 0.0f, 'I', 21.97f},
         msg::IMPORT_END_STAMPS_FOUND},
        {"mesonet-daily.csv",
         "",
         {},
         2,
         {50, 71, 0.25f, 0.0f, 'I', 24.5f},
         format_text(msg::IMPORT_COLUMN, "date", "day", "", "")},
        {"ghcn-daily.csv",
         msg::IMPORT_FIX_METRIC_TENTHS,
         tenths,
         2,
         {51, 73, 0.13f, 0.0f, 'U', MISSING},
         format_text(msg::IMPORT_SCALED, 0.1)},
        {"spreadsheet-metric.csv",
         "",
         {},
         2,
         {51, 73, 0.13f, 0.0f, 'I', 19.2f},
         format_text(msg::IMPORT_COLUMN, "rain", "Rain (mm)", ", ", "mm")},
        {"uk-spreadsheet.csv",
         "",
         {},
         12,
         {51, 73, 0.13f, 0.0f, 'U', MISSING},
         msg::IMPORT_DAY_FIRST_BY_TODAY},
        // Its second day has no low: not a day observed.
        {"metric.csv",
         "",
         {},
         1,
         {51, 73, 0.13f, 0.0f, 'I', 19.2f},
         format_text(msg::IMPORT_NO_LOW_HIGH, 1)},
        {"us.csv", "", {}, 1, {50, 70, 0.25f, 1.0f, 'S', MISSING}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        ASSERT_EQ(read_management_file(&record, (kData + "/SPRING.MGT").c_str()), 1);
        const std::string path = kFixtures + c.file;
        if (!c.refused.empty()) {
            const WeatherImport as_it_comes = read_weather_csv(path.c_str(), record, {});
            EXPECT_NE(as_it_comes.error.find(c.refused), std::string::npos) << as_it_comes.error;
        }
        const WeatherImport import = read_weather_csv(path.c_str(), record, c.options);
        ASSERT_EQ(import.error, "");
        EXPECT_EQ(import.days.size(), c.days);
        const std::vector<std::string> preview = import_preview(import, record, false);
        if (!c.note.empty()) {
            EXPECT_TRUE(has_line(preview, c.note)) << testing::PrintToString(preview);
        }
        apply_weather_import(import, false, &record);
        expect_day(daily, kMay10, c.may10);
    }
    // The runner's rows: the observed days of SUMMER.MGT in the file, none
    // of its predicted ones; the run was on 8 July.
    fix_date(2026, 7, 8);
    const WeatherImport runner = read_weather_csv((kFixtures + "runner.csv").c_str(), record, {});
    ASSERT_EQ(runner.error, "");
    EXPECT_EQ(runner.days.size(), 32u);
    EXPECT_EQ(runner.predicted, 10);
    EXPECT_EQ(daily.COVER[162], COVER_NONE) << "nothing applied yet";
    apply_weather_import(runner, false, &record);
    EXPECT_EQ(daily.COVER[162], COVER_USER_SOLAR);
    EXPECT_FLOAT_EQ(daily.SOLRD[162], 26.4f);
}

TEST_F(WeatherImportTest, ReadsTheLastDayOfALeapYearByTheProgramsCalendar) {
    record.PYEAR = 24;
    const WeatherImport import = parse("date,tmin,tmax\n2024-12-31,30,40\n2/29/2024,31,41\n");
    ASSERT_EQ(import.error, "");
    ASSERT_EQ(import.days.size(), 2u);
    EXPECT_EQ(import.days[0].day, 60);
    EXPECT_EQ(import.days[1].day, 366);
    EXPECT_EQ(parse("date,tmin,tmax\n2/29/2026,30,40\n").error,
              at_header(format_text(msg::IMPORT_BAD_DATE, 2, "2/29/2026"), 1, "date, tmin, tmax"));
}

TEST_F(WeatherImportTest, ImportedDaysSaveAndReadBackUnchanged) {
    const WeatherImport import = parse("date;tmin_c;tmax_c;rain_mm;irr_mm;solar\n"
                                       "2026-05-10;10,3;22,8;3,3;0;\n"
                                       "2026-05-11;11,1;24,4;0;12,7;19,876\n"
                                       "2026-05-12;-3,3;2,2;101,6;;\n"
                                       "2026-05-13;-17,9;0;-0;-0,0;\n");
    ASSERT_EQ(import.error, "");
    apply_weather_import(import, false, &record);
    const std::string path = dir.file("imported.MGT");
    ASSERT_EQ(write_management_file(&record, path.c_str()), 1);
    const std::string saved = season_test::read_file(path);
    EXPECT_EQ(saved.find("-0 "), std::string::npos) << saved;
    EXPECT_EQ(saved.find("-0.00"), std::string::npos) << saved;
    OwnedSeason again;
    ASSERT_EQ(read_management_file(&again.record, path.c_str()), 1);
    for (int day = kMay10; day < kMay10 + 4; ++day) {
        SCOPED_TRACE(day);
        expect_day(*again.record.daily, day,
                   {daily.TMIN[day], daily.TMAX[day], daily.RAIN[day], daily.IRR[day],
                    daily.COVER[day], daily.SOLRD[day]});
    }
    expect_day(daily, kMay10 + 1, {52, 76, 0.0f, 0.5f, 'I', 19.88f});
}

TEST_F(WeatherImportTest, RefusesWhatIsNotARegularTextFile) {
    const std::string binary = dir.file("station.csv");
    write_file(binary, std::string("date,tmin\n2026-05-10,5\0\n", 24));
    const std::string utf16 = dir.file("unicode.csv");
    write_file(utf16, std::string("\xFF\xFE"
                                  "d\0a\0t\0e\0",
                                  10));
    const std::string fifo = dir.file("pipe.csv");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        std::string path, error;
    };
    const Case cases[] = {
        {binary, format_text(msg::READ_PROBLEM, binary.c_str(), msg::NOT_TEXT)},
        {utf16, format_text(msg::IMPORT_UTF16, utf16.c_str())},
        {dir.path().string(),
         format_text(msg::CANNOT_OPEN_FILE, dir.path().string().c_str(), msg::IS_FOLDER)},
        {fifo, format_text(msg::CANNOT_OPEN_FILE, fifo.c_str(), msg::IS_FIFO)},
        {dir.file("none.csv"), format_text(msg::CANNOT_OPEN_FILE, dir.file("none.csv").c_str(),
                                           "No such file or directory")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(read_weather_csv(c.path.c_str(), record, {}).error, c.error);
    }
    write_file(binary, "date,tmin,tmax\n2026-05-10,50,70\n");
    EXPECT_EQ(read_weather_csv(binary.c_str(), record, {}).days.size(), 1u);
}

} // namespace
