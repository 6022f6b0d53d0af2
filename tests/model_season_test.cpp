// The season loop, the engine and the entry: thermal time and leaf area, a
// whole season on a realistic profile (its water balance closes every day),
// the engine stepped, copied, restored and given measured water, repeatability,
// the report, and the inputs the model refuses.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "model/engine.h"
#include "model/messages.h"
#include "model/season.h"
#include "model/soilinit.h"
#include "model/wbmodel.h"
#include "tests/model_support.h"

using namespace wbm;

// --- thermal time, leaf number, leaf area ---

namespace {

// Zero-initialises the state and sets only the crop constants, so CUMDTT starts at 0 unless a test
// sets it. The expected leaf area is min(3.5, NAO x PLD x exp(-B x exp(-COK x LN))), with B = 3
// and COK = 0.2 fixed here.
ModelState crop(float NAO, float PLD, float PHYL = 40.0f) {
    ModelState s{};
    s.BSTMP = 8.0f;
    s.B = 3.0f;
    s.COK = 0.2f;
    s.NAO = NAO;
    s.PLD = PLD;
    s.PHYL = PHYL;
    return s;
}

} // namespace

// The second day shows that warmth is counted above BSTMP: (20 + 10) / 2 - 8 = 7, which takes
// CUMDTT from 100 to 107 and the leaf number to 107 / 40 = 2.675. The cold day must leave the sum
// as it is rather than lower it by 4.
TEST(CropDay, ColdDayAddsNoThermalTime) {
    ModelState s = crop(0.5f, 4.0f);
    s.CUMDTT = 100.0f;
    CROPDAY(s, 6.0f, 2.0f); // mean 4 deg C, below BSTMP
    EXPECT_EQ(s.DTT, 0.0f);
    EXPECT_EQ(s.CUMDTT, 100.0f);
    CROPDAY(s, 20.0f, 10.0f);
    EXPECT_EQ(s.DTT, 7.0f);
    EXPECT_EQ(s.CUMDTT, 107.0f);
    EXPECT_FLOAT_EQ(s.LN, 107.0f / 40.0f);
}

// Worked case: CUMDTT 200 over PHYL 40 gives 5 leaves, exp(-0.2 x 5) = 0.368, and 2 x exp(-3 x
// 0.368) is about 0.66. In the third case NAO x PLD is 6, so the result is the 3.5 ceiling.
TEST(CropDay, LeafAreaCurve) {
    struct {
        float NAO, PLD, PHYL, CUMDTT;
        double LAI;
    } cases[] = {
        {0.5f, 4.0f, 40.0f, 0.0f, 2.0 * std::exp(-3.0)}, // no leaves yet: not zero
        {0.5f, 4.0f, 40.0f, 1e6f, 2.0},                  // approaches NAO x PLD
        {1.0f, 6.0f, 40.0f, 1e6f, 3.5},                  // never above 3.5
        {0.5f, 4.0f, 40.0f, 200.0f, 2.0 * std::exp(-3.0 * std::exp(-0.2 * 5.0))},
        {0.5f, 4.0f, 0.0f, 200.0f, 2.0 * std::exp(-3.0)}, // no phyllochron: leaf number 0
    };
    for (const auto& c : cases) {
        ModelState s = crop(c.NAO, c.PLD, c.PHYL);
        s.CUMDTT = c.CUMDTT;
        // The mean of 0 deg C lies below BSTMP, so the leaf number comes from exactly the CUMDTT
        // set above.
        CROPDAY(s, 0.0f, 0.0f); // a cold day: CUMDTT stays
        // The tolerance scales with the expected value, because the cases run from about 0.1 to
        // 3.5 and a fixed one would be looser for the small areas.
        EXPECT_NEAR(s.LAI, c.LAI, 1e-6 * c.LAI) << c.CUMDTT << " " << c.PHYL;
        EXPECT_LE(s.LAI, 3.5f);
    }
}

// --- a whole season ---

