#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "season/messages.h"
#include "season/soilfile.h"
#include "season_support.h"

using season_test::kTolerance;
using season_test::MessageLog;
using season_test::OwnedSeason;
using season_test::StartupDir;

namespace {

const std::string kCases = DEWLET_TEST_DATA_DIR "/soil_cases";

struct SoilLibrary : testing::Test {
    StartupDir dir{kCases};
    OwnedSeason season;
    SoilProfile& soil = season.record.soil;
    MessageLog log;

    int load(const char* iden, float swf = 0.85f) {
        set_default_soil(&soil);
        std::strcpy(soil.IDEN, iden);
        soil.SWF = swf;
        return read_soil_data(&soil);
    }
};

TEST_F(SoilLibrary, ListsEverySectionButTheTitle) {
    std::vector<SoilListEntry> soils(3); // whatever it held is replaced
    ASSERT_EQ(list_soils(&soils), 1);
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"DUP0000001", "First of two"},
        {"DUP0000001", "Second of two"},
        {"CASES00001", "A description that runs on well beyond fifty chara"},
        {"SHORTER001", "Longer identifier sharing a prefix"},
        {"SHORT", ""},
        {"EMPTY00001", ""},
        {"NOALB00001", "Ends before its albedo line"},
        {"NOSALB0001", "Albedo line without a number"},
        {"MANY000020", "20 layers"},
        {"MANY000021", "21 layers"},
        {"LAST000001", "Last soil, runs to the end of the file"},
    };
    ASSERT_EQ(soils.size(), expected.size());
    for (std::size_t i = 0; i < soils.size(); ++i) {
        EXPECT_EQ(soils[i].IDEN, expected[i].first) << i;
        EXPECT_EQ(soils[i].DESC, expected[i].second) << i;
    }
    EXPECT_TRUE(log.all().empty());
}

TEST_F(SoilLibrary, LoadsBySectionIdentifier) {
    struct Case {
        const char* iden;
        int layers;
        float salb;
        float first_bottom, last_bottom;
    } cases[] = {
        {"TT00000001", 1, 0.20f, 20, 20}, // the title section loads all the same
        {"DUP0000001", 1, 0.11f, 10, 10}, // the first of two
        {"CASES00001", 4, 0.14f, 15, 60}, // comments, headers and blanks between layers
        {"SHORT", 1, 0.16f, 77, 77},      // not the longer identifier listed before it
        {"SHORTER001", 1, 0.15f, 99, 99}, {"MANY000020", 20, 0.18f, 10, 200},
        {"LAST000001", 3, 0.19f, 10, 30}, // runs to the end of the file
    };
    for (const Case& c : cases) {
        ASSERT_NE(load(c.iden), 0) << c.iden;
        ASSERT_EQ(soil.NLAYR, c.layers) << c.iden;
        EXPECT_NEAR(soil.SALB, c.salb, kTolerance) << c.iden;
        EXPECT_EQ(soil.SLB[1], c.first_bottom) << c.iden;
        EXPECT_EQ(soil.SLB[c.layers], c.last_bottom) << c.iden;
        EXPECT_STREQ(soil.IDEN, c.iden);
        EXPECT_STREQ(soil.DESC, "DEFAULT"); // left to the caller
    }
    EXPECT_TRUE(log.all().empty());
}

