// The model run: the daily conversions, the trace file OUT, and the call of
// the model entry with its 31 arguments. The entry is replaced here by a
// recorder: this executable's own WBMODEL wins over the shared library's, so
// the tests see exactly what the model would have been handed.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "io/common.h"
#include "io/safesave.h"
#include "model/wbmodel.h"
#include "run/day_rows.h"
#include "run/model_inputs.h"
#include "run/run_model.h"
#include "run/soil_water.h"
#include "season/messages.h"
#include "season/record.h"
#include "season/soilfile.h"

namespace fs = std::filesystem;

// float32 results, compared within a few units in the last place.
constexpr float TOLERANCE = 1e-5f;

// --- the recorder standing in for the model ---

struct ModelCall {
    std::vector<std::string> events; // "show", "model", "remove", in order
    int calls = 0;
    float* scalars[15] = {};         // the addresses of the by-reference scalars, in order
    std::vector<float*> soil_arrays; // SLB, SDUL, InitSW, SSKS, SWCX, SLLL, RWUCN, SSAT
    int32_t NLAYR = 0;
    int32_t PLDAY = 0;
    float RTDEP = 0.0f;
    float WINP[DAY_SLOTS], SRAD[DAY_SLOTS], TMAX[DAY_SLOTS], TMIN[DAY_SLOTS];
    float* SWFRAC = nullptr;
};
ModelCall recorded;

extern "C" void WBMODEL(float* ELEV, float* B, float* BSTMP, float* COK, float* SLB, float* SDUL,
                        float* SWFRAC, float* InitSW, float* SSKS, float* SWCX, float* SLLL,
                        float* IRDEP, float* NAO, int32_t* NLAYR, float* PHYL, float* PLD,
                        int32_t* PLDAY, float* PNDMX, float* WINP, float* RDF1, float* RDF2,
                        float* RLC, float* RPF1, float* RPF2, float* RTDEP, float* RUE,
                        float* RWUCN, float* SSAT, float* SRAD, float* TMAX, float* TMIN) {
    ModelCall& r = recorded;
    r.events.push_back("model");
    ++r.calls;
    float* scalars[] = {ELEV,  B,    BSTMP, COK, IRDEP, NAO,  PHYL, PLD,
                        PNDMX, RDF1, RDF2,  RLC, RPF1,  RPF2, RUE};
    static_assert(sizeof scalars == sizeof r.scalars);
    std::memcpy(r.scalars, scalars, sizeof scalars);
    r.soil_arrays = {SLB, SDUL, InitSW, SSKS, SWCX, SLLL, RWUCN, SSAT};
    r.NLAYR = *NLAYR;
    r.PLDAY = *PLDAY;
    r.RTDEP = *RTDEP;
    std::memcpy(r.WINP, WINP, sizeof r.WINP);
    std::memcpy(r.SRAD, SRAD, sizeof r.SRAD);
    std::memcpy(r.TMAX, TMAX, sizeof r.TMAX);
    std::memcpy(r.TMIN, TMIN, sizeof r.TMIN);
    r.SWFRAC = SWFRAC;
    // What the model may write: its result, slot 0 of SLB, and the copies.
    for (int d = 0; d <= 365; ++d) SWFRAC[d] = d / 1000.0f;
    SLB[0] = 0.0f;
    *RTDEP = 123.0f;
    *NLAYR = 77;
    *PLDAY = 999;
    // As the model does, a report appended in the current folder.
    if (std::FILE* report = std::fopen("wbmodel.out", "ab")) {
        std::fputs("stand-in report\r\n", report);
        std::fclose(report);
    }
}

void on_show() {
    recorded.events.push_back("show");
}
void on_remove() {
    recorded.events.push_back("remove");
}

// --- a season record in a folder of its own ---