namespace {

// Daily arrays are indexed by the day number itself: slot 0 lies before day 1, and slot 366 lies
// past the last simulated day and shows whether a run writes too far.
constexpr int SLOTS = 367;
constexpr float SPRING_WATER[] = {1.2f, 3.5f, 0.6f, 2.52f, 8.0f, 6.0f, 0.3f, 5.0f}; // cm
// Paired by index with SPRING_WATER: day 125 gets 1.2 cm, day 150 gets 8.0 cm and day 151 another
// 6.0 cm. The two lists must keep the same length, since the constructor walks both by the length
// of this one.
constexpr int SPRING_DAYS[] = {125, 131, 138, 142, 150, 151, 155, 158};

// Every input of one model run: a 10-layer soil to 150 cm at its drained upper
// limit, with a plough pan at 5-15 cm, planting on day 120, 40 observed days (rain, irrigation,
// cold mornings) and smooth normals for the rest.
struct Season {
    float ELEV = 250, B = 4.0f, BSTMP = 8.0f, COK = 0.22f, IRDEP = 45.0f, NAO = 0.6f;
    int32_t NLAYR = 10;
    float PHYL = 40.0f, PLD = 6.0f;
    int32_t PLDAY = 120;
    float PNDMX = 0.5f, RDF1 = 0.1f, RDF2 = 0.05f, RLC = 1.0f, RPF1 = 0.3f, RPF2 = 0.2f;
    // RTDEP is both input and output: WBMODEL writes the final root depth back into it. A Season
    // that has run therefore no longer holds the planting depth, and the tests take a fresh one
    // for each run.
    float RTDEP = 5.0f, RUE = 1.5f;
    // The soil arrays count layers from 1, so slot 0 is a filler and NLAYR = 10 needs 11 entries
    // in each.
    std::vector<float> SLB{0, 5, 15, 30, 45, 60, 75, 90, 105, 120, 150};
    std::vector<float> SLLL{0, .12f, .12f, .13f, .13f, .14f, .14f, .15f, .18f, .15f, .15f};
    std::vector<float> SDUL{0, .28f, .28f, .29f, .30f, .30f, .31f, .31f, .36f, .32f, .32f};
    std::vector<float> SSAT{0, .42f, .42f, .41f, .41f, .41f, .40f, .40f, .44f, .40f, .40f};
    std::vector<float> RWUCN{0, .25f, .25f, .25f, .2f, .2f, .15f, .15f, .1f, .1f, .05f};
    std::vector<float> SSKS{0, 30, 0.8f, 15, 12, 10, 8, 6, 5, 4, 3};
    std::vector<float> SWCX, InitSW;
    // Filled with 7 as a marker, so that a slot the model wrote can be told from one it left
    // alone.
    std::vector<float> SWFRAC = std::vector<float>(SLOTS, 7.0f);
    std::vector<float> WINP = std::vector<float>(SLOTS, 0.0f);
    std::vector<float> SRAD = std::vector<float>(SLOTS, 0.0f);
    std::vector<float> TMAX = std::vector<float>(SLOTS, 0.0f);
    std::vector<float> TMIN = std::vector<float>(SLOTS, 0.0f);

    // Derived inputs are fixed at construction. A test that later changes SDUL, SSKS or PLDAY does
    // not move InitSW, SWCX or the observed days with it.
    Season() {
        for (size_t L = 0; L < SLB.size(); ++L) {
            SWCX.push_back(SSKS[L] / 3.0f);
            InitSW.push_back(SDUL[L]);
        }
        for (int d = 1; d < SLOTS; ++d) {
            // The sine is 0 on day 105 and peaks about day 196, where TMAX is near 30, TMIN near
            // 17 and SRAD near 25.
            double season = std::sin((d - 105) * 2 * M_PI / 365);
            TMAX[d] = float(18 + 12 * season);
            TMIN[d] = TMAX[d] - 13.0f;
            SRAD[d] = float(16 + 9 * season);
            // Covers days 120 to 159. TMAX can fall by at most 3 and TMIN rise by at most 4, so
            // the 13 degree spread stays at 6 or more and TMAX remains above TMIN. Radiation is
            // scaled by a factor from 0.6 to 1.
            if (d >= PLDAY && d < PLDAY + 40) { // observed days
                TMAX[d] += float(3 * std::sin(d * 1.7));
                TMIN[d] += float(4 * std::cos(d * 2.3));
                SRAD[d] *= float(0.6 + 0.4 * std::fabs(std::sin(d * 0.9)));
            }
        }
        // Runs after the daily loop, so the 4.0 replaces the radiation computed there for the wet
        // days.
        for (size_t k = 0; k < std::size(SPRING_DAYS); ++k) {
            WINP[SPRING_DAYS[k]] = SPRING_WATER[k];
            SRAD[SPRING_DAYS[k]] = 4.0f; // a dull day: negative PET
        }
    }