TEST_F(SoilLibrary, LayerValuesAndWhatIsDerivedFromThem) {
    ASSERT_NE(load("CASES00001", 0.85f), 0);
    // Root factor 4.0 is an uptake of 1.0; SSKS 3.0 gives a matrix conductivity of 1.0.
    EXPECT_NEAR(soil.SLLL[1], 0.10f, kTolerance);
    EXPECT_NEAR(soil.SDUL[1], 0.30f, kTolerance);
    EXPECT_NEAR(soil.SSAT[1], 0.45f, kTolerance);
    EXPECT_NEAR(soil.RWUCN[1], 1.0f, kTolerance);
    EXPECT_NEAR(soil.SSKS[1], 3.0f, kTolerance);
    EXPECT_NEAR(soil.SWCX[1], 1.0f, kTolerance);
    EXPECT_NEAR(soil.SBDM[1], 1.30f, kTolerance);
    EXPECT_NEAR(soil.InitSW[1], 0.27f, kTolerance);
    // SSKS -99 stores 0 for both conductivities.
    EXPECT_EQ(soil.SSKS[2], 0.0f);
    EXPECT_EQ(soil.SWCX[2], 0.0f);
    EXPECT_NEAR(soil.RWUCN[2], 0.5f, kTolerance);
    // A blank SSAT field yields the next number on the line, the root factor.
    EXPECT_NEAR(soil.SSAT[3], 0.8f, kTolerance);
    EXPECT_NEAR(soil.RWUCN[3], 0.2f, kTolerance);
    // Fields beyond the end of a short line are 0.
    EXPECT_NEAR(soil.SDUL[4], 0.35f, kTolerance);
    for (float v : {soil.SSAT[4], soil.RWUCN[4], soil.SSKS[4], soil.SBDM[4], soil.SWCX[4]})
        EXPECT_EQ(v, 0.0f);
    // InitSW follows the SWF the profile holds when it is read.
    ASSERT_NE(load("CASES00001", 0.5f), 0);
    EXPECT_NEAR(soil.InitSW[1], 0.20f, kTolerance);
}

TEST_F(SoilLibrary, SectionWithoutLayersOrAlbedo) {
    ASSERT_NE(load("EMPTY00001"), 0);
    EXPECT_EQ(soil.NLAYR, 0);
    ASSERT_NE(soil.SLB, nullptr); // element 0 only
    EXPECT_NEAR(soil.SALB, 0.17f, kTolerance);

    // An albedo line without a number keeps the albedo the profile had.
    set_default_soil(&soil);
    std::strcpy(soil.IDEN, "NOSALB0001");
    soil.SALB = 0.42f;
    ASSERT_NE(read_soil_data(&soil), 0);
    EXPECT_EQ(soil.SALB, 0.42f);
    EXPECT_EQ(soil.NLAYR, 1);
}

// A failed load leaves every field and array of the profile as it was.
void expect_unchanged(const SoilProfile& before, const SoilProfile& after) {
    EXPECT_STREQ(after.DESC, before.DESC);
    EXPECT_STREQ(after.IDEN, before.IDEN);
    EXPECT_EQ(after.NLAYR, before.NLAYR);
    EXPECT_EQ(after.SALB, before.SALB);
    EXPECT_EQ(after.SWF, before.SWF);
    const float* const was[] = {before.SLB,  before.SLLL, before.SDUL, before.SSAT,  before.RWUCN,
                                before.SSKS, before.SWCX, before.SBDM, before.InitSW};
    const float* const is[] = {after.SLB,  after.SLLL, after.SDUL, after.SSAT,  after.RWUCN,
                               after.SSKS, after.SWCX, after.SBDM, after.InitSW};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(is[i], was[i]) << "array " << i;
}

TEST_F(SoilLibrary, RefusedSoilsLeaveTheProfileUnchanged) {
    ASSERT_NE(load("DUP0000001"), 0);
    const struct {
        const char* iden;
        std::vector<std::string> messages;
    } cases[] = {
        {"NOSUCHSOIL", {}},
        {"SHOR", {}}, // a prefix of an identifier is no identifier
        {"", {}},
        {"NOALB00001", {}}, // ends before its albedo line: the next soil is not its own
        {"MANY000021", {format_text(msg::TOO_MANY_SOIL_LAYERS, "MANY000021", 20)}},
    };
    for (const auto& c : cases) {
        std::strcpy(soil.IDEN, c.iden);
        const SoilProfile before = soil;
        log.clear();
        EXPECT_EQ(read_soil_data(&soil), 0) << c.iden;
        expect_unchanged(before, soil);
        EXPECT_EQ(log.texts(), c.messages) << c.iden;
    }
    EXPECT_EQ(soil.SLB[1], 10.0f); // still the soil loaded first
}