std::string read_whole(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class RunModelTest : public ::testing::Test {
  protected:
    void SetUp() override {
        recorded = ModelCall{};
        char pattern[] = "/tmp/run_model_test.XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder_ = pattern;
        previous_ = fs::current_path();
        fs::current_path(folder_);

        season_ = SeasonRecord{};
        season_.daily = static_cast<DailyBlock*>(alloc_or_exit(sizeof(DailyBlock)));
        reset_daily_block(season_.daily);
        DailyBlock* d = season_.daily;
        d->LATITUDE = 40.0f;
        d->ELEV = 250.0f;
        for (int day = 1; day <= 365; ++day) {
            d->NTMIN[day] = 41.0f;
            d->NTMAX[day] = 77.0f;
            d->CLRAD[day] = 20.0f;
        }
        season_.PYEAR = 26;
        season_.PDATE = 26130;
        season_.PLDEP = 5.04f;
        season_.TRGGR = 0.5f;
        set_default_soil(&season_.soil);
        allocate_soil_layers(&season_.soil, 3);
    }

    void TearDown() override {
        set_default_soil(&season_.soil);
        release(season_.daily);
        fs::current_path(previous_);
        fs::remove_all(folder_);
    }

    // An observed working day.
    void observe(int day, float tmin, float tmax, float rain, float irr, char cover,
                 float solar = MISSING) {
        DailyBlock* d = season_.daily;
        d->WTMIN[day] = tmin;
        d->WTMAX[day] = tmax;
        d->WRAIN[day] = rain;
        d->WIRR[day] = irr;
        d->WCOVER[day] = cover;
        d->WSOLRD[day] = solar;
    }

    float* run(char cover = 'L', float offset = 0.0f) {
        return run_model(&season_, cover, offset, on_show, on_remove);
    }

    fs::path folder_;
    fs::path previous_;
    SeasonRecord season_;
};

// --- one day's conversion ---

TEST_F(RunModelTest, SolarRadiationTakesTheCoverFactorOfTheDaysKind) {
    struct Case {
        bool observed;
        char day_cover;   // the day's own working code
        char predicted;   // the predicted cover of the run
        float user_solar; // WSOLRD
        float expected;   // MJ/m2/day from CLRAD 20
    } cases[] = {
        {true, 'S', 'L', MISSING, 18.0f},
        {true, 'P', 'L', MISSING, 16.0f},
        {true, 'L', 'S', MISSING, 12.0f},
        {true, 'C', 'L', MISSING, 8.0f},
        {true, 'V', 'L', MISSING, 4.0f},
        {true, 'I', 'L', MISSING, 16.0f},
        {true, 'U', 'L', MISSING, 16.0f},
        // A user value wins over any code on a day with data.
        {true, 'C', 'L', 12.5f, 12.5f},
        {true, 'I', 'S', 3.25f, 3.25f},
        // Predicted days look only at the predicted cover, never at their own code or solar value.
        {false, 'V', 'L', MISSING, 14.0f},
        {false, 'C', 'S', 12.5f, 18.0f},
        {false, 'S', 'C', MISSING, 8.0f},
        {false, 'L', 'P', MISSING, 20.0f},
    };
    for (const Case& c : cases) {
        if (c.observed)
            observe(150, 60.0f, 80.0f, 0.0f, 0.0f, c.day_cover, c.user_solar);
        else {
            season_.daily->WTMIN[150] = MISSING;
            season_.daily->WCOVER[150] = c.day_cover;
            season_.daily->WSOLRD[150] = c.user_solar;
        }
        const DayInputs in = compute_day_inputs(season_.daily, 150, c.predicted, 0.0f);
        SCOPED_TRACE(testing::Message() << "observed " << c.observed << " cover " << c.day_cover
                                        << " predicted " << c.predicted);
        EXPECT_EQ(in.observed, c.observed);
        EXPECT_NEAR(in.SRAD, c.expected, TOLERANCE * 20);
    }
}

TEST_F(RunModelTest, TemperaturesAndWaterInModelUnits) {
    struct Case {
        bool observed;
        float tmin_f, tmax_f; // the day's working values, or the normals of a predicted day
        float rain, irr;      // inches (ignored on a predicted day)
        float offset;         // predicted temperature offset
        float tmin_c, tmax_c, winp_cm;
    } cases[] = {
        {true, 32.0f, 212.0f, 1.00f, 0.50f, 10.0f, 0.0f, 100.0f, 3.78f},
        {true, -4.0f, 50.0f, 0.0f, 1.0f, -10.0f, -20.0f, 10.0f, 2.52f},
        {false, 50.0f, 86.0f, 2.0f, 2.0f, 10.0f, 15.555555f, 35.555557f, 0.0f},
        {false, 50.0f, 86.0f, 2.0f, 2.0f, -10.0f, 4.4444447f, 24.444445f, 0.0f},
        {false, 50.0f, 86.0f, 2.0f, 2.0f, 0.0f, 10.0f, 30.0f, 0.0f},
    };
    for (const Case& c : cases) {
        DailyBlock* d = season_.daily;
        if (c.observed) {
            observe(200, c.tmin_f, c.tmax_f, c.rain, c.irr, 'S');
        } else {
            d->WTMIN[200] = MISSING;
            d->WTMAX[200] = MISSING;
            d->WRAIN[200] = c.rain;
            d->WIRR[200] = c.irr;
            d->NTMIN[200] = c.tmin_f;
            d->NTMAX[200] = c.tmax_f;
        }
        const DayInputs in = compute_day_inputs(d, 200, 'L', c.offset);
        SCOPED_TRACE(testing::Message() << "tmin " << c.tmin_f << " offset " << c.offset);
        EXPECT_FLOAT_EQ(in.TMIN, c.tmin_c);
        EXPECT_FLOAT_EQ(in.TMAX, c.tmax_c);
        EXPECT_FLOAT_EQ(in.WINP, c.winp_cm);
    }
}

TEST_F(RunModelTest, CopyToWorkingTakesEverySlot) {
    DailyBlock* d = season_.daily;
    for (int day : {0, 1, 183, 366}) {
        d->TMIN[day] = 40.0f + day;
        d->TMAX[day] = 70.0f + day;
        d->RAIN[day] = 0.25f;
        d->IRR[day] = 0.5f;
        d->COVER[day] = 'V';
        d->SOLRD[day] = 9.0f;
    }
    copy_committed_to_working(d);
    for (int day : {0, 1, 183, 366}) {
        EXPECT_EQ(d->WTMIN[day], 40.0f + day);
        EXPECT_EQ(d->WTMAX[day], 70.0f + day);
        EXPECT_EQ(d->WRAIN[day], 0.25f);
        EXPECT_EQ(d->WIRR[day], 0.5f);
        EXPECT_EQ(d->WCOVER[day], 'V');
        EXPECT_EQ(d->WSOLRD[day], 9.0f);
    }
    EXPECT_EQ(d->WTMIN[2], MISSING);
    EXPECT_EQ(d->WCOVER[2], COVER_NONE);
}

// --- the soil water as the screen shows it ---

TEST(SoilWaterShown, ClampCutAndBand) {
    struct Case {
        float fraction;
        int percent;
        WaterBand band; // against a trigger of 0.5
    } cases[] = {
        {0.755f, 75, WaterBand::ABOVE},
        {0.5f, 50, WaterBand::ABOVE},
        {0.48f, 47, WaterBand::NEAR},
        {0.46f, 46, WaterBand::NEAR},
        // 0.45f lies just below 0.9 x 0.5 in double precision: red, and 44.
        {0.45f, 44, WaterBand::BELOW},
        {0.44f, 43, WaterBand::BELOW},
        {-0.3f, 0, WaterBand::BELOW},
        {1.7f, 100, WaterBand::ABOVE},
    };
    // A trigger whose 0.9 multiple is exact (0.5625): that value is still near.
    const float edge = 0.5625f;
    EXPECT_EQ(soil_water_band(edge, 0.625f), WaterBand::NEAR);
    EXPECT_EQ(soil_water_band(std::nextafter(edge, 0.0f), 0.625f), WaterBand::BELOW);
    EXPECT_EQ(soil_water_band(0.625f, 0.625f), WaterBand::ABOVE);
    EXPECT_EQ(soil_water_band(std::nextafter(0.625f, 0.0f), 0.625f), WaterBand::NEAR);
    for (const Case& c : cases) {
        float shown = -1.0f;
        ASSERT_TRUE(clamp_soil_water(c.fraction, &shown));
        EXPECT_GE(shown, 0.0f);
        EXPECT_LE(shown, 1.0f);
        EXPECT_EQ(soil_water_percent(shown), c.percent) << c.fraction;
        EXPECT_EQ(soil_water_band(shown, 0.5f), c.band) << c.fraction;
    }
    float shown = 0.25f;
    EXPECT_FALSE(clamp_soil_water(std::numeric_limits<float>::quiet_NaN(), &shown));
    EXPECT_FALSE(clamp_soil_water(std::numeric_limits<float>::infinity(), &shown));
    EXPECT_EQ(shown, 0.25f);
}

// --- the run ---

TEST_F(RunModelTest, ModelReceivesTheConvertedDaysWithSlotZeroEmpty) {
    observe(150, 50.0f, 86.0f, 1.00f, 0.50f, 'C', 12.5f);
    observe(366, 32.0f, 212.0f, 0.25f, 0.0f, 'S');
    season_.daily->CLRAD[366] = 10.0f;
    float* result = run('S', 10.0f);
    ASSERT_EQ(recorded.calls, 1);

    EXPECT_EQ(recorded.TMIN[0], 0.0f);
    EXPECT_EQ(recorded.TMAX[0], 0.0f);
    EXPECT_EQ(recorded.WINP[0], 0.0f);
    EXPECT_EQ(recorded.SRAD[0], 0.0f);
    // Observed day 150.
    EXPECT_FLOAT_EQ(recorded.TMIN[150], 10.0f);
    EXPECT_FLOAT_EQ(recorded.TMAX[150], 30.0f);
    EXPECT_FLOAT_EQ(recorded.WINP[150], 3.78f);
    EXPECT_FLOAT_EQ(recorded.SRAD[150], 12.5f);
    // Slot 366 is filled like any other day.
    EXPECT_FLOAT_EQ(recorded.TMIN[366], 0.0f);
    EXPECT_FLOAT_EQ(recorded.TMAX[366], 100.0f);
    EXPECT_FLOAT_EQ(recorded.WINP[366], 0.63f);
    EXPECT_FLOAT_EQ(recorded.SRAD[366], 9.0f);
    // A predicted day before planting is converted too: normals 41/77 hot, sunny.
    EXPECT_FLOAT_EQ(recorded.TMIN[1], 10.555555f);
    EXPECT_FLOAT_EQ(recorded.TMAX[1], 30.555555f);
    EXPECT_EQ(recorded.WINP[1], 0.0f);
    EXPECT_FLOAT_EQ(recorded.SRAD[1], 18.0f);

    // The result is the array the model wrote, handed to the caller.
    EXPECT_EQ(result, recorded.SWFRAC);
    EXPECT_FLOAT_EQ(result[200], 0.2f);
    EXPECT_EQ(result[366], 0.0f);
    release(result);
}

TEST_F(RunModelTest, ScalarsAreTheRecordsOwnAndTheCopiesAreDropped) {
    season_.PDATE = 26212;
    season_.PYEAR = 26;
    season_.PLDEP = 7.56f;
    float* result = run();
    ASSERT_EQ(recorded.calls, 1);
    SeasonRecord& s = season_;
    float* expected[] = {&s.daily->ELEV, &s.B,    &s.BSTMP, &s.COK,   &s.IRDEP,
                         &s.NAO,         &s.PHYL, &s.PLD,   &s.PNDMX, &s.RDF1,
                         &s.RDF2,        &s.RLC,  &s.RPF1,  &s.RPF2,  &s.RUE};
    for (std::size_t i = 0; i < std::size(expected); ++i)
        EXPECT_EQ(recorded.scalars[i], expected[i]) << i;
    const std::vector<float*> soil = {s.soil.SLB,  s.soil.SDUL, s.soil.InitSW, s.soil.SSKS,
                                      s.soil.SWCX, s.soil.SLLL, s.soil.RWUCN,  s.soil.SSAT};
    EXPECT_EQ(recorded.soil_arrays, soil);
    EXPECT_EQ(recorded.NLAYR, 3);
    EXPECT_EQ(recorded.PLDAY, 212);
    EXPECT_FLOAT_EQ(recorded.RTDEP, 7.56f);
    // What the model wrote into its copies does not reach the record.
    EXPECT_EQ(s.soil.NLAYR, 3);
    EXPECT_FLOAT_EQ(s.PLDEP, 7.56f);
    EXPECT_EQ(s.PDATE, 26212);
    release(result);
}

TEST_F(RunModelTest, NoticeHooksSurroundTheModelCall) {
    release(run());
    const std::vector<std::string> order = {"show", "model", "remove"};
    EXPECT_EQ(recorded.events, order);

    recorded = ModelCall{};
    float* result = run_model(&season_, 'L', 0.0f, nullptr, nullptr);
    EXPECT_EQ(recorded.events, std::vector<std::string>{"model"});
    release(result);
}

TEST_F(RunModelTest, ASeasonWithoutSoilHandsTheModelNoNullArray) {
    for (int16_t layers : {MISSING_LAYERS, int16_t{0}}) {
        set_default_soil(&season_.soil); // no arrays
        season_.soil.NLAYR = layers;
        recorded = ModelCall{};
        float* result = run();
        ASSERT_EQ(recorded.calls, 1);
        EXPECT_EQ(recorded.NLAYR, layers);
        for (float* array : recorded.soil_arrays) EXPECT_NE(array, nullptr);
        release(result);
    }
}

TEST_F(RunModelTest, TraceFileOfAnAllPredictedSeasonReplacesAnEarlierOne) {
    season_.daily->LATITUDE = -33.25f;
    {
        std::ofstream earlier("OUT", std::ios::binary);
        earlier << std::string(20000, 'x'); // longer than any trace
    }
    release(run());
    const std::string trace = read_whole("OUT");
    std::string expected = " LATITUDE: -33.250\r\n";
    for (int d = 1; d <= 366; ++d) {
        char line[32];
        std::snprintf(line, sizeof line, "READ(%3d):  0.000\r\n", d);
        expected += line;
    }
    EXPECT_EQ(trace, expected);
}

TEST_F(RunModelTest, TraceFileMarksObservedDaysWithTheirWater) {
    observe(9, 50.0f, 70.0f, 0.0f, 0.0f, 'S');
    observe(150, 50.0f, 70.0f, 1.00f, 0.50f, 'L');
    observe(366, 50.0f, 70.0f, 4.0f, 0.0f, 'L');
    release(run());
    std::istringstream trace(read_whole("OUT"));
    std::vector<std::string> lines;
    for (std::string line; std::getline(trace, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), 367u);
    EXPECT_EQ(lines[0], " LATITUDE: 40.000\r");
    EXPECT_EQ(lines[1], "READ(  1):  0.000\r");
    EXPECT_EQ(lines[9], "CALC(  9):  0.000\r");
    EXPECT_EQ(lines[150], "CALC(150):  3.780\r");
    EXPECT_EQ(lines[151], "READ(151):  0.000\r");
    EXPECT_EQ(lines[366], "CALC(366): 10.080\r");
}

// When the trace cannot be written (here the disk is full) the runs go on,
// and the failure is said once, however many runs meet it.
TEST_F(RunModelTest, RunGoesOnWhenTheTraceFileCannotBeWritten) {
    FileCalls full = system_file_calls();
    full.openat = [](int, const char*, int, mode_t) {
        errno = ENOSPC;
        return -1;
    };
    set_file_calls(&full);
    observe(150, 50.0f, 70.0f, 1.00f, 0.50f, 'L');
    testing::internal::CaptureStderr();
    float* first = run();
    float* second = run();
    const std::string messages = testing::internal::GetCapturedStderr();
    set_file_calls(nullptr);
    ASSERT_EQ(recorded.calls, 2);
    EXPECT_FLOAT_EQ(recorded.WINP[150], 3.78f);
    EXPECT_NE(first, nullptr);
    EXPECT_NE(second, nullptr);
    EXPECT_EQ(messages,
              format_text(msg::RUN_OUTPUT_FAILED, "OUT", std::strerror(ENOSPC)) + "\n");
    EXPECT_FALSE(fs::exists("OUT"));
    release(first);
    release(second);
}

// Something other than a regular file under the name of the trace or of the
// model's report, or a link there, fails the run before anything is written
// or run.
TEST_F(RunModelTest, AnOutputThatIsNotARegularFileFailsTheRun) {
    alarm(10); // a run that blocks ends the test program
    const struct {
        const char* what;
        const char* reason;
    } kinds[] = {{"fifo", msg::IS_FIFO},
                 {"fifo with a reader", msg::IS_FIFO},
                 {"/dev/zero", msg::LINK_NOT_FOLLOWED}, // a link to it
                 {"folder", msg::IS_FOLDER}};
    for (const char* name : {"OUT", "wbmodel.out"}) {
        for (const auto& kind : kinds) {
            SCOPED_TRACE(std::string(name) + " is a " + kind.what);
            int reader = -1;
            const std::string what = kind.what;
            if (what == "folder") fs::create_directory(name);
            if (what == "/dev/zero") fs::create_symlink("/dev/zero", name);
            if (what.rfind("fifo", 0) == 0) {
                ASSERT_EQ(::mkfifo(name, 0600), 0);
            }
            if (what == "fifo with a reader") reader = ::open(name, O_RDONLY | O_NONBLOCK);
            recorded = ModelCall{};
            testing::internal::CaptureStderr();
            float* result = run();
            const std::string messages = testing::internal::GetCapturedStderr();
            EXPECT_EQ(result, nullptr);
            EXPECT_EQ(recorded.calls, 0);
            EXPECT_TRUE(recorded.events.empty()); // no notice either
            const std::string refused = std::string(name) + ": " + kind.reason;
            EXPECT_EQ(refused_model_output(), refused);
            EXPECT_EQ(messages, format_text(msg::RUN_OUTPUT_REFUSED, refused.c_str()) + "\n");
            if (reader >= 0) ::close(reader);
            fs::remove(name);
        }
    }
    alarm(0);
}

TEST_F(RunModelTest, RunWritesNothingIntoTheRecordsDays) {
    observe(150, 50.0f, 70.0f, 1.00f, 0.50f, 'C', 12.5f);
    const DailyBlock before = *season_.daily;
    season_.changed = 0;
    release(run('C', -10.0f));
    EXPECT_EQ(std::memcmp(&before, season_.daily, sizeof before), 0);
    EXPECT_EQ(season_.changed, 0);
}

// --- the listed days ---

TEST_F(RunModelTest, ListedDaysRunFromPlantingToTheYearsEnd) {
    struct Case {
        int16_t year;
        int32_t planting;
        int count;       // days listed
        int32_t last;    // the last listed date
    };
    const Case cases[] = {
        {26, 26130, 236, 26365},
        {24, 24001, 366, 24366}, // a leap year lists 31 December as day 366
        {26, 26365, 1, 26365},
        {26, 26000, 0, 0},       // planting outside the year lists nothing
        {26, 26366, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.planting);
        season_.PYEAR = c.year;
        season_.PDATE = c.planting;
        SeasonDay days[DAY_SLOTS];
        const int count = season_days(&season_, 'C', days);
        ASSERT_EQ(count, c.count);
        if (count > 0) {
            EXPECT_EQ(days[0].date, c.planting);
            EXPECT_EQ(days[count - 1].date, c.last);
        }
    }
}

TEST_F(RunModelTest, ListedDaysTakeObservedValuesOrTheNormalsAndThePredictedCover) {
    observe(131, 50.0f, 80.0f, 0.3f, 1.0f, 'V', 12.5f);
    SeasonDay days[DAY_SLOTS];
    ASSERT_EQ(season_days(&season_, 'S', days), 236);
    const SeasonDay& seen = days[1];
    EXPECT_EQ(seen.date, 26131);
    EXPECT_EQ(seen.month, 5);
    EXPECT_EQ(seen.day, 11);
    EXPECT_TRUE(seen.observed);
    EXPECT_EQ(seen.tmin, 50.0f);
    EXPECT_EQ(seen.tmax, 80.0f);
    EXPECT_EQ(seen.rain, 0.3f);
    EXPECT_EQ(seen.irr, 1.0f);
    EXPECT_EQ(seen.cover, 'V');
    EXPECT_EQ(seen.user_solar, 12.5f);
    EXPECT_EQ(shown_temp(seen, seen.tmin, 10.0f), 50.0f);

    const SeasonDay& predicted = days[2];
    EXPECT_FALSE(predicted.observed);
    EXPECT_EQ(predicted.tmin, 41.0f);
    EXPECT_EQ(predicted.tmax, 77.0f);
    EXPECT_EQ(predicted.rain, 0.0f);
    EXPECT_EQ(predicted.irr, 0.0f);
    EXPECT_EQ(predicted.cover, 'S');
    EXPECT_EQ(predicted.user_solar, MISSING);
    EXPECT_EQ(shown_temp(predicted, predicted.tmax, -10.0f), 67.0f);
}