    // Passes every argument by address, as the entry takes them. The results come back in SWFRAC
    // and RTDEP of this same object.
    void run() {
        WBMODEL(&ELEV, &B, &BSTMP, &COK, SLB.data(), SDUL.data(), SWFRAC.data(), InitSW.data(),
                SSKS.data(), SWCX.data(), SLLL.data(), &IRDEP, &NAO, &NLAYR, &PHYL, &PLD, &PLDAY,
                &PNDMX, WINP.data(), &RDF1, &RDF2, &RLC, &RPF1, &RPF2, &RTDEP, &RUE, RWUCN.data(),
                SSAT.data(), SRAD.data(), TMAX.data(), TMIN.data());
    }

    // The soil arrays go in as pointers to this object's vectors, so the returned inputs are good
    // only while the Season lives and its vectors are not resized. The scalars are copied as they
    // stand now: after run(), RTDEP would be the end-of-season depth.
    EngineInputs inputs() const {
        return EngineInputs{
            .profile = {.soil = {NLAYR, SLB.data(), SDUL.data(), SLLL.data(), SSAT.data(),
                                 RWUCN.data(), SSKS.data(), SWCX.data(), InitSW.data()},
                        .IRDEP = IRDEP,
                        .PHYL = PHYL,
                        .PLDAY = PLDAY},
            .ELEV = ELEV,
            .B = B,
            .BSTMP = BSTMP,
            .COK = COK,
            .NAO = NAO,
            .PLD = PLD,
            .PNDMX = PNDMX,
            .RDF1 = RDF1,
            .RDF2 = RDF2,
            .RLC = RLC,
            .RPF1 = RPF1,
            .RPF2 = RPF2,
            .RTDEP = RTDEP,
            .RUE = RUE};
    }
    // DayWeather is filled by position: radiation, maximum, minimum, then water. Swapping two
    // would still compile, as all four are floats.
    DayWeather weather(int32_t d) const { return DayWeather{SRAD[d], TMAX[d], TMIN[d], WINP[d]}; }

    // The state the entry starts its first day from, built here by hand.
    ModelState start() {
        // Zeroed first, so state that neither the assignments nor SOILINIT set, starts at 0. RTDEP
        // is copied from the Season, so this has to be called before run() overwrites it.
        ModelState s{};
        s.BSTMP = BSTMP, s.B = B, s.COK = COK, s.PHYL = PHYL, s.NAO = NAO, s.PLD = PLD;
        s.RDF1 = RDF1, s.RDF2 = RDF2, s.RPF1 = RPF1, s.RPF2 = RPF2, s.RLC = RLC, s.RUE = RUE;
        s.IRDEP = IRDEP, s.PNDMX = PNDMX, s.RTDEP = RTDEP;
        SOILINIT(s,
                 SoilFile{NLAYR, SLB.data(), SDUL.data(), SLLL.data(), SSAT.data(), RWUCN.data(),
                          SSKS.data(), SWCX.data(), InitSW.data()},
                 ELEV, nullptr);
        return s;
    }
};

} // namespace

