#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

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
constexpr int kMay10 = 130; // 2026-05-10, day of year

// SPRING.MGT: planted 20 April 2026 at Cedar Hollow, no day entered yet.
struct WeatherImportTest : testing::Test {
    StartupDir startup{kData};
    TempDir dir;
    MessageLog log;
    OwnedSeason season;
    SeasonRecord& record = season.record;
    DailyBlock& daily = *season.record.daily;

    void SetUp() override {
        ASSERT_EQ(read_management_file(&record, (kData + "/SPRING.MGT").c_str()), 1);
    }

    WeatherImport parse(const std::string& text, const ImportOptions& options = {}) {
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

TEST_F(WeatherImportTest, ReadsEachHeaderAndUnitVariant) {
    struct Case {
        const char* name;
        std::string csv;
        ImportUnits units;
        std::string columns;
        DayValues want; // 10 May; temperatures not given take the normals (-1)
    };
    const Case cases[] = {
        {"plain names, US units",
         "date,tmin,tmax,rain,irr\n2026-05-10,50,70.9,0.25,1.5\n",
         ImportUnits::US,
         "",
         {50, 70, 0.25f, 1.5f, 'U', MISSING}},
        {"units in the names, semicolons, decimal commas, CR LF",
         "Date;Tmin_C;Tmax_C;Rain_mm;Irr_mm\r\n2026-05-10;10;21,5;12,6;25,2\r\n",
         ImportUnits::US,
         "",
         {50, 70, 0.5f, 1.0f, 'U', MISSING}},
        {"byte-order mark, quotes, units in brackets, M/D/YYYY",
         "\xEF\xBB\xBF\"Date\",\"Min Temp (\xC2\xB0"
         "F)\",\"Max Temp (\xC2\xB0"
         "F)\","
         "\"Precipitation (in)\"\n\"5/10/2026\",\"50\",\"70\",\"0.25\"\n",
         ImportUnits::US,
         "",
         {50, 70, 0.25f, 0.0f, 'U', MISSING}},
        {"--units metric on plain names",
         "DATE,TMIN,TMAX,RAIN\n2026-05-10,10,21,25.2\n",
         ImportUnits::METRIC,
         "",
         {50, 69, 1.0f, 0.0f, 'U', MISSING}},
        {"a unit in the header beats --units",
         "date,tmin_f,tmax,rain_in\n2026-05-10,50,21,1\n",
         ImportUnits::METRIC,
         "",
         {50, 69, 1.0f, 0.0f, 'U', MISSING}},
        {"--units us",
         "date,tmin,tmax\n2026-05-10,50,70\n",
         ImportUnits::US,
         "",
         {50, 70, 0.0f, 0.0f, 'U', MISSING}},
        {"explicit mapping with units",
         "Day,Low,High,Precip,Wind\n2026-05-10,10,20,5.04,3\n",
         ImportUnits::US,
         "date=Day, tmin_c=low ,tmax_c=High,rain_mm=Precip",
         {50, 68, 0.2f, 0.0f, 'U', MISSING}},
        {"spelt-out names and units",
         "Date,MinTemp (degC),Temperature Max [Celsius],Rainfall (inches),"
         "Solar radiation (MJ m-2 day-1)\n2026-05-10,10,20,0.5,18\n",
         ImportUnits::US,
         "",
         {50, 68, 0.5f, 0.0f, 'I', 18.0f}},
        {"tabs and a solar column make the day I",
         "date\ttmin\ttmax\tsolar_mj\n2026-05-10\t50\t70\t21.456\n",
         ImportUnits::US,
         "",
         {50, 70, 0.0f, 0.0f, 'I', 21.46f}},
        {"a separator after the last header, repeated on some rows only",
         "date,tmin,tmax,\n2025-05-10,50,70\n2026-05-10,50,70,\n",
         ImportUnits::US,
         "",
         {50, 70, 0.0f, 0.0f, 'U', MISSING}},
        {"D.M.YYYY dates, a trace of rain",
         "date;tmin;tmax;rain\n10.5.2026;50;70;T\n",
         ImportUnits::US,
         "",
         {50, 70, 0.0f, 0.0f, 'U', MISSING}},
        {"a cover code is kept",
         "date,tmax,tmin,cover\n2026-05-10,70,50,s\n",
         ImportUnits::US,
         "",
         {50, 70, 0.0f, 0.0f, 'S', MISSING}},
        {"a cover code with a solar value keeps both",
         "date,tmin,tmax,cover,srad\n2026-05-10,50,70,C,12\n",
         ImportUnits::US,
         "",
         {50, 70, 0.0f, 0.0f, 'C', 12.0f}},
        {"the runner's own CSV: observed rows only",
         "file,date,yyddd,kind,rain_in,tmin_f,tmax_f,irr_in,cover,solar_mj,soil_water_pct\n"
         "S.MGT,2026-05-10,26130,observed,0.30,50,70,0.00,I,18.50,55\n"
         "S.MGT,2026-05-11,26131,predicted,0.00,48,72,0.00,L,,54\n"
         "S.MGT,2026-05-12,26132,forecast,0.50,55,75,0.00,C,,60\n",
         ImportUnits::US,
         "",
         {50, 70, 0.3f, 0.0f, 'I', 18.5f}},
        {"below freezing, cut towards zero",
         "date,tmin_c,tmax_c\n2026-05-10,-17.9,-0.1\n",
         ImportUnits::US,
         "",
         {0, 31, 0.0f, 0.0f, 'U', MISSING}},
        {"temperatures not given take the normals",
         "date,rain_mm\n2026-05-10,2.52\n",
         ImportUnits::US,
         "",
         {-1, -1, 0.1f, 0.0f, 'U', MISSING}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(read_management_file(&record, (kData + "/SPRING.MGT").c_str()), 1);
        record.changed = 0;
        const WeatherImport import = parse(c.csv, {c.units, c.columns});
        ASSERT_EQ(import.error, "");
        ASSERT_EQ(import.days.size(), 1u);
        EXPECT_EQ(apply_weather_import(import, false, &record), 1);
        EXPECT_EQ(record.changed, 1);
        DayValues want = c.want;
        if (want.tmin < 0 && want.tmax < 0) {
            want.tmin = daily.NTMIN[kMay10];
            want.tmax = daily.NTMAX[kMay10];
        }
        expect_day(daily, kMay10, want);
        EXPECT_EQ(daily.TMIN[kMay10 + 1], MISSING) << "no other day";
    }
}

TEST_F(WeatherImportTest, ABadLineImportsNothingAndNamesTheLine) {
    struct Case {
        std::string csv;
        std::string error;
    };
    const Case cases[] = {
        {"date,tmin,tmax\n2026-05-10,50,70\n2026-05-11,abc,70\n",
         format_text(msg::IMPORT_BAD_NUMBER, 3, "tmin", "abc")},
        {"date,tmin,tmax\n2026-05-10,50,70\n2026-02-30,50,70\n",
         format_text(msg::IMPORT_BAD_DATE, 3, "2026-02-30")},
        {"date,tmin,tmax\n2026.05.10,50,70\n", format_text(msg::IMPORT_BAD_DATE, 2, "2026.05.10")},
        {"date,tmin,tmax\n5/10/26,50,70\n", format_text(msg::IMPORT_BAD_DATE, 2, "5/10/26")},
        {"date,tmin,tmax\n2026-05-10 00:00,50,70\n",
         format_text(msg::IMPORT_BAD_DATE, 2, "2026-05-10 00:00")},
        {"date,tmin\n2026-05-10,T\n", format_text(msg::IMPORT_BAD_NUMBER, 2, "tmin", "T")},
        {"date,tmin,tmax\n2026-05-10,50\n", format_text(msg::IMPORT_FIELD_COUNT, 2, 2, 3)},
        {"date,tmin,tmax\n\n2026-05-10,50,70\n\"2026-05-11,50,70\n",
         format_text(msg::IMPORT_UNCLOSED_QUOTE, 4)},
        {"date,tmin,tmax\n\"2026-05-11\"x,50,70\n", format_text(msg::IMPORT_TEXT_AFTER_QUOTE, 2)},
        {"date,rain\n2026-05-10,-0.1\n",
         format_text(msg::IMPORT_OUT_OF_RANGE, 2, "rain", "-0.1", "0 to 99.99 inches")},
        {"date,tmax_c\n2026-05-10,70\n",
         format_text(msg::IMPORT_OUT_OF_RANGE, 2, "tmax", "70", "-90 to 150 deg F")},
        {"date,cover\n2026-05-10,X\n", format_text(msg::IMPORT_BAD_COVER, 2, "X")},
        {"date,tmin,cover\n2026-05-10,50,I\n", format_text(msg::IMPORT_COVER_WITHOUT_SOLAR, 2)},
        {"date,kind,tmin\n2026-05-10,guessed,50\n",
         format_text(msg::IMPORT_BAD_KIND, 2, "guessed")},
        {"day,tmin,tmax\n2026-05-10,50,70\n", msg::IMPORT_NO_DATE_COLUMN},
        {"date,wind\n2026-05-10,3\n", msg::IMPORT_NO_VALUE_COLUMN},
        {"date,tmin_c,tmin_f\n2026-05-10,10,50\n",
         format_text(msg::IMPORT_TWO_COLUMNS, "tmin", "tmin_c", "tmin_f")},
        {"\n\n", msg::IMPORT_EMPTY},
        {"", msg::IMPORT_EMPTY},
        // A huge bad field is quoted by its first 40 bytes, never inside a
        // UTF-8 sequence.
        {"date,tmin\n2026-05-10," + std::string(100000, '7') + "x\n",
         format_text(msg::IMPORT_BAD_NUMBER, 2, "tmin", (std::string(40, '7') + "...").c_str())},
        {"date,tmin\n" + std::string(39, '1') + "\xC3\xA9 more,50\n",
         format_text(msg::IMPORT_BAD_DATE, 2, (std::string(39, '1') + "...").c_str())},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.csv);
        const WeatherImport import = parse(c.csv);
        EXPECT_EQ(import.error, c.error);
        EXPECT_TRUE(import.days.empty());
    }
}

TEST_F(WeatherImportTest, RefusesAColumnMappingItCannotFollow) {
    const std::string csv = "Day,Low\n2026-05-10,50\n";
    struct Case {
        std::string columns, error;
    };
    const Case cases[] = {
        {"date=Day,tmin=Lowest", format_text(msg::IMPORT_MAPPED_HEADER_MISSING, "Lowest")},
        {"date=Day,wind=Low", format_text(msg::IMPORT_BAD_MAPPING, "wind=Low")},
        {"date=Day,tmin_mm=Low", format_text(msg::IMPORT_BAD_MAPPING, "tmin_mm=Low")},
        {"date=Day,tmin", format_text(msg::IMPORT_BAD_MAPPING, "tmin")},
        {"date=Day,tmin=Low,tmax=low", format_text(msg::IMPORT_MAPPED_TWICE, "low")},
        {"date=Day,tmin=Low,tmin_c=Day", format_text(msg::IMPORT_MAPPED_TWICE, "Day")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.columns);
        EXPECT_EQ(parse(csv, {ImportUnits::US, c.columns}).error, c.error);
    }
}

TEST_F(WeatherImportTest, AMissingValueLeavesTheDayAsItWas) {
    enter_day(kMay10, 40, 60, 0.5f, 1.0f, 'C', MISSING);
    enter_day(kMay10 + 1, 41, 61, 0.0f, 0.0f, 'I', 20.0f);
    const WeatherImport import = parse("date,tmin,tmax,rain,irr,cover,solar\n"
                                       "2026-05-10,45,,NA,,,\n"
                                       "2026-05-11, - ,62,M,0.1,n/a,\n"
                                       "2026-05-12,,,,,,\n"
                                       "2026-05-13,,70,,,,\n");
    ASSERT_EQ(import.error, "");
    EXPECT_EQ(import.without_values, 1);
    EXPECT_EQ(apply_weather_import(import, false, &record), 3);
    expect_day(daily, kMay10, {45, 60, 0.5f, 1.0f, 'C', MISSING});
    expect_day(daily, kMay10 + 1, {41, 62, 0.0f, 0.1f, 'I', 20.0f});
    EXPECT_EQ(daily.TMIN[kMay10 + 2], MISSING) << "a row without values adds no day";
    expect_day(daily, kMay10 + 3, {daily.NTMIN[kMay10 + 3], 70, 0.0f, 0.0f, 'U', MISSING});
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
        format_text(msg::IMPORT_COLUMN, "date", "date", ""),
        format_text(msg::IMPORT_COLUMN, "tmin", "tmin", ", deg F"),
        format_text(msg::IMPORT_COLUMN, "tmax", "tmax", ", deg F"),
    };
    EXPECT_EQ(preview, want);
    apply_weather_import(import, false, &record);
    EXPECT_EQ(daily.TMIN[kMay10], 53);
    EXPECT_EQ(daily.TMAX[kMay10 + 1], 74);
}

TEST_F(WeatherImportTest, ThePreviewListsTheFirstFourDuplicatedDates) {
    std::string csv = "date,tmin\n";
    for (int pass = 0; pass < 2; ++pass)
        for (int day = 10; day < 15; ++day) csv += format_text("2026-05-%d,50\n", day);
    const WeatherImport import = parse(csv);
    ASSERT_EQ(import.error, "");
    const std::vector<std::string> preview = import_preview(import, record, false);
    ASSERT_GE(preview.size(), 3u);
    EXPECT_EQ(preview[1], format_text(msg::IMPORT_DUPLICATED, 5));
    EXPECT_EQ(preview[2], format_text(msg::IMPORT_DUPLICATED_DATES,
                                      "2026-05-10, 2026-05-11, 2026-05-12, 2026-05-13, ..."));
}

TEST_F(WeatherImportTest, KeepExistingLeavesEnteredDaysAlone) {
    enter_day(kMay10, 40, 60, 0.5f, 1.0f, 'C', MISSING);
    const WeatherImport import =
        parse("date,tmin,tmax,rain,wind\n2026-05-10,50,70,0,2\n2026-05-11,51,71,0.1,3\n");
    ASSERT_EQ(import.error, "");
    EXPECT_EQ(entered_days_met(import, record), 1);
    const std::vector<std::string> keep = import_preview(import, record, true);
    const std::vector<std::string> replace = import_preview(import, record, false);
    ASSERT_GE(keep.size(), 2u);
    ASSERT_GE(replace.size(), 2u);
    EXPECT_EQ(keep[1], format_text(msg::IMPORT_KEEPS, 1));
    EXPECT_EQ(replace[1], format_text(msg::IMPORT_REPLACES, 1));
    EXPECT_EQ(keep.back(), format_text(msg::IMPORT_IGNORED, "\"wind\""));

    EXPECT_EQ(apply_weather_import(import, true, &record), 1);
    expect_day(daily, kMay10, {40, 60, 0.5f, 1.0f, 'C', MISSING});
    expect_day(daily, kMay10 + 1, {51, 71, 0.1f, 0.0f, 'U', MISSING});
    EXPECT_EQ(apply_weather_import(import, false, &record), 2);
    expect_day(daily, kMay10, {50, 70, 0.0f, 1.0f, 'C', MISSING});
}

TEST_F(WeatherImportTest, ReadsTheLastDayOfALeapYearByTheProgramsCalendar) {
    record.PYEAR = 24;
    const WeatherImport import = parse("date,tmin,tmax\n2024-12-31,30,40\n2/29/2024,31,41\n");
    ASSERT_EQ(import.error, "");
    ASSERT_EQ(import.days.size(), 2u);
    EXPECT_EQ(import.days[0].day, 60);
    EXPECT_EQ(import.days[1].day, 366);
    EXPECT_EQ(parse("date,tmin\n2/29/2026,30\n").error,
              format_text(msg::IMPORT_BAD_DATE, 2, "2/29/2026"));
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
    expect_day(daily, kMay10 + 1, {51, 75, 0.0f, 0.5f, 'I', 19.88f});
}

TEST_F(WeatherImportTest, ReadsTheStationFixtures) {
    const std::string fixtures = std::string(DEWLET_TEST_DATA_DIR) + "/import/";
    struct Case {
        const char* file;
        std::size_t days;
        DayValues may10;
    };
    const Case cases[] = {
        {"metric.csv", 2, {50, 73, 0.13f, 0.0f, 'I', 19.2f}},
        {"us.csv", 2, {50, 70, 0.25f, 1.0f, 'S', MISSING}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        ASSERT_EQ(read_management_file(&record, (kData + "/SPRING.MGT").c_str()), 1);
        const WeatherImport import = read_weather_csv((fixtures + c.file).c_str(), record, {});
        ASSERT_EQ(import.error, "");
        EXPECT_EQ(import.days.size(), c.days);
        apply_weather_import(import, false, &record);
        expect_day(daily, kMay10, c.may10);
    }
    // The runner's rows: the observed days of SUMMER.MGT in the file, none of its predicted ones.
    const WeatherImport runner = read_weather_csv((fixtures + "runner.csv").c_str(), record, {});
    ASSERT_EQ(runner.error, "");
    EXPECT_EQ(runner.days.size(), 32u);
    EXPECT_EQ(runner.predicted, 10);
    EXPECT_EQ(daily.COVER[162], COVER_NONE) << "nothing applied yet";
    apply_weather_import(runner, false, &record);
    EXPECT_EQ(daily.COVER[162], COVER_USER_SOLAR);
    EXPECT_FLOAT_EQ(daily.SOLRD[162], 26.4f);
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