// A value that is not a finite number gives a soil no model can run and a
// season that would not read back once saved: such a soil is refused, saying
// where the value is.
TEST(SoilValues, ANonFiniteValueRefusesTheSoil) {
    const struct {
        const char* albedo;
        const char* layer2;
        std::string where;
    } cases[] = {
        {"  0.13", "    30 0.125 0.285 0.445  1.00  21.6  1.38", ""},
        {"   nan", "    30 0.125 0.285 0.445  1.00  21.6  1.38", "the albedo line"},
        {"  0.13", "    30 0.125   nan 0.445  1.00  21.6  1.38", "layer 2"},
        {"  0.13", "    30 0.125 0.285 0.445  1.00   inf  1.38", "layer 2"},
        {"  0.13", "    30 0.125 0.285 0.445  1.00  21.6 -1e39", "layer 2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.layer2);
        season_test::TempDir folder;
        StartupDir dir{folder.path().string()};
        season_test::write_file(folder.file("SOIL.SOL"),
                                std::string("*SOILS: test\n"
                                            "*ODD0000001 DWL  L     100           Odd loam\n"
                                            " origin line\n"
                                            "    BN") +
                                    c.albedo +
                                    "  60.0  0.50\n"
                                    "    15 0.120 0.280 0.450  1.00  26.4  1.35\n" +
                                    c.layer2 + "\n");
        OwnedSeason season;
        SoilProfile& soil = season.record.soil;
        std::strcpy(soil.IDEN, "ODD0000001");
        MessageLog log;
        if (c.where.empty()) {
            EXPECT_NE(read_soil_data(&soil), 0);
            EXPECT_TRUE(log.texts().empty());
            continue;
        }
        EXPECT_EQ(read_soil_data(&soil), 0);
        EXPECT_EQ(log.texts(), std::vector<std::string>{format_text(
                                   msg::SOIL_NOT_A_NUMBER, "ODD0000001", c.where.c_str())});
    }
}

TEST_F(SoilLibrary, MissingFileAndMissingProfile) {
    StartupDir nowhere{"/nonexistent/folder"};
    const std::string path = "/nonexistent/folder/SOIL.SOL";
    std::vector<SoilListEntry> soils(2);
    EXPECT_EQ(list_soils(&soils), 0);
    EXPECT_TRUE(soils.empty());
    set_default_soil(&soil);
    const SoilProfile before = soil;
    EXPECT_EQ(read_soil_data(&soil), 0);
    expect_unchanged(before, soil);
    EXPECT_EQ(read_soil_data(nullptr), 0);
    const std::string cannot =
        format_text(msg::CANNOT_OPEN_SOIL_FILE, path.c_str(), std::strerror(ENOENT));
    EXPECT_EQ(log.texts(), (std::vector<std::string>{cannot, cannot, msg::NULL_SOIL_ID}));
}

TEST_F(SoilLibrary, DefaultSoil) {
    ASSERT_NE(load("LAST000001"), 0);
    std::strcpy(soil.DESC, "Something else");
    for (int twice = 0; twice < 2; ++twice) {
        set_default_soil(&soil);
        EXPECT_STREQ(soil.IDEN, "IB00000005");
        EXPECT_STREQ(soil.DESC, "DEFAULT");
        EXPECT_EQ(soil.NLAYR, -99);
        EXPECT_EQ(soil.SALB, -99.0f);
        EXPECT_EQ(soil.SWF, 0.85f);
        for (const float* array : {soil.SLB, soil.SLLL, soil.SDUL, soil.SSAT, soil.RWUCN, soil.SSKS,
                                   soil.SWCX, soil.SBDM, soil.InitSW})
            EXPECT_EQ(array, nullptr);
    }
}

} // namespace