TEST(Season, WaterBalanceClosesEveryDay) {
    // Tolerance: 1e-4 cm a day, for float32 sums over a profile holding ~40 cm.
    Season season;
    ModelState s = season.start();
    ASSERT_EQ(s.NL, 10);
    // Each counts the days on which one special path was taken. Without the checks at the end, a
    // milder season could pass the balance test while leaving those paths untried.
    int rejected = 0, drained = 0, scaled = 0, runoff = 0;
    for (int32_t d = season.PLDAY; d <= LAST_DAY; ++d) {
        // Read before MODELDAY, which changes the state in place; the day's balance needs the
        // water and the pond from the evening before.
        double before = profile_water(s), pond = s.POND;
        MODELDAY(s, DayWeather{season.SRAD[d], season.TMAX[d], season.TMIN[d], season.WINP[d]});
        // ES is reduced by EVFLX at the bottom layer, so that term counts as water gained by the
        // profile. The change in storage is then what entered at the top, less drainage out of the
        // last layer, evaporation and the plant uptake EP.
        double entered = s.FLUX[0], evaporated = s.ES - s.EVFLX[s.NL];
        double expected = entered - s.FLUX[s.NL] - evaporated - s.EP;
        ASSERT_NEAR(profile_water(s) - before, expected, 1e-4) << "day " << d;
        // The comparisons add 0 or 1 each. This one counts days when less water entered the top
        // layer than INF had offered.
        rejected += s.FLUX[0] < s.INF;
        drained += s.FLUX[s.NL] > 0.0f;
        scaled += s.ES == s.ESP && s.ES > 0.0f;
        // Water supplied plus the old pond, less INF and the new pond, is what ran off. For
        // example, 8 cm on an empty pond with INF 5 and a new pond of 0.5 would leave 2.5 cm. The
        // 1e-3 margin keeps rounding from counting as runoff.
        runoff += season.WINP[d] + pond - s.INF - s.POND > 1e-3;
    }
    // The season reaches every path of the balance.
    EXPECT_GT(rejected, 0);
    EXPECT_GT(drained, 0);
    EXPECT_GT(scaled, 0);
    EXPECT_GT(runoff, 0);
}

TEST(Season, EntryRunsTheSeasonDayByDay) {
    Season season;
    // Taken before run(), because start() reads RTDEP and the run replaces it with the final
    // depth.
    ModelState s = season.start();
    season.run();
    for (int d = 0; d < season.PLDAY; ++d) EXPECT_EQ(season.SWFRAC[d], 0.0f) << d;
    for (int32_t d = season.PLDAY; d <= LAST_DAY; ++d) {
        float fraction =
            MODELDAY(s, DayWeather{season.SRAD[d], season.TMAX[d], season.TMIN[d], season.WINP[d]});
        // Exact equality is intended: the entry and this loop must do the same float arithmetic in
        // the same order, so any difference means their paths have parted.
        ASSERT_EQ(season.SWFRAC[d], fraction) << "day " << d;
    }
    EXPECT_EQ(season.SWFRAC[366], 7.0f); // never written
    // The root depth of day 365 comes back, not the planting depth.
    EXPECT_EQ(season.RTDEP, s.RTDEP);
    EXPECT_GT(season.RTDEP, 100.0f);
    EXPECT_EQ(season.SLB[0], 0.0f);
}

// --- the engine ---

namespace {

// The engine stepped from where it stands to day 365: the fraction of each day.
std::vector<float> run_out(Engine& engine, const Season& season) {
    // Days before the engine's next day stay 0. Comparisons with another run must allow for that
    // when the engine starts mid-season.
    std::vector<float> fractions(SLOTS, 0.0f);
    while (!engine.done()) {
        // The day is read before step(), which moves next_day() on; reading it afterwards would
        // store the fraction one slot late. The engine is taken by reference and is left finished.
        const int32_t d = engine.next_day();
        fractions[d] = engine.step(season.weather(d));
    }
    return fractions;
}

} // namespace

TEST(Engine, StepsAsTheEntryRunsAndReportsOnlyWhenAsked) {
    in_folder("engine", [] {
        // Two Seasons are needed: entry's RTDEP is overwritten by its run, while season still
        // holds the planting depth for inputs().
        Season season, entry;
        entry.run();
        // The entry's report is kept and the file removed, so the empty text checked after the
        // quiet start can only mean that this start wrote nothing.
        const std::string entry_report = file_text("wbmodel.out");
        std::remove("wbmodel.out");

        Engine engine;
        ASSERT_EQ(engine.start(season.inputs(), Recording::QUIET).fault, ProfileFault::NONE);
        EXPECT_EQ(file_text("wbmodel.out"), "");
        EXPECT_EQ(engine.next_day(), season.PLDAY);
        EXPECT_EQ(engine.root_depth(), season.RTDEP);
        std::vector<float> fractions = run_out(engine, season);
        // Day 0 can be included because both sides hold 0 before planting: run_out leaves those
        // slots at 0 and the entry writes 0 there.
        for (int d = 0; d <= 365; ++d) ASSERT_EQ(fractions[d], entry.SWFRAC[d]) << d;
        EXPECT_EQ(engine.fraction(), entry.SWFRAC[365]);
        EXPECT_EQ(engine.root_depth(), entry.RTDEP);
        EXPECT_EQ(engine.next_day(), 366);

        // Starts the finished engine again. No day is stepped before the report is compared, so
        // the whole report must come from start() itself.
        ASSERT_EQ(engine.start(season.inputs(), Recording::RECORDED).fault, ProfileFault::NONE);
        EXPECT_EQ(file_text("wbmodel.out"), entry_report);
    });
}

TEST(Engine, HoldsTheManagementDepthsLayersAndWater) {
    Season season;
    Engine engine;
    ASSERT_EQ(engine.start(season.inputs(), Recording::QUIET).fault, ProfileFault::NONE);
    const ManagedWater rules = managed_water(season.inputs().profile);
    const ManagedWater held = engine.managed_water();
    EXPECT_EQ(held.layers, rules.layers);
    EXPECT_EQ(held.layers_bottom_cm, rules.layers_bottom_cm);
    EXPECT_EQ(held.dul_cm, rules.dul_cm);
    EXPECT_EQ(held.ll_cm, rules.ll_cm);
    // IRDEP 45 cm: layers 2, 5, 8, 11, 14 and 17 cm thick, the sixth passing it.
    EXPECT_EQ(held.layers, 6);
    // The first five layers reach 40 cm, short of 45, and the sixth takes the bottom to 57 cm; it
    // counts whole.
    EXPECT_EQ(held.layers_bottom_cm, engine.layer_bottom(6));
    EXPECT_EQ(engine.layers(), 10);
    // Started at the drained upper limit: the fraction is 1 before the first day.
    EXPECT_FLOAT_EQ(engine.fraction(), 1.0f);
    // Summed in float and from the top layer down. A double sum or another order could round
    // differently and miss the exact match with dul_cm.
    float water = 0.0f;
    for (int32_t L = 1; L <= held.layers; ++L)
        water = water + engine.layer_water(L) * engine.layer_thickness(L);
    EXPECT_EQ(water, held.dul_cm);
}

TEST(Engine, ACopyContinuesWithTheSameBitsAndRestoresTheState) {
    Season season;
    Engine engine;
    ASSERT_EQ(engine.start(season.inputs(), Recording::QUIET).fault, ProfileFault::NONE);
    while (engine.next_day() < 200) engine.step(season.weather(engine.next_day()));
    // The engine stands before day 200 here. The copy must share nothing that running the original
    // to day 365 would change.
    const Engine copy = engine;
    const std::vector<float> original = run_out(engine, season);

    // Another day's weather on the copy's day changes what follows...
    Engine branch = copy;
    // Replaces day 200 with a wetter one; the Season gives that day no water. The other days then
    // use the same weather, so a difference on day 250 comes from this one day carried forward in
    // the state.
    branch.step(DayWeather{25.0f, 35.0f, 20.0f, 6.0f});
    const std::vector<float> wet = run_out(branch, season);
    EXPECT_NE(wet[250], original[250]);
    // ...and the copy, restored, gives the original's bits again.
    engine = copy;
    EXPECT_EQ(engine.next_day(), 200);
    EXPECT_EQ(run_out(engine, season), original);
    Season entry;
    entry.run();
    // Starts at 200 because run_out left the earlier slots at 0, while the entry holds real
    // fractions from day 120 on.
    for (int d = 200; d <= 365; ++d) ASSERT_EQ(original[d], entry.SWFRAC[d]) << d;
}

TEST(Engine, MeasuredLayerWaterReplacesTheModelsAndTheFractionFollows) {
    Season season;
    Engine engine;
    ASSERT_EQ(engine.start(season.inputs(), Recording::QUIET).fault, ProfileFault::NONE);
    while (engine.next_day() < 180) engine.step(season.weather(engine.next_day()));
    const Engine before = engine;

    // Every layer of the management depth at its lower limit: fraction 0.
    const ModelState& s = engine.state();
    // With SW equal to LL in each managed layer, the numerator of (SW - LL) / (DUL - LL) is 0.
    // Layers below the management depth keep the model's water.
    for (int32_t L = 1; L <= engine.managed_water().layers; ++L)
        ASSERT_TRUE(engine.set_layer_water(L, s.LL[L]));
    EXPECT_NEAR(engine.fraction(), 0.0f, 1e-6f);
    EXPECT_EQ(engine.next_day(), 180); // the day is not stepped
    const float dry_next = engine.step(season.weather(180));
    // Steps the same day with the same weather from the unchanged copy, so the water put in above
    // is the only difference between the two fractions.
    Engine again = before;
    EXPECT_LT(dry_next, again.step(season.weather(180)));

    // What no layer can hold is refused and changes nothing.
    engine = before;
    const float kept = engine.layer_water(3);
    // Layers 0 and 11 lie just outside the ten model layers; the water values lie just below 0,
    // just above saturation, or are not finite. Layer 3 and the fraction are compared after each,
    // so a refusal that still stored something would show.
    const struct {
        int32_t layer;
        float water;
    } refused[] = {{0, 0.2f}, {11, 0.2f},   {3, -0.01f}, {3, s.SAT[3] + 0.01f},
                   {3, NAN},  {3, INFINITY}};
    for (const auto& r : refused) {
        SCOPED_TRACE(r.layer);
        EXPECT_FALSE(engine.set_layer_water(r.layer, r.water));
        EXPECT_EQ(engine.layer_water(3), kept);
        EXPECT_EQ(engine.fraction(), before.fraction());
    }
    // The upper limit is inclusive: exactly SAT is accepted, while SAT + 0.01 was refused above.
    EXPECT_TRUE(engine.set_layer_water(3, s.SAT[3])); // saturated is a reading
}

TEST(Engine, OnlyARecordedRunWritesTheModelsMessage) {
    Season season;
    // Gives the top two soil layers, 0 to 15 cm, 0.47 against a saturation of 0.42, so the run has
    // more water than they can hold from the outset.
    season.InitSW[1] = season.InitSW[2] = season.SSAT[1] + 0.05f; // wetter than saturation
    season.WINP[season.PLDAY] = 2.0f;                             // on a wet first day
    // Captures standard output only while the days are stepped, so anything printed by start() is
    // left out. It runs the engine it is given to day 365, which is why the fractions can be
    // compared at the end.
    const auto said = [&season](Engine& engine) {
        testing::internal::CaptureStdout();
        run_out(engine, season);
        return testing::internal::GetCapturedStdout();
    };
    Engine recorded, quiet;
    // Only this start is put in a folder, as a recorded start writes wbmodel.out and a quiet one
    // does not.
    in_folder("recorded", [&] { recorded.start(season.inputs(), Recording::RECORDED); });
    quiet.start(season.inputs(), Recording::QUIET);
    // Copied before either engine is stepped, so both go through the same season and differ only
    // in whether they record.
    Engine branch = recorded;
    branch.stop_recording();
    EXPECT_NE(said(recorded).find(msg::TPFUNC_ERROR), std::string::npos)
        << "the season no longer overfills";
    EXPECT_EQ(said(quiet), "");
    EXPECT_EQ(said(branch), "");
    EXPECT_EQ(branch.fraction(), recorded.fraction());
}

TEST(Engine, RefusesWithTheReasonCodeAndNothingToStep) {
    in_folder("engine_refused", [] {
        Season season;
        // Layer 3 ends at 30 cm, so a bottom of 10 cm for layer 4 goes back up. The verdict must
        // name layer 4.
        season.SLB[4] = 10.0f;
        Engine engine;
        const ProfileCheck verdict = engine.start(season.inputs(), Recording::QUIET);
        EXPECT_EQ(verdict.fault, ProfileFault::BOTTOM);
        EXPECT_EQ(verdict.layer, 4);
        // A refused engine reports itself done, so a loop such as run_out's ends without stepping
        // a state that was not set up.
        EXPECT_TRUE(engine.done());
        EXPECT_EQ(file_text("wbmodel.out"), "");
    });
}

TEST(Season, TwoRunsGiveTheSameResultAndTwoEqualReports) {
    in_folder("twice", [] {
        Season first, second;
        first.run();
        std::string one = file_text("wbmodel.out");
        second.run();
        ASSERT_FALSE(one.empty());
        // The report is appended to, not replaced: the second run leaves the first text in place
        // and adds an identical one.
        EXPECT_EQ(file_text("wbmodel.out"), one + one);
        EXPECT_EQ(first.SWFRAC, second.SWFRAC);
        EXPECT_EQ(first.RTDEP, second.RTDEP);
    });
}

TEST(Season, PlantingOnDay366RunsNoDay) {
    in_folder("day366", [] {
        Season season;
        // Day 366 is accepted, not refused: the grid heading is in the report, which a refused run
        // does not reach. The loop to day 365 has no day to run, so the fractions are 0 and the
        // root depth stays at 5 cm.
        season.PLDAY = 366;
        season.run();
        for (int d = 0; d <= 365; ++d) ASSERT_EQ(season.SWFRAC[d], 0.0f) << d;
        EXPECT_EQ(season.RTDEP, 5.0f);
        std::string report = file_text("wbmodel.out");
        EXPECT_EQ(report.rfind(msg::LAYER_HEADING, 0), 0u);
        EXPECT_NE(report.find(msg::GRID_HEADING), std::string::npos);
    });
}

// Nothing under the report's name can hold the run: it is opened without
// blocking and written only when it is a regular file. The failure is said
// once per process: the later runs fail the same way without a word.
TEST(Season, UnwritableReportDoesNotStopTheRun) {
    Season normal;
    normal.run();
    alarm(10); // a run that blocks ends the test program
    // Opening a folder for writing fails with EISDIR, and a non-blocking write-only open of a FIFO
    // without a reader fails with ENXIO. With the test's own descriptor open as a reader the open
    // succeeds, so the check for a regular file has to refuse it.
    const struct {
        const char* what;
        int (*make)(); // the file descriptor the test keeps open, or -1
        std::string reason;
    } cases[] = {
        {"folder", [] { return mkdir("wbmodel.out", 0755); }, std::strerror(EISDIR)},
        {"fifo_without_reader", [] { return mkfifo("wbmodel.out", 0600); }, std::strerror(ENXIO)},
        {"fifo_with_reader",
         [] { return mkfifo("wbmodel.out", 0600) == 0 ? open("wbmodel.out", O_RDWR) : -1; },
         msg::REPORT_NOT_REGULAR},
    };
    // Shared by the cases: only the first failure is expected on stderr. This also needs no
    // earlier test in the same process to have failed to write its report.
    bool first = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        in_folder(c.what, [&] {
            const int held = c.make();
            Season season;
            testing::internal::CaptureStderr();
            season.run();
            std::string said = testing::internal::GetCapturedStderr();
            char expected[512];
            std::snprintf(expected, sizeof expected, msg::REPORT_FAILED, c.reason.c_str());
            EXPECT_EQ(said, first ? std::string(expected) + "\n" : "");
            first = false;
            EXPECT_EQ(season.SWFRAC, normal.SWFRAC);
            // mkdir and mkfifo return 0 on success, which is no descriptor; only the case that
            // called open() has something to close.
            if (held > 0) close(held);
        });
    }
    // Cancels the timer, which would otherwise end the program during a later test.
    alarm(0);
}

// --- inputs the model refuses ---

TEST(Refused, InputsTheModelIsNotDefinedFor) {
    struct Case {
        const char* what;
        void (*spoil)(Season&);
        std::string reason;
    };
    // The expected texts are built from the model's own formats. For equal bottoms that is layer 3
    // with 15.0, the bottom it shares with layer 2. Case copies each into a string.
    char text[8][200];
    std::snprintf(text[0], 200, msg::BAD_NLAYR, 21);
    std::snprintf(text[1], 200, msg::BAD_SLB, 3, 15.0);
    std::snprintf(text[2], 200, msg::BAD_SLB, 1, 0.0);
    std::snprintf(text[3], 200, msg::BAD_PLDAY, -1);
    std::snprintf(text[4], 200, msg::BAD_SOIL_VALUE, 2);
    std::snprintf(text[5], 200, msg::BAD_IRDEP, 0.0);
    std::snprintf(text[6], 200, msg::BAD_PHYL, 0.0);
    std::snprintf(text[7], 200, "%s", msg::NO_AVAILABLE_WATER);
    const Case cases[] = {
        {"21 layers", [](Season& s) { s.NLAYR = 21; }, text[0]},
        {"equal bottoms", [](Season& s) { s.SLB[3] = 15.0f; }, text[1]},
        {"bottom at the surface", [](Season& s) { s.SLB[1] = 0.0f; }, text[2]},
        {"planting before day 0", [](Season& s) { s.PLDAY = -1; }, text[3]},
        {"DUL not a number", [](Season& s) { s.SDUL[2] = NAN; }, text[4]},
        {"management depth 0", [](Season& s) { s.IRDEP = 0.0f; }, text[5]},
        {"phyllochron 0", [](Season& s) { s.PHYL = 0.0f; }, text[6]},
        {"no available water",
         [](Season& s) {
             // Makes DUL - LL zero in every layer, so no choice of management depth leaves water
             // to divide by.
             for (std::size_t L = 1; L < s.SLLL.size(); ++L) s.SLLL[L] = s.SDUL[L];
         },
         text[7]},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The report is appended to, so comparing the whole file needs a folder that starts
        // without one for each case.
        in_folder("refused", [&c] {
            Season season;
            c.spoil(season);
            // A marker that shows any write to slot 0. It also proves that the first bottom is
            // measured against the surface: 0.0 for layer 1 would pass as deeper than -1, yet it
            // must be refused.
            season.SLB[0] = -1.0f;
            season.run();
            for (int d = 0; d <= 365; ++d) ASSERT_EQ(season.SWFRAC[d], 0.0f) << d;
            EXPECT_EQ(season.SWFRAC[366], 7.0f);
            EXPECT_EQ(season.RTDEP, 5.0f);
            EXPECT_EQ(season.SLB[0], -1.0f); // nothing but the result is written
            EXPECT_EQ(file_text("wbmodel.out"),
                      std::string(msg::LAYER_HEADING) + "\r\n" + c.reason + "\r\n");
        });
    }
}

TEST(Refused, NonFiniteBottom) {
    in_folder("nan", [] {
        Season season;
        // NaN compares false with everything, so a plain "not deeper than the layer above" test
        // would let it through.
        season.SLB[5] = NAN;
        season.run();
        EXPECT_NE(file_text("wbmodel.out").find("SLB(5) = nan"), std::string::npos);
        for (int d = 0; d <= 365; ++d) ASSERT_EQ(season.SWFRAC[d], 0.0f) << d;
    });
}

TEST(Refused, NoSoilAtAllReadsNoSoilArray) {
    // A season without a soil holds NLAYR -99 and no per-layer arrays.
    in_folder("nosoil", [] {
        Season season;
        // Passed as SSAT, with a single slot; the other per-layer arguments are null. The layer
        // count must therefore be refused before any layer is read.
        float none[1] = {0.0f};
        int32_t NLAYR = -99;
        float* null = nullptr;
        WBMODEL(&season.ELEV, &season.B, &season.BSTMP, &season.COK, null, null,
                season.SWFRAC.data(), null, null, null, null, &season.IRDEP, &season.NAO, &NLAYR,
                &season.PHYL, &season.PLD, &season.PLDAY, &season.PNDMX, season.WINP.data(),
                &season.RDF1, &season.RDF2, &season.RLC, &season.RPF1, &season.RPF2, &season.RTDEP,
                &season.RUE, null, none, season.SRAD.data(), season.TMAX.data(),
                season.TMIN.data());
        // The daily array is real, so even without a soil the refusal has to clear days 0 to 365.
        for (int d = 0; d <= 365; ++d) ASSERT_EQ(season.SWFRAC[d], 0.0f) << d;
        char reason[200];
        std::snprintf(reason, sizeof reason, msg::BAD_NLAYR, -99);
        EXPECT_EQ(file_text("wbmodel.out"),
                  std::string(msg::LAYER_HEADING) + "\r\n" + reason + "\r\n");
    });
}
