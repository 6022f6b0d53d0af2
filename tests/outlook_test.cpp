// The irrigation outlook on small seasons built in memory and run through the
// real model: every status, the refill amount against a hand computation, the
// nine prediction settings against runs of their own, the season so far; the
// days ahead: the season plan and planned irrigations against hand runs of the
// same steps on the engine, and the forecast (its days, reading, settings).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "io/common.h"
#include "model/engine.h"
#include "outlook/basis.h"
#include "outlook/messages.h"
#include "outlook/outlook.h"
#include "outlook/physical.h"
#include "run/days_ahead.h"
#include "run/model_inputs.h"
#include "run/run_model.h"
#include "run/soil_water.h"
#include "season/calendar.h"
#include "season/field.h"
#include "season/forecast.h"
#include "season/record.h"
#include "season/soilfile.h"
#include "season/units.h"

namespace {

// Two soil layers, 0-20 cm (DUL 0.30, LL 0.10) and 20-50 cm (DUL 0.35, LL
// 0.20). The model's grid is 2, 5, 8, 11, 10.5 and 13.5 cm thick (the last
// 7 cm merged with the layer above). A 20 cm management depth takes the first
// four layers, 0-26 cm, the fourth passing 20 cm and counting whole:
// 15 cm x 0.20 + 5 cm x 0.20 + 6 cm x 0.15 = 4.9 cm of available water.
constexpr double AVAILABLE_CM = 4.9;

// A hot, dry site with a crop planted on day `planting` of two-digit year
// `year`; the soil starts at the fraction `start` of its available water.
struct TestSeason {
    // Value-initialised, so a field the constructor below doesn't set starts at zero or null. The
    // record owns the daily block, the soil layers and any field data hung on it; the destructor
    // gives them back.
    SeasonRecord record{};

    // Builds the season straight in the committed arrays, in the units the user enters:
    // temperatures in deg F, depths in cm. With no day observed, a run lives entirely on the
    // normals set here, which are the same for each day, so soil water changes only through the
    // crop, the soil and what a test adds.
    TestSeason(int year, int planting, float start) {
        record.daily = static_cast<DailyBlock*>(alloc_or_exit(sizeof(DailyBlock)));
        reset_daily_block(record.daily);
        DailyBlock* d = record.daily;
        d->LATITUDE = 38.0f;
        d->ELEV = 200.0f;
        // Slots are indexed by day number, so slot 0 is skipped and the last slot is DAY_SLOTS -
        // 1. The flat normals of 62 and 92 F and a clear-sky radiation of 27 are the figures
        // test_day repeats when it rebuilds a day by hand; change them in both places.
        for (int day = 1; day < DAY_SLOTS; ++day) {
            d->NTMIN[day] = 62.0f;
            d->NTMAX[day] = 92.0f;
            d->CLRAD[day] = 27.0f;
        }
        record.PYEAR = static_cast<int16_t>(year);
        // Dates are two-digit year times 1000 plus day number: year 26, day 130 gives 26130, which
        // is 10 May 2026. Two dates of one year can therefore be compared and shifted by a day as
        // plain integers.
        record.PDATE = make_yyddd(year, planting);
        record.IRDEP = 20.0f;
        record.TRGGR = 0.5f;
        record.PLD = 4.3f, record.PLDEP = 5.04f, record.BSTMP = 8.0f, record.PHYL = 40.6f;
        record.NAO = 4.0f, record.COK = 0.09f, record.B = 6.8f, record.RUE = 3.0f;
        record.RPF1 = 0.2f, record.RPF2 = 0.1f, record.RLC = 0.35f, record.RDF1 = 0.1f;
        record.RDF2 = 0.2f, record.PNDMX = 1.0f;
        // The default soil has no layers, which the "no layers" case further down relies on, so
        // the two layers must be allocated after it and filled after that.
        set_default_soil(&record.soil);
        allocate_soil_layers(&record.soil, 2);
        SoilProfile& s = record.soil;
        // Slot 0 of each list is a filler, because soil layers are numbered from 1. Bottoms are
        // depths from the surface in cm, not thicknesses: the second layer is 30 cm thick.
        const float bottom[] = {0, 20, 50}, dul[] = {0, 0.30f, 0.35f}, ll[] = {0, 0.10f, 0.20f};
        for (int L = 1; L <= 2; ++L) {
            s.SLB[L] = bottom[L];
            s.SDUL[L] = dul[L];
            s.SLLL[L] = ll[L];
            s.SSAT[L] = 0.45f;
            s.RWUCN[L] = 0.25f;
            s.SSKS[L] = 30.0f;
            s.SWCX[L] = 7.5f;
            s.SBDM[L] = 1.4f;
            // Places the starting water between the two limits. With start 0.75 the first layer
            // gets 0.10 + 0.20 x 0.75 = 0.25 and the second 0.20 + 0.15 x 0.75 = 0.3125; start 0
            // sits on the lower limit and start 1 on the drained upper limit.
            s.InitSW[L] = ll[L] + (dul[L] - ll[L]) * start;
        }
    }
    // Gives back what the record holds piece by piece. The daily block goes last, as its own
    // allocation made by the constructor.
    ~TestSeason() {
        set_default_soil(&record.soil);
        release_field(&record);
        release(record.daily);
    }
    // The record holds raw owning pointers, so a copied season would release the same blocks a
    // second time in its destructor.
    TestSeason(const TestSeason&) = delete;
    TestSeason& operator=(const TestSeason&) = delete;

    // A committed day with data.
    void observe(int day, float rain, float irr) {
        // Writes the committed values, not the working ones. A direct run or a check of the season
        // sees them after copy_committed_to_working, which is why the helpers below call that
        // first.
        DailyBlock* d = record.daily;
        d->TMIN[day] = 62.0f;
        d->TMAX[day] = 92.0f;
        d->RAIN[day] = rain;
        d->IRR[day] = irr;
        d->COVER[day] = COVER_SUNNY;
        // With no measured radiation the day's radiation comes from the cover: sunny takes 0.9 of
        // the clear sky, so 27 x 0.9 = 24.3, the figure test_day uses for an observed day.
        d->SOLRD[day] = MISSING;
    }

    // The model's own fractions under one setting, run directly.
    struct Run {
        // One fraction of available water per day number, owned by this object. It is not clamped:
        // it can fall below 0 when soil evaporation dries the top layers past their lower limit.
        float* f;
        // The comma operator fixes the order inside the initialiser: the committed days are copied
        // to the working days first, and only then does the model run on them. Without the copy
        // the run would miss days a test has just observed. The run carries the season's soil
        // readings too, if it has any.
        explicit Run(TestSeason& s, PredictionSetting p)
            : f((copy_committed_to_working(s.record.daily),
                 run_model(&s.record, p.cover, p.temp_offset, nullptr, nullptr))) {}
        ~Run() { release(f); }
        Run(const Run&) = delete;
        Run& operator=(const Run&) = delete;
    };

    // The outlook under the mostly cloudy, mild setting, without handing back the daily fractions.
    // Tests that need the fractions call season_outlook themselves and release the array they get.
    Outlook outlook(int32_t today, bool scenarios = true) {
        return season_outlook(&record, today, MILD_CLOUDY, scenarios, nullptr);
    }
    // The same setting as PREDICTION_SETTINGS[4], so results made with it can be set beside the
    // fifth of the nine scenario runs.
    static constexpr PredictionSetting MILD_CLOUDY{COVER_MOSTLY_CLOUDY, 0.0f};
};

// The first day from `from` on (up to 365) whose shown soil water is below the
// trigger, counted straight from the model's fractions; 0 when none.
int first_dry_day(const float* f, int from, float trigger) {
    // Stops at 365 because the model gives no soil water for day 366; a start beyond 365 skips the
    // loop and returns 0. Calling this with a day and comparing the result with that same day is
    // how the tests ask whether that one day is dry.
    for (int day = from; day <= 365; ++day) {
        // Clamped to 0 to 1 as the water is shown, while refill amounts use the raw fraction. The
        // comparison is strict: a day exactly at the trigger isn't dry, so with trigger 0.5 a
        // fraction of 0.50 passes and 0.49 is due.
        const float shown = std::fmin(std::fmax(f[day], 0.0f), 1.0f);
        if (shown < trigger) return day;
    }
    // Day numbers start at 1, so 0 can't be mistaken for a day.
    return 0;
}

TEST(Outlook, RefillIsTheMissingShareOfTheHandComputedAvailableWater) {
    TestSeason s(26, 130, 1.0f);
    // Today is the planting day of a soil filled to its drained upper limit, so the due day lies
    // ahead and the refill is for a future, predicted day.
    const Outlook o = s.outlook(make_yyddd(26, 130));
    ASSERT_EQ(o.status, OutlookStatus::DUE);
    EXPECT_EQ(o.management.layers, 4);
    EXPECT_FLOAT_EQ(o.management.layers_cm, 26.0f);
    EXPECT_NEAR(o.management.available_cm, AVAILABLE_CM, 1e-5);

    TestSeason::Run run(s, TestSeason::MILD_CLOUDY);
    const int due = first_dry_day(run.f, 130, 0.5f);
    // Guards the checks that follow: if the soil were dry at planting the status would be overdue
    // and the refill would be for today instead of the first dry day.
    ASSERT_GT(due, 130);
    EXPECT_EQ(o.refill_day, make_yyddd(26, due));
    EXPECT_EQ(o.days_until, due - 130);
    EXPECT_EQ(o.refill_fraction, run.f[due]);
    // The refill brings the managed layers back to the drained upper limit, not just to the
    // trigger. At a fraction of 0.48 it would be 0.52 x 4.9 = 2.548 cm.
    EXPECT_NEAR(o.refill_cm, (1.0 - run.f[due]) * AVAILABLE_CM, 1e-5);
    // The program's inch is 2.52 cm, not the usual 2.54. Amounts in this suite are converted with
    // that figure, so 4.9 cm reads as 1.94 in; using 2.54 in one place would break the agreement
    // between texts and amounts.
    EXPECT_NEAR(cm_to_in(o.refill_cm), o.refill_cm / 2.52, 1e-12);
    EXPECT_NEAR(cm_to_mm(o.refill_cm), o.refill_cm * 10.0, 1e-12);
    // Day 140 is an arbitrary day, not the due day: the deficit must follow from the fraction
    // passed in and the outlook's available water, whatever the refill day is.
    EXPECT_NEAR(deficit_cm(o, run.f[140]), (1.0 - run.f[140]) * AVAILABLE_CM, 1e-5);

    const std::string sentence = outlook_sentence(o);
    char expected[128];
    std::snprintf(expected, sizeof expected,
                  "irrigation due on %s (predicted), in %d days: about %.1f in",
                  iso_date(o.refill_day).c_str(), o.days_until, o.refill_cm / 2.52);
    // rfind with position 0 looks only at the start of the text, so this tests the opening words
    // and leaves the rest of the sentence to the check below.
    EXPECT_EQ(sentence.rfind(expected, 0), 0u) << sentence;
    // 20 cm / 2.52 is 7.9 in, the depth asked for; 26 cm / 2.52 is 10.3 in, the whole layers
    // counted. No day has been observed, so the sentence also has to say that it rests on the
    // normals without rain.
    EXPECT_NE(sentence.find("refills the 7.9 in management depth, counted to 10.3 in (26 cm) in "
                            "whole model layers; no weather entered yet, so this rests on "
                            "predicted days, which take the site's normals and no rain; "),
              std::string::npos)
        << sentence;
}

TEST(Outlook, EveryStatus) {
    struct Case {
        const char* what;
        int year, planting;
        float start; // share of the available water at planting
        int32_t today;
        OutlookStatus status;
    };
    // Each row places today at one edge of the season: the year before, before planting, in
    // season, day 366 and the year after. A start of 0 makes the soil dry from planting and a
    // start of 1 makes it due later or, when planted in late December, not at all.
    const Case cases[] = {
        {"before planting, same year", 26, 130, 1.0f, 26100, OutlookStatus::NOT_PLANTED},
        {"before planting, year before", 26, 130, 1.0f, 25300, OutlookStatus::NOT_PLANTED},
        {"wet, due later", 26, 130, 1.0f, 26130, OutlookStatus::DUE},
        {"dry from planting", 26, 130, 0.0f, 26150, OutlookStatus::OVERDUE},
        {"trigger never reached", 26, 360, 1.0f, 26360, OutlookStatus::NOT_DUE},
        {"after the season's year", 24, 100, 1.0f, 25010, OutlookStatus::SEASON_OVER},
        {"day 366 of a wet season is never due", 24, 360, 1.0f, 24366, OutlookStatus::NOT_DUE},
        {"day 366 after a dry day 365 is overdue", 24, 100, 0.0f, 24366, OutlookStatus::OVERDUE},
        {"planted on day 366, without soil water", 24, 366, 0.0f, 24366, OutlookStatus::CANNOT_RUN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestSeason s(c.year, c.planting, c.start);
        const Outlook o = s.outlook(c.today);
        EXPECT_EQ(o.status, c.status);
        // Made after the outlook, from its own copy of the working days, so the expected dates
        // come from a plain model run and not from anything the outlook left behind.
        TestSeason::Run run(s, TestSeason::MILD_CLOUDY);
        const int today_doy = day_of_year(c.today);
        switch (c.status) {
        case OutlookStatus::NOT_PLANTED: {
            const int due = first_dry_day(run.f, c.planting, 0.5f);
            ASSERT_GT(due, 0);
            EXPECT_EQ(o.refill_day, make_yyddd(c.year, due));
            // When today is in the year before, the days left in that year are added. Day 300 of
            // 2025 leaves 65 days, and then the due day's number follows. The 365 holds because
            // 2025 is not a leap year.
            const int days = c.today / 1000 == c.year ? due - today_doy : 365 - today_doy + due;
            EXPECT_EQ(o.days_until, days);
            EXPECT_EQ(o.observed_days, 0);
            EXPECT_FALSE(o.has_today_water);
            EXPECT_EQ(outlook_sentence(o).rfind("not planted yet (planting on 2026-05-10); "
                                                "irrigation first due on ",
                                                0),
                      0u)
                << outlook_sentence(o);
            break;
        }
        case OutlookStatus::DUE:
            // The search starts today, not at planting: DUE means that today itself is still at or
            // above the trigger.
            EXPECT_EQ(o.refill_day, make_yyddd(c.year, first_dry_day(run.f, today_doy, 0.5f)));
            break;
        case OutlookStatus::OVERDUE:
            EXPECT_EQ(o.refill_day, c.today); // the refill is for today
            EXPECT_EQ(o.days_until, 0);
            // No rain or irrigation is entered in these cases, so nothing lifts the soil again and
            // the first dry day after planting also begins the stretch that reaches today. The
            // next test covers a season where the two differ.
            EXPECT_EQ(o.since, make_yyddd(c.year, first_dry_day(run.f, c.planting, 0.5f)));
            EXPECT_GT(o.refill_cm, 0.0);
            break;
        case OutlookStatus::NOT_DUE:
            EXPECT_EQ(o.refill_day, 0);
            // For the case on day 366 this search starts past its last day and finds nothing. The
            // outlook judges that day by day 365 instead, which is what separates this row from
            // the overdue one on the same date.
            EXPECT_EQ(first_dry_day(run.f, today_doy, 0.5f), 0);
            EXPECT_EQ(outlook_sentence(o).rfind(outlook_msg::NOT_DUE, 0), 0u);
            break;
        case OutlookStatus::SEASON_OVER:
            EXPECT_EQ(o.refill_day, 0);
            EXPECT_FALSE(o.scenarios);
            EXPECT_EQ(outlook_sentence(o),
                      "season over: the 2024 season ended on 31 December; no weather entered");
            break;
        case OutlookStatus::CANNOT_RUN:
            // The model runs to day 365, so a crop planted on day 366 has no simulated day. The
            // outlook must give that as its reason and not show an empty season as a wet one.
            EXPECT_EQ(o.reason, outlook_msg::PLANTED_ON_DAY_366);
            break;
        }
    }
}

TEST(Outlook, OverdueSinceTheStretchThatReachesToday) {
    // Dry from planting, refilled by an irrigation on day 150, dry again later.
    TestSeason s(26, 130, 0.0f);
    // All days are entered, 130 to 200, so nothing here depends on the prediction setting. The
    // single 3 in irrigation splits the dry days into two stretches, and only the second may be
    // reported.
    for (int day = 130; day <= 200; ++day) s.observe(day, 0.0f, day == 150 ? 3.0f : 0.0f);
    TestSeason::Run run(s, TestSeason::MILD_CLOUDY);
    const int wet = 150;
    // Without this the test could pass for another reason: if the irrigation no longer reached the
    // trigger there would be one long dry stretch and no restart to find.
    ASSERT_GE(run.f[wet], 0.5f) << "the irrigation no longer lifts the soil above the trigger";
    const int again = first_dry_day(run.f, wet, 0.5f);
    ASSERT_GT(again, wet);
    ASSERT_LE(again, 200);

    const Outlook o = s.outlook(make_yyddd(26, 200));
    EXPECT_EQ(o.status, OutlookStatus::OVERDUE);
    EXPECT_EQ(o.since, make_yyddd(26, again));
    // Both ends count: 200 - 130 + 1 = 71 days.
    EXPECT_EQ(o.observed_days, 71);
    EXPECT_NEAR(o.irrigation_in, 3.0, 1e-6);
    EXPECT_NEAR(o.rain_in, 0.0, 1e-6);
    int below = 0;
    // Adds 1 for each day that is itself dry, over both stretches. The count of days below the
    // trigger therefore goes back to planting, while the date in `since` belongs to the last
    // stretch alone.
    for (int day = 130; day <= 200; ++day) below += first_dry_day(run.f, day, 0.5f) == day;
    EXPECT_EQ(o.days_below, below);
    EXPECT_NEAR(o.refill_cm, (1.0 - run.f[200]) * AVAILABLE_CM, 1e-5);
    EXPECT_TRUE(o.all_agree); // the days that decide it are all observed
    EXPECT_EQ(scenario_text(o),
              std::string(outlook_msg::SETTINGS_VARY) + outlook_msg::AGREE_OBSERVED);
}

TEST(Outlook, TheNineSettingsEachGiveTheirOwnRunsDueDay) {
    TestSeason s(26, 130, 1.0f);
    const Outlook o = s.outlook(make_yyddd(26, 130));
    ASSERT_TRUE(o.scenarios);
    // Indices into the nine settings, not dates. The strict comparisons below keep the first
    // setting when several share a due day.
    int earliest = 0, latest = 0;
    for (int k = 0; k < SETTING_COUNT; ++k) {
        SCOPED_TRACE(setting_name(PREDICTION_SETTINGS[k]));
        // A complete run for each setting, started from freshly copied working days, so the
        // expected due day owes nothing to the run the outlook shares among its settings.
        TestSeason::Run run(s, PREDICTION_SETTINGS[k]);
        const int due = first_dry_day(run.f, 130, 0.5f);
        ASSERT_GT(due, 0);
        EXPECT_EQ(o.scenario_due[k], make_yyddd(26, due));
        if (o.scenario_due[k] < o.scenario_due[earliest]) earliest = k;
        if (o.scenario_due[k] > o.scenario_due[latest]) latest = k;
    }
    EXPECT_FALSE(o.all_agree);
    // Compares the due dates and not the indices, so this check holds even where settings tie.
    // Which of the tied settings is named is checked in the test on many seasons.
    EXPECT_EQ(o.scenario_due[o.earliest], o.scenario_due[earliest]);
    EXPECT_EQ(o.scenario_due[o.latest], o.scenario_due[latest]);
    EXPECT_LT(o.scenario_due[o.earliest], o.scenario_due[o.latest]);
    // Sun and heat dry the soil first, cloud and cold last.
    EXPECT_EQ(setting_name(PREDICTION_SETTINGS[o.earliest]), "sunny, hot");
    EXPECT_EQ(setting_name(PREDICTION_SETTINGS[o.latest]), "cloudy, cold");
    EXPECT_EQ(scenario_text(o), "the nine prediction settings, which vary cloud cover and "
                                "temperature but never add rain, give due days from " +
                                    iso_date(o.scenario_due[0]) + " (sunny, hot) to " +
                                    iso_date(o.scenario_due[8]) + " (cloudy, cold)");

    // Leaving the scenarios out may change only what is said about them: the refill day stays the
    // same and the scenario text is empty.
    const Outlook alone = s.outlook(make_yyddd(26, 130), false);
    EXPECT_FALSE(alone.scenarios);
    EXPECT_EQ(alone.refill_day, o.refill_day);
    EXPECT_EQ(scenario_text(alone), "");
}

// The due day of one setting's whole run as the outlook defines it, worked
// out here from the run's fractions: today when today's soil water (day 366
// has day 365's) is below the trigger, else the first day below it from today
// (or from planting, before it); none once the season is over.
int due_from_whole_run(const float* f, int year, int planting, int32_t today, float trigger) {
    // Two-digit years are expanded before they are compared, so the question of whether the season
    // is over is settled on calendar years.
    const int today_doy = day_of_year(today);
    const int today_year = full_year(year_of(today)), season_year = full_year(year);
    if (today_year > season_year) return 0;
    const bool planted = today_year == season_year && today_doy >= planting;
    // Before planting, today plays no part: the first dry day is sought from the planting day,
    // whether today is earlier in the same year or in the year before.
    if (!planted) return first_dry_day(f, planting, trigger);
    // Day 366 borrows the water of day 365. On day 366 with f[365] = 0.40 and a trigger of 0.50,
    // now is 365, that day is dry, and the function returns 366, today's own number.
    const int now = std::min(today_doy, 365);
    if (now >= planting && first_dry_day(f, now, trigger) == now) return today_doy;
    // Reached when today is not dry. Past day 365 no simulated day is left to become dry, so the
    // answer is none; otherwise the search goes on from today.
    return today_doy > 365 ? 0 : first_dry_day(f, today_doy, trigger);
}

// The nine settings run once up to the first day without data and go on from
// copies, each only to its due day: on seasons of every kind (leap years,
// planting early and late (to day 365), observed stretches with gaps, rain and irrigation,
// dry and wet starts, triggers from 0.3 to 0.7) at dates before, in and after
// the season, every due day, the chosen run's fractions and its refill are
// what nine whole runs give, and the earliest and latest setting are the
// first of those tied (none by 31 December counting as the latest).
TEST(Outlook, TheNineSettingsFromOneRunAreNineWholeRuns) {
    // These count how often the generated seasons reach the rare cases: settings that are due
    // mixed with settings that never are, shared earliest days, and a refill on day 366. The
    // checks at the end fail if a change to the generator stops producing them.
    int mixed_none = 0, tied = 0, overdue_on_366 = 0, compared = 0;
    // The seasons are computed from g, so a failure repeats exactly and the trace's season number
    // is enough to rebuild it. The different remainders keep year, start, trigger, site and gaps
    // from moving in step.
    for (int g = 0; g < 240; ++g) {
        const int year = g % 3 == 0 ? 24 : 26;
        // Seasons whose g is a multiple of 17 are planted on day 365 or 364, the last days the
        // model can simulate; the others fall on days 1 to 340. For example g = 1 gives day 54, g
        // = 17 gives 364 and g = 34 gives 365.
        const int planting = g % 17 == 0 ? 365 - g % 2 : 1 + (g * 53) % 340;
        if (planting > days_in_year(year)) continue;
        TestSeason s(year, planting, float(g % 6) / 5.0f);
        // A planting the outlook refuses (day 366) has no runs to compare.
        if (!check_physical(&s.record).ok) continue;
        s.record.TRGGR = 0.3f + float(g % 5) * 0.1f;
        if (g % 2 == 1) { // a cooler, duller site, where cold and cloud may keep the soil wet
            for (int day = 1; day < DAY_SLOTS; ++day) {
                s.record.daily->NTMIN[day] = 38.0f + float(g % 7);
                s.record.daily->NTMAX[day] = 58.0f + float(g % 11);
                s.record.daily->CLRAD[day] = 9.0f + float(g % 5);
            }
        }
        // Between 0 and 89 days of weather. With g = 1 it is 29 days from day 54, and the rule
        // below leaves out day 54 + 14 = 68, so predicted days can lie before observed ones and
        // the shared run can't simply start after the last observed day.
        const int observed = (g * 29) % 90;
        for (int day = planting; day < planting + observed && day <= days_in_year(year); ++day) {
            if (g % 4 == 1 && day == planting + observed / 2) continue; // a gap among the data
            // Rain of 0.8 in falls every sixth day and 1.5 in is irrigated every nineteenth, both
            // shifted by g so that the water lands on different days after planting from one
            // season to the next.
            s.observe(day, (day + g) % 6 == 0 ? 0.8f : 0.0f, (day + g) % 19 == 0 ? 1.5f : 0.0f);
        }
        // The reference: nine separate runs over the whole year, kept until all the dates of today
        // have been compared, since the fractions don't depend on today. They are released at the
        // end of each season.
        float* whole[SETTING_COUNT];
        for (int k = 0; k < SETTING_COUNT; ++k) {
            copy_committed_to_working(s.record.daily);
            whole[k] = run_model(&s.record, PREDICTION_SETTINGS[k].cover,
                                 PREDICTION_SETTINGS[k].temp_offset, nullptr, nullptr);
            ASSERT_NE(whole[k], nullptr);
        }
        // Fixes the index that the chosen run and its refill are compared at below. It must name
        // the same setting that is passed to season_outlook.
        const int chosen = 4; // mostly cloudy, mild
        // Seven dates: the year before, just before planting, planting, about the end of the data,
        // day 365, the last day of the year and the year after. In a leap year the sixth is day
        // 366; in other years it repeats day 365.
        const int32_t todays[] = {
            make_yyddd(year - 1, 300),  make_yyddd(year, std::max(1, planting - 3)),
            make_yyddd(year, planting), make_yyddd(year, std::min(planting + observed, 365)),
            make_yyddd(year, 365),      make_yyddd(year, days_in_year(year)),
            make_yyddd(year + 1, 10)};
        for (const int32_t today : todays) {
            SCOPED_TRACE(testing::Message() << "season " << g << " today " << today);
            float* fractions = nullptr;
            const Outlook o =
                season_outlook(&s.record, today, PREDICTION_SETTINGS[chosen], true, &fractions);
            ASSERT_NE(fractions, nullptr);
            // Exact equality, slot by slot: going on from a copied state must repeat the same
            // float operations as a whole run. A tolerance here would hide a state that was copied
            // incompletely.
            for (int d = 0; d < DAY_SLOTS; ++d) ASSERT_EQ(fractions[d], whole[chosen][d]) << d;
            release(fractions);
            int32_t due[SETTING_COUNT];
            for (int k = 0; k < SETTING_COUNT; ++k) {
                const int doy = due_from_whole_run(whole[k], year, planting, today, s.record.TRGGR);
                // Keeps 0 as none. Turning it into a date would give day 0 of the year, which
                // would sort before all real due days.
                due[k] = doy ? make_yyddd(year, doy) : 0;
            }
            EXPECT_EQ(o.refill_day, due[chosen]);
            if (o.refill_day) {
                // A refill on day 366 has no fraction of its own, so it is compared with day
                // 365's. Without the minimum this would read the unsimulated slot.
                EXPECT_EQ(o.refill_fraction,
                          whole[chosen][std::min(day_of_year(o.refill_day), 365)]);
                overdue_on_366 += day_of_year(o.refill_day) == 366;
            }
            // Only the date in the following year gets here. With the season over there are no
            // scenarios to compare, so the rest of the loop body is skipped and that date isn't
            // counted.
            if (year_of(today) > year) {
                EXPECT_FALSE(o.scenarios);
                continue;
            }
            ASSERT_TRUE(o.scenarios);
            int earliest = 0, latest = 0, none = 0;
            // Never due has to rank after each real date, though it is stored as 0. It is mapped
            // to 2 to the power 30, far above the largest possible date of 99366.
            const auto order = [](int32_t d) { return d ? long(d) : 1L << 30; };
            for (int k = 0; k < SETTING_COUNT; ++k) {
                EXPECT_EQ(o.scenario_due[k], due[k]) << setting_name(PREDICTION_SETTINGS[k]);
                if (order(due[k]) < order(due[earliest])) earliest = k;
                if (order(due[k]) > order(due[latest])) latest = k;
                none += due[k] == 0;
            }
            EXPECT_EQ(o.earliest, earliest);
            EXPECT_EQ(o.latest, latest);
            // When none of the nine is due, both ends are 0 and this expects agreement: the
            // settings also agree if they all say never.
            EXPECT_EQ(o.all_agree, due[earliest] == due[latest]);
            mixed_none += none > 0 && none < SETTING_COUNT;
            // Counts a season only when the earliest day is shared but not by all nine, the case
            // where the choice of the first tied setting shows. If all nine agree, the tie says
            // nothing about that choice.
            tied += std::count(due, due + SETTING_COUNT, due[earliest]) > 1 &&
                    due[earliest] != due[latest];
            ++compared;
        }
        for (float* f : whole) release(f);
    }
    // The set reaches the cases that matter.
    EXPECT_GT(compared, 1000);
    EXPECT_GT(mixed_none, 3);
    EXPECT_GT(tied, 10);
    EXPECT_GT(overdue_on_366, 3);
}

// Runs from one shared run fail as whole runs fail: a crop value that is
// not a number gives no soil water from planting on, under every setting.
TEST(Outlook, SharedRunsFailAsRunModelFails) {
    TestSeason s(26, 130, 1.0f);
    // NAN passes through the model's arithmetic and comparisons unnoticed until a result is
    // examined, so it tests the failure found during a run, not one refused beforehand.
    s.record.RLC = NAN;
    copy_committed_to_working(s.record.daily);
    std::string why;
    EXPECT_EQ(run_model(&s.record, PREDICTION_SETTINGS[0].cover, PREDICTION_SETTINGS[0].temp_offset,
                        nullptr, nullptr, &why),
              nullptr);
    // Makes the comparison below mean something: two empty reasons would be equal too.
    ASSERT_FALSE(why.empty());
    int first_below[SETTING_COUNT];
    // Takes the planting day as a day number and the trigger as a fraction, and writes one result
    // per setting into first_below, which must therefore hold SETTING_COUNT entries.
    const SettingRuns runs =
        run_settings(&s.record, PREDICTION_SETTINGS, SETTING_COUNT, 130, 0.5f, first_below);
    EXPECT_EQ(runs.failure, why);
    // The fractions are released after a failed run as well as a good one, so the caller has one
    // way of cleaning up.
    release(runs.fractions);

    s.record.RLC = 0.35f; // and a season that runs does not fail
    const SettingRuns fine =
        run_settings(&s.record, PREDICTION_SETTINGS, SETTING_COUNT, 130, 0.5f, first_below);
    EXPECT_EQ(fine.failure, "");
    release(fine.fractions);
}

TEST(Outlook, SeasonsTheModelCannotRunSayWhy) {
    struct Case {
        const char* what;
        // A plain function pointer: the lambdas in the table capture nothing and change the record
        // they are given. Each case starts from a new valid season, so one fault can't hide
        // another.
        void (*spoil)(SeasonRecord&);
        std::string reason;
    };
    const Case cases[] = {
        {"no layers", [](SeasonRecord& r) { set_default_soil(&r.soil); }, outlook_msg::NO_LAYERS},
        {"bottoms not increasing", [](SeasonRecord& r) { r.soil.SLB[2] = 20.0f; },
         "layer bottoms must increase with depth (layer 2)"},
        {"management depth 0", [](SeasonRecord& r) { r.IRDEP = 0.0f; }, outlook_msg::DEPTH},
        {"management depth negative", [](SeasonRecord& r) { r.IRDEP = -4.0f; }, outlook_msg::DEPTH},
        {"soil value not a number", [](SeasonRecord& r) { r.soil.SDUL[2] = NAN; },
         "soil layer 2 holds a value that is not a number"},
        {"no available water",
         [](SeasonRecord& r) {
             // With a lower limit equal to the upper one the first soil layer holds no available
             // water. The depth is also cut to 15 cm, because at 20 cm the fourth model layer
             // would reach into the second soil layer and bring some back.
             r.soil.SLLL[1] = r.soil.SDUL[1];
             r.IRDEP = 15.0f; // three model layers, all in the first soil layer
         },
         outlook_msg::NO_AVAILABLE_WATER},
        {"planting outside the year", [](SeasonRecord& r) { r.PDATE = make_yyddd(26, 0); },
         outlook_msg::PLANTING},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestSeason s(26, 130, 1.0f);
        c.spoil(s.record);
        // A deliberately odd non-null value that is never followed. It shows that season_outlook
        // itself sets the pointer to null when it can't run; starting from null, a forgotten
        // assignment would pass.
        float* fractions = reinterpret_cast<float*>(1);
        const Outlook o =
            season_outlook(&s.record, 26150, TestSeason::MILD_CLOUDY, true, &fractions);
        EXPECT_EQ(o.status, OutlookStatus::CANNOT_RUN);
        EXPECT_EQ(o.reason, c.reason);
        EXPECT_EQ(fractions, nullptr);
        EXPECT_EQ(outlook_sentence(o), "cannot run: " + c.reason);
        // The model's own check refuses these seasons. The values in the last test of this file
        // are the opposite case: that check accepts them and the outlook's physical check refuses
        // them.
        EXPECT_FALSE(check_season(&s.record).ok);
    }
}

// Today fixed for the runs (a reading after it is not applied) and the clock
// given back after.
struct FixedToday {
    explicit FixedToday(int32_t date) {
        int16_t year = 0, month = 0, day = 0;
        yyddd_to_date(date, &year, &month, &day);
        std::tm tm{};
        // tm_year counts from 1900, so the two-digit year is expanded first: 26 becomes 2026 and
        // is stored as 126.
        tm.tm_year = full_year(year) - 1900;
        tm.tm_mon = month;
        tm.tm_mday = day;
        fix_clock(&tm);
        // Refills the shared `today` from the clock just fixed, so it has to come after fix_clock.
        // The run compares readings with this date, and not with the real day the tests happen to
        // run on.
        get_today(&today.year, &today.month, &today.day, &today.date);
    }
    ~FixedToday() { fix_clock(nullptr); }
};

// The season run by hand on the engine, each listed day's weather from the
// working days under mostly cloudy and mild, with `percent` put into every
// layer of the management depth at the end of day `reading_day`.
std::vector<float> hand_run(const SeasonRecord& r, int reading_day, float percent) {
    // The day inputs below are read from the working days, so the committed ones are copied in
    // first, overwriting whatever an earlier outlook or run left there.
    copy_committed_to_working(r.daily);
    const SoilProfile& s = r.soil;
    // The record and the engine don't use the same name for each value: RTDEP is filled from the
    // record's PLDEP, and PLDAY takes the day number and not the full date. Designated
    // initialisers make a value put in the wrong place easier to see.
    const wbm::EngineInputs in{
        .profile = {.soil = {s.NLAYR, s.SLB, s.SDUL, s.SLLL, s.SSAT, s.RWUCN, s.SSKS, s.SWCX,
                             s.InitSW},
                    .IRDEP = r.IRDEP,
                    .PHYL = r.PHYL,
                    .PLDAY = day_of_year(r.PDATE)},
        .ELEV = r.daily->ELEV, .B = r.B, .BSTMP = r.BSTMP, .COK = r.COK, .NAO = r.NAO,
        .PLD = r.PLD, .PNDMX = r.PNDMX, .RDF1 = r.RDF1, .RDF2 = r.RDF2, .RLC = r.RLC,
        .RPF1 = r.RPF1, .RPF2 = r.RPF2, .RTDEP = r.PLDEP, .RUE = r.RUE};
    wbm::Engine engine;
    EXPECT_EQ(engine.start(in, wbm::Recording::QUIET).fault, wbm::ProfileFault::NONE);
    // Sized by day slots and indexed by day number, so the result lines up with the model's own
    // fractions. Days before planting keep the 0 they start with.
    std::vector<float> f(DAY_SLOTS, 0.0f);
    while (!engine.done()) {
        // The day has to be asked for before the step, because its weather must be worked out
        // first and the step moves the engine on.
        const int d = engine.next_day();
        const DayInputs day = compute_day_inputs(r.daily, d, COVER_MOSTLY_CLOUDY, 0.0f);
        f[d] = engine.step(wbm::DayWeather{day.SRAD, day.TMAX, day.TMIN, day.WINP});
        // A reading counts at the end of its day: the day is stepped with its weather first and
        // the layers are overwritten afterwards. Passing 0 as the reading day never matches a day
        // and gives a run without a reading.
        if (d == reading_day) {
            const wbm::ModelState& m = engine.state();
            for (int L = 1; L <= engine.managed_water().layers; ++L)
                engine.set_layer_water(L, m.LL[L] + percent / 100.0f * (m.DUL[L] - m.LL[L]));
            // Read again because the layers have just changed; the value returned by the step is
            // from before the reading. At 90 % the first layer is set to 0.10 + 0.9 x 0.20 = 0.28,
            // and the new fraction comes out near 0.90.
            f[d] = engine.fraction();
        }
    }
    return f;
}

TEST(Outlook, AReadingOf90PercentMovesTheDueDayLaterAsAHandRunOfTheEngine) {
    TestSeason s(26, 130, 0.75f);
    // Observed through today, so at the reading's day the state is the same under all nine
    // settings, and the settings part only after day 140.
    for (int day = 130; day <= 140; ++day) s.observe(day, 0.0f, 0.0f);
    const int32_t today_date = make_yyddd(26, 140);
    FixedToday fixed(today_date);
    const Outlook without = s.outlook(today_date);
    ASSERT_EQ(without.last_reading, 0);
    ASSERT_EQ(without.status, OutlookStatus::DUE);

    // Two days before today, so the outlook has to carry the reading through observed days before
    // its first predicted one. 90 is well above where a start of 0.75 has dried to, which is why
    // the due day must move later.
    put_reading(edit_field(&s.record), SoilReading{make_yyddd(26, 138), 90.0f, {}});
    float* fractions = nullptr;
    const Outlook with =
        season_outlook(&s.record, today_date, TestSeason::MILD_CLOUDY, true, &fractions);
    ASSERT_NE(fractions, nullptr);
    // Run after the outlook and on the same record, but its reading is passed in as numbers: the
    // helper never looks at the readings stored in the field.
    const std::vector<float> hand = hand_run(s.record, 138, 90.0f);
    const int due = first_dry_day(hand.data(), 140, 0.5f);
    ASSERT_GT(due, 140);
    EXPECT_EQ(with.status, OutlookStatus::DUE);
    EXPECT_EQ(with.refill_day, make_yyddd(26, due));
    EXPECT_LT(day_of_year(without.refill_day), due);
    // The reading's day shows the reading; the days after go on from the
    // engine's state as the hand run does.
    EXPECT_EQ(soil_water_percent(fractions[138]), 90);
    // A small tolerance, since the two sides may round differently when they turn 90 % into layer
    // water. The comparison without a reading at the end of this test is exact.
    EXPECT_NEAR(fractions[138], hand[138], 1e-6f);
    for (int d = 139; d <= 365; ++d) EXPECT_NEAR(fractions[d], hand[d], 2e-6f) << d;
    EXPECT_EQ(with.last_reading, make_yyddd(26, 138));
    EXPECT_EQ(with.reading_days, std::vector<int32_t>{make_yyddd(26, 138)});
    EXPECT_NE(outlook_sentence(with).find("; soil water read on 2026-05-18: 90 %"),
              std::string::npos)
        << outlook_sentence(with);
    release(fractions);

    // Every one of the nine settings runs with the reading too.
    for (int k = 0; k < SETTING_COUNT; ++k)
        EXPECT_GE(with.scenario_due[k] ? with.scenario_due[k] : 99999,
                  without.scenario_due[k] ? without.scenario_due[k] : 99999)
            << k;

    // Without readings, the engine's run is no different from the entry's.
    release_field(&s.record);
    // With the field released the season has no reading, so the entry's run and the hand run take
    // the same steps and must give the same floats.
    TestSeason::Run run(s, TestSeason::MILD_CLOUDY);
    const std::vector<float> plain = hand_run(s.record, 0, 0.0f);
    for (int d = 130; d <= 365; ++d) EXPECT_EQ(run.f[d], plain[d]) << d;
}

TEST(Outlook, ReadingsThatCannotBeUsedAreRefusedWithTheReason) {
    TestSeason s(26, 130, 1.0f);
    const int32_t today_date = make_yyddd(26, 150);
    // A reading has a date and either a percentage of the available water or a list of depths with
    // their water content; MISSING in the second place selects the list. The water contents are
    // fractions, so 0.46 appears in the message as 46.00 %.
    struct Case {
        const char* what;
        SoilReading reading;
        std::string reason; // "" = used
    } cases[] = {
        {"today", {26150, 60.0f, {}}, ""},
        {"planting day, 0 %", {26130, 0.0f, {}}, ""},
        {"150 %", {26140, 150.0f, {}}, ""},
        {"after today", {26151, 60.0f, {}},
         "The reading of 2026-05-31 is after today (2026-05-30)"},
        {"a later year", {27100, 60.0f, {}}, "The reading of 2027-04-10 is not of the season's year 2026"},
        {"before planting", {26129, 60.0f, {}},
         "The reading of 2026-05-09 is before planting (2026-05-10)"},
        {"above 150 %", {26140, 150.5f, {}},
         "The reading of 2026-05-20, 150.50 %, is outside 0-150 % of the available water"},
        {"below 0 %", {26140, -1.0f, {}},
         "The reading of 2026-05-20, -1.00 %, is outside 0-150 % of the available water"},
        {"water at saturation", {26140, MISSING, {{10, 0.45f}, {50, 0.45f}}}, ""},
        {"water above saturation", {26140, MISSING, {{10, 0.2f}, {30, 0.46f}}},
         "The reading of 2026-05-20, 46.00 % water at 30.0 cm, is outside 0 and the saturation "
         "of that soil layer (45.00 %)"},
        {"water below 0", {26140, MISSING, {{10, -0.01f}}},
         "The reading of 2026-05-20, -1.00 % water at 10.0 cm, is outside 0 and the saturation "
         "of that soil layer (45.00 %)"},
        {"below the soil", {26140, MISSING, {{10, 0.2f}, {50.5f, 0.2f}}},
         "The reading of 2026-05-20 has a depth of 50.5 cm outside the soil"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Today is passed in, so these rows need no fixed clock. 26150 is accepted and 26151
        // refused, which puts the limit at the end of today itself.
        EXPECT_EQ(reading_refusal(&s.record, c.reading, today_date), c.reason);
    }
    // Needs a leap year, the only kind with a day 366, and a today in the next year, so that the
    // reading isn't refused earlier for being after today.
    TestSeason leap(24, 300, 1.0f);
    EXPECT_EQ(reading_refusal(&leap.record, SoilReading{24366, 50.0f, {}}, 25010),
              "The reading of 2024-12-31 is on 31 December of a leap year, which the model does "
              "not simulate");

    // A run applies the others and says why it left these, in date order.
    FixedToday fixed(today_date);
    // One reading that can be used between two that can't. The run must drop the two with their
    // reasons and still apply the middle one, so a bad reading doesn't stop the season from
    // running.
    for (const int32_t date : {26129, 26150, 26151})
        put_reading(edit_field(&s.record), SoilReading{date, 60.0f, {}});
    const Outlook o = s.outlook(today_date);
    EXPECT_EQ(o.unused_readings,
              (std::vector<std::string>{"The reading of 2026-05-09 is before planting (2026-05-10)",
                                        "The reading of 2026-05-31 is after today (2026-05-30)"}));
    EXPECT_EQ(o.last_reading, 26150);
}

TEST(Outlook, TheSystemGivesGrossRunTimePassesAndTheAreaTheVolume) {
    // The first four values are the field's system and area, where MISSING means not given; the
    // rest are expected results. A 0 for hours, acre-inches or cubic metres is just a filler,
    // since those are compared only when the input was given.
    struct Case {
        float efficiency, rate, most;
        float area;
        AreaUnit unit;
        double net_in;
        double gross, hours;
        int passes;
        double each, acre_in, m3;
    } cases[] = {
        // Defaults: gross is net, one pass, no run time or volume.
        {100, MISSING, MISSING, MISSING, AreaUnit::NONE, 1.2, 1.2, 0, 1, 1.2, 0, 0},
        {80, 0.5f, MISSING, MISSING, AreaUnit::NONE, 1.2, 1.5, 3.0, 1, 1.5, 0, 0},
        {75, MISSING, 0.5f, 40, AreaUnit::ACRES, 1.5, 2.0, 0, 4, 0.5, 80.0,
         2.0 * 0.0252 * 40 * 4046.8564224},
        // A gross amount of exactly two passes is two, not three.
        {100, 0.25f, 0.6f, 10, AreaUnit::HECTARES, 1.2, 1.2, 4.8, 2, 0.6,
         1.2 * 10 * 2.4710538146716536, 1.2 * 0.0252 * 100000.0},
        {90, 1.0f, 0.4f, MISSING, AreaUnit::NONE, 1.0, 1.0 / 0.9, 1.0 / 0.9, 3, 1.0 / 2.7, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.efficiency);
        SeasonField f;
        f.efficiency = c.efficiency;
        f.rate_in_h = c.rate;
        f.pass_most_in = c.most;
        f.area = c.area;
        f.unit = c.unit;
        // Gross is net divided by the efficiency, and the number of passes is rounded up. In the
        // last row 1.0 / 0.90 = 1.11 in, and 1.11 / 0.4 = 2.8 makes 3 passes of 0.37 in each, so
        // the passes are equal and none exceeds the most allowed.
        const Application a = application_of(f, c.net_in);
        EXPECT_NEAR(a.gross_in, c.gross, 1e-6);
        // MISSING is negative, so "greater than 0" also tells a given rate from one left out. The
        // same test is used for the area below.
        EXPECT_EQ(a.has_run_time, c.rate > 0);
        if (a.has_run_time) {
            EXPECT_NEAR(a.hours, c.hours, 1e-6);
        }
        EXPECT_EQ(a.passes, c.passes);
        EXPECT_NEAR(a.pass_in, c.each, 1e-6);
        EXPECT_EQ(a.has_volume, c.area > 0);
        if (a.has_volume) {
            // The tolerance grows with the expected value, because volumes run to thousands of
            // cubic metres where a fixed 1e-6 would be tighter than float inputs allow.
            EXPECT_NEAR(a.acre_inches, c.acre_in, 1e-6 * c.acre_in);
            EXPECT_NEAR(a.cubic_metres, c.m3, 1e-6 * c.m3);
        }
    }

    // In the outlook: the refill's gross beside the net, and nothing more
    // with the defaults.
    TestSeason s(26, 130, 1.0f);
    // Taken before the field is edited, as the text the sentence must fall back to once the name
    // and the application are cut out again.
    const std::string plain = outlook_sentence(s.outlook(make_yyddd(26, 130)));
    SeasonField* f = edit_field(&s.record);
    f->name = "North pivot";
    f->efficiency = 80;
    f->rate_in_h = 0.5f;
    f->pass_most_in = 1.0f;
    f->area = 40;
    f->unit = AreaUnit::ACRES;
    const Outlook o = s.outlook(make_yyddd(26, 130));
    ASSERT_EQ(o.status, OutlookStatus::DUE);
    const double net = cm_to_in(o.refill_cm), gross = net / 0.8;
    EXPECT_NEAR(o.application.gross_in, gross, 1e-9);
    // Rounded up with a small allowance, so a gross amount equal to a whole number of passes isn't
    // pushed to one more by rounding. The most per pass is 1 in here, so the gross amount in
    // inches is itself the number to round.
    const int passes = static_cast<int>(std::ceil(gross - 1e-9));
    const std::string application =
        format_text("; apply %.2f in gross at 80 %% efficiency, %.1f h at 0.50 in/h, %d pass%s of "
                    "%.2f in; %.1f acre-in (%.0f m3)",
                    gross, gross / 0.5, passes, passes == 1 ? "" : "es", gross / passes,
                    gross * 40, gross * 0.0252 * 40 * 4046.8564224);
    // The name first, the application after the refill: without the two the
    // sentence is the one of the season without a field.
    std::string sentence = outlook_sentence(o);
    ASSERT_EQ(sentence.rfind("North pivot: ", 0), 0u) << sentence;
    // Finds the application text as a whole, so its figures, units and the plural of "pass" are
    // all checked together before it is cut out.
    const std::size_t at = sentence.find(application);
    ASSERT_NE(at, std::string::npos) << sentence;
    EXPECT_GT(at, sentence.find("management depth"));
    sentence.erase(at, application.size());
    // 13 is the length of "North pivot: ". What remains after both cuts must be the earlier
    // sentence to the letter, so the field adds text and changes none.
    EXPECT_EQ(sentence.substr(13), plain);
}

// --- The days ahead: planned irrigations, the season plan, the forecast ---

// The model's inputs of a day, converted by hand as the season keeps it.
wbm::DayWeather hand_weather(float tmin_f, float tmax_f, double water_in, double srad) {
    // Converts in double and narrows once at the end, since the results are compared exactly with
    // the program's: 62 F becomes 16.67 C and 92 F 33.33 C. In the value returned, radiation comes
    // first and the maximum temperature before the minimum, so the arguments change places.
    const auto celsius = [](double f) { return static_cast<float>((f - 32.0) * 5.0 / 9.0); };
    return {static_cast<float>(srad), celsius(tmax_f), celsius(tmin_f),
            static_cast<float>(water_in * 2.52)};
}

// The engine started on the test season's values, written out by hand.
wbm::Engine hand_engine(const SeasonRecord& r) {
    // Separate from hand_run's set-up and free of the working days: with test_day it rebuilds a
    // season from figures written in this file, so an error in the program's day conversion can't
    // cancel itself out.
    const SoilProfile& s = r.soil;
    wbm::EngineInputs in{.profile = {.soil = {s.NLAYR, s.SLB, s.SDUL, s.SLLL, s.SSAT, s.RWUCN,
                                              s.SSKS, s.SWCX, s.InitSW},
                                     .IRDEP = r.IRDEP,
                                     .PHYL = r.PHYL,
                                     .PLDAY = day_of_year(r.PDATE)},
                         .ELEV = r.daily->ELEV,
                         .B = r.B,
                         .BSTMP = r.BSTMP,
                         .COK = r.COK,
                         .NAO = r.NAO,
                         .PLD = r.PLD,
                         .PNDMX = r.PNDMX,
                         .RDF1 = r.RDF1,
                         .RDF2 = r.RDF2,
                         .RLC = r.RLC,
                         .RPF1 = r.RPF1,
                         .RPF2 = r.RPF2,
                         .RTDEP = r.PLDEP,
                         .RUE = r.RUE};
    // Returned by value, and hand_plan copies it once a day: an engine's whole state moves with a
    // copy, which lets a day be tried and taken back.
    wbm::Engine engine;
    EXPECT_EQ(engine.start(in, wbm::Recording::QUIET).fault, wbm::ProfileFault::NONE);
    return engine;
}

// The test season's day by hand: observed days (62/92 F, sunny, rain and
// irrigation) up to `last_observed`, the normals after it under a setting
// ('L' is 0.7 of the clear sky on a day without data, 'S' 0.9, 'C' 0.4).
wbm::DayWeather test_day(const SeasonRecord& r, int day, PredictionSetting p, double extra_in) {
    const DailyBlock* d = r.daily;
    // A committed minimum temperature above MISSING marks the day as observed. Such a day ignores
    // the setting, both cover and offset, and adds the extra water to its own rain and irrigation.
    if (d->TMIN[day] > MISSING)
        return hand_weather(62.0f, 92.0f, double(d->RAIN[day]) + d->IRR[day] + extra_in,
                            27.0 * 0.9);
    const double factor = p.cover == COVER_SUNNY ? 0.9 : p.cover == COVER_CLOUDY ? 0.4 : 0.7;
    // A predicted day has no rain, so its water is the extra amount alone. Under mostly cloudy and
    // mild it gets 27 x 0.7 = 18.9 of radiation and the plain normals; the setting's offset is in
    // deg F and is added before conversion.
    return hand_weather(62.0f + p.temp_offset, 92.0f + p.temp_offset, extra_in, 27.0 * factor);
}

// The season plan by hand on the engine: stepped from planting; from `from`
// to `until`, a day whose shown water falls below the trigger is stepped
// again from a copy of the state before it with the refill added.
std::vector<PlanIrrigation> hand_plan(const SeasonRecord& r, int from, int until,
                                      PredictionSetting p) {
    // Returns the irrigations in date order with their amounts in cm. The bounds are day numbers
    // and both are included; passing 366 as the end means no limit, because the loop stops at 365
    // in any case.
    wbm::Engine engine = hand_engine(r);
    const wbm::ManagedWater m = engine.managed_water();
    const double available = double(m.dul_cm - m.ll_cm);
    std::vector<PlanIrrigation> plan;
    for (int day = day_of_year(r.PDATE); day <= 365 && day <= until; ++day) {
        // The copy has to be taken before the step. A day shows itself as dry only after it has
        // been stepped, and by then its evaporation and uptake can't be undone.
        const wbm::Engine before = engine;
        const float f = engine.step(test_day(r, day, p, 0.0));
        // Days before `from` are stepped but never irrigated, so past dry days stay as they were.
        // The test uses the shown, clamped water, the same rule as first_dry_day.
        if (day < from || std::fmin(std::fmax(f, 0.0f), 1.0f) >= r.TRGGR) continue;
        // The raw fraction is used here, so a soil dried below its lower limit gets more than the
        // available water. At 0.48 the amount is 0.52 x 4.9 = 2.55 cm, given to the day as 1.01
        // in.
        const double cm = (1.0 - f) * available;
        // Takes the day back and steps it again with the refill as that day's water. The following
        // days then go on from the irrigated soil; without this the next day would be found dry
        // again and irrigated too.
        engine = before;
        engine.step(test_day(r, day, p, cm / 2.52));
        plan.push_back({make_yyddd(r.PYEAR, day), cm});
    }
    return plan;
}

// Passes the wishes for the days ahead by address, so `ahead` must live until the call returns.
// The scenarios are off by default, as most plan tests need only the chosen setting.
Outlook outlook_ahead(TestSeason& s, int32_t today, const OutlookAhead& ahead,
                      bool scenarios = false, PredictionSetting chosen = TestSeason::MILD_CLOUDY) {
    return season_outlook(&s.record, today, chosen, scenarios, nullptr, &ahead);
}

void expect_same_plan(const std::vector<PlanIrrigation>& got,
                      const std::vector<PlanIrrigation>& want) {
    // Stops before the loop would index past the shorter list. An ASSERT leaves only this helper,
    // so the calling test goes on after a failure here.
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(iso_date(want[i].date));
        EXPECT_EQ(got[i].date, want[i].date);
        // Amounts are compared far more tightly than they are printed, because both sides are
        // meant to take the same steps and differ at most in how doubles are rounded.
        EXPECT_NEAR(got[i].cm, want[i].cm, 1e-9);
    }
}

TEST(SeasonPlan, EachDueDaysRefillAgainstAHandRunOfTheSameSteps) {
    TestSeason s(26, 130, 1.0f);
    // Observed through today with one rain of 0.5 in, so the plan must start from a soil shaped by
    // real data and not from the planting state.
    for (int day = 130; day <= 150; ++day) s.observe(day, day == 140 ? 0.5f : 0.0f, 0.0f);
    const int32_t today = make_yyddd(26, 150);
    OutlookAhead ahead;
    ahead.season_plan = true;
    const Outlook o = outlook_ahead(s, today, ahead);
    // Planning starts today, day 150, and 366 sets no end. The hand plan steps from planting all
    // the same, because today's soil depends on the days before it.
    const std::vector<PlanIrrigation> want = hand_plan(s.record, 150, 366, s.MILD_CLOUDY);
    ASSERT_GE(want.size(), 3u) << "the hot, dry site needs irrigation all summer";
    ASSERT_TRUE(o.season_plan.run);
    expect_same_plan(o.season_plan.irrigations, want);
    // The first irrigation is the outlook's own refill.
    EXPECT_EQ(o.season_plan.irrigations.front().date, o.refill_day);
    EXPECT_NEAR(o.season_plan.irrigations.front().cm, o.refill_cm, 1e-9);
    double total = 0.0;
    for (const PlanIrrigation& i : want) total += i.cm;
    // The total is a sum of net refills in cm; the field's efficiency isn't in it.
    EXPECT_NEAR(o.season_plan.total_cm, total, 1e-9);
    EXPECT_EQ(o.season_plan.until, make_yyddd(26, 365));
    const std::string text = season_plan_text(o.season_plan);
    // Uses the count from the hand plan, so the text is tied to the expected number of irrigations
    // and not to the one it was made from.
    EXPECT_EQ(text.rfind(std::to_string(want.size()) + " more irrigations to 2026-12-31, ", 0), 0u)
        << text;
    // The plan changes nothing of the outlook itself.
    EXPECT_EQ(outlook_sentence(o), outlook_sentence(s.outlook(today, false)));
}

TEST(SeasonPlan, OverdueTodayIrrigatesTodayAndNotPlantedStartsAtPlanting) {
    TestSeason dry(26, 130, 0.2f);
    OutlookAhead ahead;
    ahead.season_plan = true;
    const int32_t today = make_yyddd(26, 135);
    for (int day = 130; day <= 135; ++day) dry.observe(day, 0.0f, 0.0f);
    // The soil starts at a fifth of its available water, below the trigger of 0.5, so today is
    // already overdue. The plan has to refill today and leave the earlier dry days alone.
    const Outlook overdue = outlook_ahead(dry, today, ahead);
    ASSERT_EQ(overdue.status, OutlookStatus::OVERDUE);
    ASSERT_FALSE(overdue.season_plan.irrigations.empty());
    EXPECT_EQ(overdue.season_plan.irrigations.front().date, today);
    expect_same_plan(overdue.season_plan.irrigations,
                     hand_plan(dry.record, 135, 366, dry.MILD_CLOUDY));

    TestSeason later(26, 160, 1.0f);
    // Today is day 135 and planting day 160. The plan must begin at planting, since there is no
    // crop and no simulated day before it.
    const Outlook not_planted = outlook_ahead(later, today, ahead);
    ASSERT_EQ(not_planted.status, OutlookStatus::NOT_PLANTED);
    expect_same_plan(not_planted.season_plan.irrigations,
                     hand_plan(later.record, 160, 366, later.MILD_CLOUDY));
}

TEST(SeasonPlan, EndsAtTheEndOfIrrigation) {
    TestSeason s(26, 130, 1.0f);
    const int32_t today = make_yyddd(26, 130);
    OutlookAhead ahead;
    ahead.season_plan = true;
    // The plan without an end is the yardstick for the shortened ones: cutting the plan off must
    // not alter the irrigations that remain.
    const std::vector<PlanIrrigation> full = outlook_ahead(s, today, ahead).season_plan.irrigations;
    ASSERT_GE(full.size(), 3u);
    // Ending the day before the third irrigation keeps the first two, the same.
    const int32_t until = full[2].date - 1;
    ahead.until = until;
    const Outlook o = outlook_ahead(s, today, ahead);
    expect_same_plan(o.season_plan.irrigations, {full[0], full[1]});
    EXPECT_EQ(o.season_plan.until, until);
    expect_same_plan(o.season_plan.irrigations,
                     hand_plan(s.record, 130, day_of_year(until), s.MILD_CLOUDY));
    // On the first due day itself it irrigates; before it, nothing.
    ahead.until = full[0].date;
    // The last day of irrigation is itself included, so an end on the first due day leaves one
    // irrigation; a day earlier leaves none.
    EXPECT_EQ(outlook_ahead(s, today, ahead).season_plan.irrigations.size(), 1u);
    ahead.until = full[0].date - 1;
    const Outlook none = outlook_ahead(s, today, ahead);
    EXPECT_TRUE(none.season_plan.irrigations.empty());
    EXPECT_EQ(season_plan_text(none.season_plan),
              "no more irrigation to " + iso_date(full[0].date - 1));
    // An end of irrigation in another year is refused; a season that is over plans nothing.
    EXPECT_NE(check_until(&s.record, make_yyddd(27, 10)), "");
    // The pair shows that the year is what counts: day 200 of the season's year is accepted and
    // day 10 of the next is refused.
    EXPECT_EQ(check_until(&s.record, make_yyddd(26, 200)), "");
    // 0 means that no end was asked for. It has to be cleared here, or the dates set above would
    // still limit the plans below.
    ahead.until = 0;
    EXPECT_FALSE(outlook_ahead(s, make_yyddd(27, 5), ahead).season_plan.run);
    // Without one asked for, the field's last day of irrigation ends the plan.
    edit_field(&s.record)->last_irrigation = until;
    // The field's own last day takes effect because `until` was cleared before. It must give the
    // same two irrigations as asking for that date directly.
    const Outlook by_field = outlook_ahead(s, today, ahead);
    EXPECT_EQ(by_field.season_plan.until, until);
    expect_same_plan(by_field.season_plan.irrigations, {full[0], full[1]});
}

TEST(SeasonPlan, RangesFromTheSettingDueEarliestToTheOneDueLatest) {
    TestSeason s(26, 130, 1.0f);
    for (int day = 130; day <= 140; ++day) s.observe(day, 0.0f, 0.0f);
    const int32_t today = make_yyddd(26, 140);
    OutlookAhead ahead;
    ahead.season_plan = true;
    const Outlook o = outlook_ahead(s, today, ahead, true);
    ASSERT_TRUE(o.season_plan.scenarios);
    // If the earliest and latest day were the same, the plan would use the first and the last
    // setting instead, a rule tested at the end with the dry season.
    ASSERT_NE(o.scenario_due[o.earliest], o.scenario_due[o.latest]);
    EXPECT_EQ(o.season_plan.earliest, o.earliest);
    // The last of the settings tied at the latest due day.
    int latest = o.latest;
    // The outlook names the first of the settings tied at the latest day, while the plan's range
    // uses the last of them, so the expected index is moved forward here. With ties at 6 and 8 the
    // outlook says 6 and the plan 8.
    for (int k = o.latest + 1; k < SETTING_COUNT; ++k)
        if (o.scenario_due[k] == o.scenario_due[o.latest]) latest = k;
    EXPECT_EQ(o.season_plan.latest, latest);
    const auto total = [](const std::vector<PlanIrrigation>& p) {
        double cm = 0.0;
        for (const PlanIrrigation& i : p) cm += i.cm;
        return cm;
    };
    const std::vector<PlanIrrigation> early =
        hand_plan(s.record, 140, 366, PREDICTION_SETTINGS[o.earliest]);
    const std::vector<PlanIrrigation> late =
        hand_plan(s.record, 140, 366, PREDICTION_SETTINGS[latest]);
    // The smaller and larger are taken explicitly: the setting due first isn't bound to need more
    // irrigations or more water than the one due last. Counts and amounts are ranged apart for the
    // same reason.
    EXPECT_EQ(o.season_plan.fewest, static_cast<int>(std::min(early.size(), late.size())));
    EXPECT_EQ(o.season_plan.most, static_cast<int>(std::max(early.size(), late.size())));
    EXPECT_NEAR(o.season_plan.least_cm, std::min(total(early), total(late)), 1e-9);
    EXPECT_NEAR(o.season_plan.most_cm, std::max(total(early), total(late)), 1e-9);
    EXPECT_LT(o.season_plan.fewest, o.season_plan.most) << "hot and cold need different counts";
    // Every setting plans from the shared start as a run of its own would.
    for (int k = 0; k < SETTING_COUNT; ++k) {
        SCOPED_TRACE(setting_name(PREDICTION_SETTINGS[k]));
        expect_same_plan(
            outlook_ahead(s, today, ahead, false, PREDICTION_SETTINGS[k]).season_plan.irrigations,
            hand_plan(s.record, 140, 366, PREDICTION_SETTINGS[k]));
    }
    const std::string range = season_plan_range_text(o.season_plan);
    EXPECT_EQ(range.rfind("under the nine prediction settings, from the earliest due to the "
                          "latest, between " +
                              std::to_string(o.season_plan.fewest) + " and " +
                              std::to_string(o.season_plan.most) + " irrigations",
                          0),
              0u)
        << range;
    EXPECT_NE(season_plan_text(o.season_plan).find(range), std::string::npos);

    // Overdue today, all nine agree: the range still spans sunny and hot to cloudy and cold.
    TestSeason dry(26, 130, 0.2f);
    for (int day = 130; day <= 135; ++day) dry.observe(day, 0.0f, 0.0f);
    const Outlook agree = outlook_ahead(dry, make_yyddd(26, 135), ahead, true);
    // Today is observed and dry, so the due day is today under each setting and the due days can't
    // tell the settings apart. The plans still differ, because the days after today are predicted.
    ASSERT_TRUE(agree.all_agree);
    EXPECT_EQ(agree.season_plan.earliest, 0);
    EXPECT_EQ(agree.season_plan.latest, SETTING_COUNT - 1);
    const std::size_t hot = hand_plan(dry.record, 135, 366, PREDICTION_SETTINGS[0]).size();
    const std::size_t cold =
        hand_plan(dry.record, 135, 366, PREDICTION_SETTINGS[SETTING_COUNT - 1]).size();
    EXPECT_EQ(agree.season_plan.fewest, static_cast<int>(std::min(hot, cold)));
    EXPECT_EQ(agree.season_plan.most, static_cast<int>(std::max(hot, cold)));
    EXPECT_LT(agree.season_plan.fewest, agree.season_plan.most);
}

TEST(PlannedIrrigation, MovesTheDueDateBesideTheOutlookWithoutIt) {
    TestSeason s(26, 130, 1.0f);
    const int32_t today = make_yyddd(26, 130);
    const Outlook plain = s.outlook(today, false);
    ASSERT_EQ(plain.status, OutlookStatus::DUE);
    OutlookAhead ahead;
    // Two days before the refill is due, while the soil is still above the trigger, so the
    // irrigation postpones the due day instead of answering it.
    const int32_t planned_day = plain.refill_day - 2;
    ahead.days.plan = {{planned_day, 1.5f}};
    // The plan is checked apart from the outlook; an empty text means it was accepted. The
    // refusals are in the next test.
    ASSERT_EQ(check_plan(&s.record, today, ahead.days.plan), "");
    float* f = nullptr;
    const Outlook o = season_outlook(&s.record, today, s.MILD_CLOUDY, false, &f, &ahead);
    ASSERT_NE(f, nullptr);
    EXPECT_GT(o.refill_day, plain.refill_day);
    EXPECT_EQ(o.unplanned_status, OutlookStatus::DUE);
    // The outlook keeps both answers, with and without the plan, so the user can see what the
    // irrigation gains. The second must be the date of the plain outlook.
    EXPECT_EQ(o.unplanned_due, plain.refill_day);
    // The planned day's water against a hand run of the same days.
    wbm::Engine engine = hand_engine(s.record);
    for (int day = 130; day <= 365; ++day) {
        // 1.5 in goes in as that day's water, on top of none observed. The helper turns it into
        // 1.5 x 2.52 = 3.78 cm.
        const float want = engine.step(
            test_day(s.record, day, s.MILD_CLOUDY, day == day_of_year(planned_day) ? 1.5 : 0.0));
        ASSERT_EQ(f[day], want) << "day " << day;
    }
    release(f);
    const std::string sentence = outlook_sentence(o);
    // substr(5) drops the year and its hyphen, turning "2026-06-12" into "06-12": the planned day
    // is shown short and the due day in full.
    EXPECT_NE(sentence.find("; with 1.50 in planned on " + iso_date(planned_day).substr(5) +
                            " (without the plan due on " + iso_date(plain.refill_day) + ")"),
              std::string::npos)
        << sentence;
    // Nothing of the season changed.
    EXPECT_FALSE(s.record.daily->IRR[day_of_year(planned_day)] > MISSING);
}

TEST(PlannedIrrigation, RefusedWithTheReason) {
    TestSeason s(24, 100, 1.0f); // a leap year
    // One observed day with irrigation and the next with rain only. A plan is refused on the
    // first, where an amount is already entered, and accepted on the second, so having data isn't
    // itself a reason to refuse.
    s.observe(120, 0.0f, 1.0f);
    s.observe(121, 0.3f, 0.0f);
    const int32_t today = make_yyddd(24, 110);
    // The longer reasons are given by their beginning, which is enough to tell which rule refused
    // the plan. An empty reason is compared in full, since an empty beginning would match any
    // text.
    struct Case {
        std::vector<PlannedIrrigation> plan;
        const char* reason; // the start of it; "" accepted
    } cases[] = {
        {{{make_yyddd(24, 111), 1.0f}}, ""},
        {{{make_yyddd(24, 121), 1.0f}}, ""}, // an observed day without irrigation
        {{{make_yyddd(24, 110), 1.0f}}, "2024-04-19 is not after today"},
        {{{make_yyddd(24, 90), 1.0f}}, "2024-03-30 is not after today"},
        {{{make_yyddd(24, 366), 1.0f}},
         "2024-12-31 is not a day of the season (2024-04-09 to 2024-12-30)"},
        {{{make_yyddd(25, 10), 1.0f}}, "2025-01-10 is not a day of the season"},
        {{{make_yyddd(24, 120), 1.0f}}, "2024-04-29 already has 1.00 in of irrigation entered"},
        {{{make_yyddd(24, 130), 0.0f}}, "the amount planned on 2024-05-09 must be more than 0"},
        {{{make_yyddd(24, 130), -1.0f}}, "the amount planned"},
        {{{make_yyddd(24, 130), 100.0f}}, "the amount planned"},
        {{{make_yyddd(24, 130), 1.0f}, {make_yyddd(24, 130), 2.0f}}, "2024-05-09 is planned twice"},
    };
    for (const Case& c : cases) {
        const std::string reason = check_plan(&s.record, today, c.plan);
        SCOPED_TRACE(reason);
        if (!*c.reason)
            EXPECT_EQ(reason, "");
        else
            EXPECT_EQ(reason.rfind(c.reason, 0), 0u);
    }
    // A plan comes either as one text "date=amount" or as a date with the amount apart; a null
    // amount selects the first form. A date needs its full digits and must exist, and nothing may
    // follow the number.
    struct Text {
        const char* text;
        const char* amount;
        bool ok;
    } texts[] = {{"2024-05-09=1.5", nullptr, true}, {"2024-05-09", "1.5", true},
                 {"2024-05-09=", nullptr, false},   {"2024-05-09=1.5in", nullptr, false},
                 {"2024-5-9=1.5", nullptr, false},  {"2024-02-30=1", nullptr, false},
                 {"1990-05-09=1", nullptr, false},  {"2024-05-09", "nan", false},
                 {"2024-05-09 1.5", nullptr, false}};
    for (const Text& t : texts) {
        SCOPED_TRACE(t.text);
        PlannedIrrigation p{};
        EXPECT_EQ(parse_plan(t.text, t.amount, Units::US, &p), t.ok);
        if (t.ok) {
            // The accepted rows all say the same thing in their two forms, so one expected date
            // and amount serves for each.
            EXPECT_EQ(p.date, make_yyddd(24, 130));
            EXPECT_EQ(p.inches, 1.5f);
        }
    }
    // In metric the amount is millimetres, of the program's 25.2 to the inch.
    PlannedIrrigation metric{};
    // 37.8 / 25.2 = 1.5 in. With 25.4 mm to the inch it would be 1.488, so this holds the metric
    // entry to the program's own inch.
    ASSERT_TRUE(parse_plan("2024-05-09=37.8", nullptr, Units::METRIC, &metric));
    EXPECT_FLOAT_EQ(metric.inches, 1.5f);
    // The units change only the wording: the 1.00 in entered on day 120 is reported as 25.2 mm and
    // refused all the same.
    EXPECT_EQ(check_plan(&s.record, today, {{make_yyddd(24, 120), 1.0f}}, Units::METRIC),
              "2024-04-29 already has 25.2 mm of irrigation entered");
}

// A forecast file in the working folder, read for the season: named after
// the test, since the suite's tests run side by side there.
struct ForecastFile {
    // The parsed days live in this object, and the outlook is given a pointer to them, so it has
    // to outlive each outlook that uses them. The file itself is gone once the constructor ends.
    Forecast forecast;
    ForecastRead read;
    ForecastFile(const SeasonRecord& season, int32_t today, const std::string& text) {
        const std::string name =
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".csv";
        // Binary mode writes the text byte for byte, so the line ends the reader meets are those
        // in the test.
        std::FILE* f = std::fopen(name.c_str(), "wb");
        std::fputs(text.c_str(), f);
        std::fclose(f);
        // The fourth argument says that the user asked for this file: a missing one is then an
        // error, while with false it just means there is no forecast, as the test on bad files
        // shows.
        read = read_forecast(name.c_str(), season, today, true, &forecast);
        std::remove(name.c_str());
    }
};

TEST(Forecast, DaysGivenRunAsTheSameDaysObserved) {
    // A forecast day with its own cover takes the inputs of an observed day
    // with the same values: the run equals the model entry's on such a season.
    TestSeason forecast_season(26, 130, 1.0f), observed_season(26, 130, 1.0f);
    const int32_t today = make_yyddd(26, 140);
    for (int day = 130; day <= 140; ++day) {
        forecast_season.observe(day, 0.0f, 0.0f);
        observed_season.observe(day, 0.0f, 0.0f);
    }
    const Outlook plain = forecast_season.outlook(today, false);
    ASSERT_EQ(plain.status, OutlookStatus::DUE);
    // Rain two days before the plain due day falls while the soil is still above the trigger, so
    // it must move the due day. The forecast runs one day past it, so its last day differs from
    // its rainy day.
    const int rain_day = day_of_year(plain.refill_day) - 2;
    std::string csv = "date,tmin,tmax,rain_in,cover\n";
    for (int day = 141; day <= rain_day + 1; ++day) {
        const float rain = day == rain_day ? 2.0f : 0.0f;
        csv += iso_date(make_yyddd(26, day)) + ",62,92," + std::to_string(rain) + ",S\n";
        // The twin season gets the same day as observed weather. Cover S in the file matches the
        // sunny cover that observe() writes, so both sides take the same radiation.
        observed_season.observe(day, rain, 0.0f);
    }
    const ForecastFile file(forecast_season.record, today, csv);
    ASSERT_EQ(file.read.state, ForecastState::USED) << file.read.message;
    OutlookAhead ahead;
    ahead.days.forecast = &file.forecast;
    float* f = nullptr;
    const Outlook o = season_outlook(&forecast_season.record, today, forecast_season.MILD_CLOUDY,
                                     false, &f, &ahead);
    const TestSeason::Run want(observed_season, observed_season.MILD_CLOUDY);
    // Exact equality: a forecast day must pass through the same conversion as an observed one.
    // Days after the forecast are compared too, and both seasons take them from the setting.
    for (int day = 130; day <= 365; ++day) ASSERT_EQ(f[day], want.f[day]) << "day " << day;
    release(f);
    // The rain before the due day moves it.
    EXPECT_GT(o.refill_day, plain.refill_day);
    EXPECT_EQ(o.forecast_last, make_yyddd(26, rain_day + 1));
    // Days with no rain are left out of the list, although they are part of the forecast and count
    // towards its last day.
    ASSERT_EQ(o.forecast_rain.size(), 1u);
    EXPECT_EQ(o.forecast_rain[0].date, make_yyddd(26, rain_day));
    const std::string sentence = outlook_sentence(o);
    EXPECT_NE(sentence.find("; with the forecast to " + iso_date(o.forecast_last) +
                            ", 2.00 in of rain on " + iso_date(make_yyddd(26, rain_day)).substr(5)),
              std::string::npos)
        << sentence;
}

TEST(Forecast, MissingValuesTakeTheNormalsNoRainAndTheSettingsCover) {
    TestSeason s(26, 130, 1.0f);
    // Normals for day 142 that differ from the 62 and 92 F elsewhere, so the test shows that a
    // missing value takes the normals of its own day.
    s.record.daily->NTMIN[142] = 55.0f;
    s.record.daily->NTMAX[142] = 80.0f;
    const ForecastFile file(s.record, make_yyddd(26, 140),
                            "date,tmin,tmax,rain,cover,solar\n"
                            "2026-05-22,NA,,-,S,\n"    // day 142: the normals, no rain
                            "2026-05-23,60,85,0.5,,\n" // day 143: the setting's cover
                            "2026-05-24,60,85,,,21.5\n");
    ASSERT_EQ(file.read.state, ForecastState::USED) << file.read.message;
    const Forecast* f = &file.forecast;
    const DailyBlock* d = s.record.daily;
    copy_committed_to_working(s.record.daily);
    for (PredictionSetting p : PREDICTION_SETTINGS) {
        SCOPED_TRACE(setting_name(p));
        // NA, an empty field and a hyphen all stand for a missing value on this day. Only the
        // cover is given, so the radiation is 27 x 0.9 = 24.3 whatever the setting.
        const DayInputs normal = ahead_day_inputs(d, 142, p.cover, p.temp_offset, f, 0.0);
        const wbm::DayWeather want = hand_weather(55.0f, 80.0f, 0.0, 27.0 * 0.9);
        EXPECT_EQ(normal.TMIN, want.TMIN); // no offset: the forecast's day takes the plain normal
        EXPECT_EQ(normal.TMAX, want.TMAX);
        EXPECT_EQ(normal.WINP, 0.0f);
        EXPECT_EQ(normal.SRAD, want.SRAD);
        const double factor = p.cover == COVER_SUNNY ? 0.9 : p.cover == COVER_CLOUDY ? 0.4 : 0.7;
        const DayInputs no_cover = ahead_day_inputs(d, 143, p.cover, p.temp_offset, f, 0.0);
        // Here the row gives temperatures and rain but no cover, so the radiation is the one value
        // that follows the setting: 24.3, 18.9 or 10.8.
        EXPECT_EQ(no_cover.SRAD, static_cast<float>(27.0 * factor));
        EXPECT_EQ(no_cover.WINP, static_cast<float>(0.5 * 2.52));
        // A radiation given in the file wins over the cover and the setting, so the same 21.5 is
        // expected under all nine.
        EXPECT_EQ(ahead_day_inputs(d, 144, p.cover, p.temp_offset, f, 0.0).SRAD, 21.5f);
        // After the forecast the setting's own day.
        const DayInputs after = ahead_day_inputs(d, 145, p.cover, p.temp_offset, f, 0.0);
        const DayInputs predicted = compute_day_inputs(d, 145, p.cover, p.temp_offset);
        EXPECT_EQ(after.TMIN, predicted.TMIN);
        EXPECT_EQ(after.SRAD, predicted.SRAD);
    }
}

TEST(Forecast, RowsOnOrBeforeTodayOrOnObservedDaysAreNotUsed) {
    TestSeason s(26, 130, 1.0f);
    for (int day = 130; day <= 140; ++day) s.observe(day, 0.0f, 0.0f);
    // An observed day beyond today, with a forecast row for the same date. The entered data must
    // win, and this day must not extend the forecast's reach.
    s.observe(143, 0.0f, 0.0f); // entered ahead of today
    const int32_t today = make_yyddd(26, 140);
    const ForecastFile file(
        s.record, today,
        "date,tmin,tmax,rain,cover\n2026-05-19,40,50,3,C\n2026-05-20,40,50,3,C\n"
        "2026-05-21,40,50,0,C\n2026-05-23,40,50,3,C\n");
    ASSERT_EQ(file.read.state, ForecastState::USED);
    EXPECT_EQ(file.forecast.first, 141);
    // The row for today was in the file but isn't kept: the forecast begins the day after today,
    // so it can't replace weather that is still to be entered.
    EXPECT_FALSE(file.forecast.days[140].given);
    OutlookAhead ahead;
    ahead.days.forecast = &file.forecast;
    float* f = nullptr;
    const Outlook o = season_outlook(&s.record, today, s.MILD_CLOUDY, false, &f, &ahead);
    // Day 141 and not 143, since the later row falls on an observed day. Its 3 in of rain must not
    // show up in the list of rain either.
    EXPECT_EQ(o.forecast_last, make_yyddd(26, 141));
    EXPECT_TRUE(o.forecast_rain.empty());
    const TestSeason::Run plain(s, s.MILD_CLOUDY);
    for (int day = 130; day <= 140; ++day) EXPECT_EQ(f[day], plain.f[day]) << "day " << day;
    release(f);
    // The file's row for this day says 3 in of rain; the observed values say none, and those are
    // what the model is given.
    const DayInputs observed =
        ahead_day_inputs(s.record.daily, 143, 'L', 0.0f, &file.forecast, 0.0);
    EXPECT_TRUE(observed.observed);
    EXPECT_EQ(observed.WINP, 0.0f);
    // Rows only on observed days leave nothing to use: the plain run.
    const ForecastFile overlap(s.record, today, "date,tmin,tmax,rain\n2026-05-23,40,50,3\n");
    DaysAhead days;
    days.forecast = &overlap.forecast;
    // With no row left to use, the season counts as having no days ahead, so the caller can take
    // the plain run.
    EXPECT_FALSE(uses_days_ahead(&s.record, days));
}

TEST(Forecast, OutOfDateOrBadFilesAreReportedAndNotUsed) {
    TestSeason s(26, 130, 1.0f);
    const int32_t today = make_yyddd(26, 150);
    const ForecastFile old(s.record, today,
                           "date,tmin,tmax,rain\n2026-05-29,60,80,0\n"
                           "2026-05-30,60,80,0\n");
    // The last row is today's. A forecast is useful only from tomorrow on, so one that ends today
    // is already out of date; a file from another year is treated the same.
    EXPECT_EQ(old.read.state, ForecastState::OUT_OF_DATE);
    EXPECT_EQ(old.read.message, "Forecast OutOfDateOrBadFilesAreReportedAndNotUsed.csv is out of "
                                "date: its last day is 2026-05-30, today is 2026-05-30; the days "
                                "ahead take the normals");
    const ForecastFile other_year(s.record, today, "date,tmin,tmax,rain\n2025-06-01,60,80,0\n");
    EXPECT_EQ(other_year.read.state, ForecastState::OUT_OF_DATE);
    // The first row is good and the second isn't. The whole file must be refused, because using
    // the good rows alone would pass off a broken forecast as a complete one.
    const ForecastFile bad(s.record, today,
                           "date,tmin,tmax,rain\n2026-06-01,60,80,0\n2026-06-02,60,hot,0\n");
    EXPECT_EQ(bad.read.state, ForecastState::BAD);
    EXPECT_EQ(bad.read.message,
              "Forecast OutOfDateOrBadFilesAreReportedAndNotUsed.csv: Line 3: tmax \"hot\" is not "
              "a number (header row: line 1, date, tmin, tmax, rain) - nothing of it used");
    // 0 means no day was taken, which shows that the good first row wasn't left behind in the
    // result.
    EXPECT_EQ(bad.forecast.last, 0);
    Forecast none;
    EXPECT_EQ(read_forecast("no such forecast.csv", s.record, today, false, &none).state,
              ForecastState::NONE);
    const ForecastRead missing =
        read_forecast("no such forecast.csv", s.record, today, true, &none);
    EXPECT_EQ(missing.state, ForecastState::BAD);
    EXPECT_NE(missing.message.find("no such forecast.csv"), std::string::npos);
    // The default file name comes from the field's name: trailing spaces are dropped and a slash
    // becomes an underscore, since it would otherwise name a folder.
    EXPECT_EQ(forecast_name("Cedar Hollow  "), "forecasts/Cedar Hollow.csv");
    EXPECT_EQ(forecast_name("North/South"), "forecasts/North_South.csv");
}

TEST(Forecast, TheNineSettingsTakeTheDaysAfterIt) {
    TestSeason s(26, 130, 1.0f);
    for (int day = 130; day <= 140; ++day) s.observe(day, 0.0f, 0.0f);
    const int32_t today = make_yyddd(26, 140);
    const ForecastFile file(s.record, today,
                            "date,tmin,tmax,rain,cover\n2026-05-21,70,95,0,S\n"
                            "2026-05-22,70,95,0.2,S\n2026-05-23,70,95,0,P\n");
    OutlookAhead ahead;
    ahead.days.forecast = &file.forecast;
    // The forecast covers days 141 to 143 and the settings take over from day 144. The nine due
    // days must still differ, or the forecast would have replaced the settings altogether.
    const Outlook all = outlook_ahead(s, today, ahead, true);
    ASSERT_TRUE(all.scenarios);
    EXPECT_FALSE(all.all_agree);
    for (int k = 0; k < SETTING_COUNT; ++k) {
        SCOPED_TRACE(setting_name(PREDICTION_SETTINGS[k]));
        // Each setting's due day as its own run with the forecast gives it.
        EXPECT_EQ(all.scenario_due[k],
                  outlook_ahead(s, today, ahead, false, PREDICTION_SETTINGS[k]).refill_day);
        // The forecast's days are the same under every setting; the next is not.
        const PredictionSetting p = PREDICTION_SETTINGS[k];
        // Day 143 has both temperatures and its cover in the file, so nothing is left for the
        // setting to decide and two different settings must give the same inputs.
        const DayInputs a =
            ahead_day_inputs(s.record.daily, 143, p.cover, p.temp_offset, &file.forecast, 0.0);
        const DayInputs b = ahead_day_inputs(s.record.daily, 143, 'L', 0.0f, &file.forecast, 0.0);
        EXPECT_EQ(a.TMIN, b.TMIN);
        EXPECT_EQ(a.SRAD, b.SRAD);
    }
}

// The last day with weather, the days since it and whether the status rests
// on predicted days, for each status with and without observed days.
TEST(Outlook, SaysWhatItRestsOn) {
    // The expected text is the start of the basis; the words about predicted days are added below
    // when the row says that the status rests on them. The overdue rows show the difference: with
    // weather to today it does not, with weather ten days old it does.
    struct Case {
        const char* what;
        int year, planting;
        float start;
        int observed_from, observed_to; // day numbers with weather entered; 0 none
        int32_t today;
        OutlookStatus status;
        int32_t last_observed;
        int days_without_data;
        bool rests; // the status rests on predicted days
        const char* basis;
    };
    const char* rests = ", so this rests on predicted days, which take the site's normals and "
                        "no rain";
    const Case cases[] = {
        {"due, no weather", 26, 130, 1.0f, 0, 0, 26130, OutlookStatus::DUE, 0, 1, true,
         "no weather entered yet"},
        {"due, weather to today", 26, 130, 1.0f, 130, 140, 26140, OutlookStatus::DUE, 26140, 0,
         true, "weather entered to 2026-05-20 (today)"},
        {"overdue, weather to today", 26, 130, 0.0f, 130, 150, 26150, OutlookStatus::OVERDUE, 26150,
         0, false, "weather entered to 2026-05-30 (today)"},
        {"overdue, weather to ten days ago", 26, 130, 0.0f, 130, 140, 26150, OutlookStatus::OVERDUE,
         26140, 10, true, "weather entered to 2026-05-20 (10 days ago)"},
        {"overdue, no weather", 26, 130, 0.0f, 0, 0, 26150, OutlookStatus::OVERDUE, 0, 21, true,
         "no weather entered yet"},
        {"not due, no weather", 26, 360, 1.0f, 0, 0, 26361, OutlookStatus::NOT_DUE, 0, 2, true,
         "no weather entered yet"},
        {"not due, weather to 31 December", 26, 360, 1.0f, 360, 365, 26361, OutlookStatus::NOT_DUE,
         26361, 0, false, "weather entered to 2026-12-27 (today)"},
        {"not planted", 26, 130, 1.0f, 130, 140, 26100, OutlookStatus::NOT_PLANTED, 0, 0, true,
         "no weather entered yet"},
        {"season over, no weather", 24, 100, 1.0f, 0, 0, 25010, OutlookStatus::SEASON_OVER, 0, 277,
         false, "no weather entered"},
        {"season over, weather to 19 April", 24, 100, 1.0f, 100, 110, 25010,
         OutlookStatus::SEASON_OVER, 24110, 266, false,
         "weather entered to 2024-04-19 (266 days ago)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestSeason s(c.year, c.planting, c.start);
        // A start of 0 means no weather at all, and the condition then skips the loop; without it
        // the loop would begin at slot 0.
        for (int day = c.observed_from; c.observed_from && day <= c.observed_to; ++day)
            s.observe(day, 0.0f, 0.0f);
        const Outlook o = s.outlook(c.today);
        ASSERT_EQ(o.status, c.status);
        // Only weather up to today counts. The row before planting has days 130 to 140 entered,
        // but today is day 100, so the expected last day is still 0.
        EXPECT_EQ(o.last_observed, c.last_observed);
        // Without any weather the count starts at planting and includes today: planted on day 130
        // and seen on day 150 gives 21. Across the year's end, day 100 of 2024 to day 10 of 2025
        // is 267 + 10 = 277.
        EXPECT_EQ(o.days_without_data, c.days_without_data);
        EXPECT_EQ(status_rests_on_predicted(o), c.rests);
        const std::string basis = std::string(c.basis) + (c.rests ? rests : "");
        EXPECT_EQ(data_basis_text(o), basis);
        // The position is worked out from the length, so the basis has to be the very end of the
        // headline; the 2 is for the semicolon and the space. In the full sentence it may stand
        // anywhere.
        EXPECT_EQ(outlook_headline(o).find("; " + basis),
                  outlook_headline(o).size() - basis.size() - 2)
            << outlook_headline(o);
        EXPECT_NE(outlook_sentence(o).find("; " + basis), std::string::npos);
        // A date is marked where its own soil water rests on a predicted day.
        const int32_t dry = o.status == OutlookStatus::OVERDUE ? o.since : o.refill_day;
        // An overdue status shows the date it began and the others the refill day. It is 0 when
        // nothing is due, and then there is no date to mark.
        if (dry) {
            const std::string date = iso_date(dry) + " (predicted)";
            const bool marked = outlook_sentence(o).find(date) != std::string::npos;
            EXPECT_EQ(marked, !c.observed_from || day_of_year(dry) > c.observed_to) << date;
        }
    }
}

// Days below the trigger from planting to today, counted apart on observed and
// predicted days, against the model's own fractions.
TEST(Outlook, SeasonSoFarCountsObservedAndPredictedDaysBelowApart) {
    struct Case {
        const char* what;
        int observed_to; // weather entered from planting (130) to this day; 0 none
        bool observed_below, predicted_below;
    };
    const Case cases[] = {
        {"observed only", 170, true, false},
        {"predicted only", 0, false, true},
        {"mixed", 150, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestSeason s(26, 130, 0.0f);
        for (int day = 130; day <= c.observed_to; ++day) s.observe(day, 0.0f, 0.0f);
        TestSeason::Run run(s, TestSeason::MILD_CLOUDY);
        int observed = 0, predicted = 0;
        // Each dry day goes to one of the two counts by whether its own weather was entered. With
        // observed_to at 0 no day number is small enough, so all of them count as predicted.
        for (int day = 130; day <= 170; ++day)
            if (first_dry_day(run.f, day, 0.5f) == day)
                ++(day <= c.observed_to ? observed : predicted);
        const Outlook o = s.outlook(26170);
        EXPECT_EQ(o.below_observed, observed);
        EXPECT_EQ(o.below_predicted, predicted);
        EXPECT_EQ(o.days_below, observed + predicted);
        EXPECT_EQ(observed > 0, c.observed_below);
        EXPECT_EQ(predicted > 0, c.predicted_below);
        EXPECT_NE(
            season_so_far_text(o).find(format_text(
                "; below the trigger on %d observed and %d predicted day", observed, predicted)),
            std::string::npos)
            << season_so_far_text(o);
    }
}

// Soil evaporation dries the top layers below their lower limit: the refill
// then exceeds the available water, and the sentence says why.
TEST(Outlook, RefillAboveTheAvailableWaterSaysWhy) {
    TestSeason dry(26, 130, 0.0f);
    const Outlook o = dry.outlook(26250);
    ASSERT_EQ(o.status, OutlookStatus::OVERDUE);
    // The premise of the test: only a negative fraction makes the refill exceed the available
    // water. At -0.10 it would be 1.10 x 4.9 = 5.39 cm.
    ASSERT_LT(o.refill_fraction, 0.0f) << "the top layers are no longer dried below the limit";
    EXPECT_GT(o.refill_cm, o.management.available_cm);
    // The figures are the available water of the managed layers and not the refill: 4.9 cm is 49
    // mm, and 4.9 / 2.52 = 1.94 in.
    const std::string why = ", more than its 1.94 in (49 mm) of available water because soil "
                            "evaporation dries the top layers below their lower limit";
    EXPECT_EQ(refill_reason_text(o), why);
    EXPECT_NE(outlook_sentence(o).find(" whole model layers" + why + "; "), std::string::npos)
        << outlook_sentence(o);

    TestSeason wet(26, 130, 1.0f);
    const Outlook due = wet.outlook(26130);
    ASSERT_EQ(due.status, OutlookStatus::DUE);
    // The ordinary case must stay silent: a fraction between 0 and the trigger can't ask for more
    // than the available water, so no reason is given.
    EXPECT_LE(due.refill_cm, due.management.available_cm);
    EXPECT_EQ(refill_reason_text(due), "");
}

// The management depth as the model counts it, in whole layers of the grid
// 0-2-7-15-26-36.5-50 cm of the two-layer soil.
TEST(Outlook, DepthCountedInWholeModelLayers) {
    // A depth inside a layer is counted to that layer's bottom, so 5 cm takes the 2 and 5 cm
    // layers and reads 7 cm. At 26 cm the two agree and nothing is said; 60 cm goes past the soil
    // and is cut to 50.
    const struct {
        float depth_cm;
        const char* text;
    } cases[] = {
        {20.0f, ", counted to 10.3 in (26 cm) in whole model layers"}, // inside a layer
        {26.0f, ""},                                                   // at a layer's bottom
        {5.0f, ", counted to 2.8 in (7 cm) in whole model layers"},
        {60.0f, ", counted only to 19.8 in (50 cm), where the soil profile ends"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.depth_cm);
        TestSeason s(26, 130, 1.0f);
        s.record.IRDEP = c.depth_cm;
        const Outlook o = s.outlook(26130);
        ASSERT_EQ(o.status, OutlookStatus::DUE);
        EXPECT_EQ(depth_counted_text(o), c.text);
        // When there is nothing to add, the text after "management depth" isn't fixed here, so the
        // semicolon is required only with a counted depth.
        EXPECT_NE(outlook_sentence(o).find(" in management depth" + std::string(c.text) +
                                           (c.text[0] ? ";" : "")),
                  std::string::npos)
            << outlook_sentence(o);
    }
}

// Settings that share the earliest or the latest due day are all named, or
// counted when more than three; a setting never due counts as the latest.
TEST(Outlook, SettingsThatTieAreAllNamed) {
    // Three due days in ascending order: 9, 14 and 19 July 2026. The middle one fills settings
    // that belong to neither end, so they must not be named.
    const int32_t a = 26190, b = 26195, c = 26200;
    const struct {
        const char* what;
        int32_t due[SETTING_COUNT];
        int latest; // the first setting of the latest day, as the outlook picks it
        const char* range;
    } cases[] = {
        {"one each",
         {a, b, b, b, b, b, b, b, c},
         8,
         "from 2026-07-09 (sunny, hot) to 2026-07-19 (cloudy, cold)"},
        {"two earliest",
         {a, a, b, b, b, b, b, b, c},
         8,
         "from 2026-07-09 (sunny, hot / sunny, mild) to 2026-07-19 (cloudy, cold)"},
        {"heat does not delay it",
         {a, a, a, c, b, b, b, b, c},
         3,
         "from 2026-07-09 (sunny, hot / sunny, mild / sunny, cold) to 2026-07-19 (mostly cloudy, "
         "hot / cloudy, cold)"},
        {"five never due",
         {a, b, b, b, 0, 0, 0, 0, 0},
         4,
         "from 2026-07-09 (sunny, hot) to not before 31 December (5 settings)"},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.what);
        // The outlook is filled in by hand without a model run, because exact ties like these are
        // hard to get from a season. Only the fields set here are given to the text.
        Outlook o{};
        o.status = OutlookStatus::DUE;
        o.planting = 26130;
        // The first predicted day lies before the due days, so the settings do have a say in them.
        // With 0, as at the end of this test, the text explains the agreement by the observed days
        // instead.
        o.first_predicted = 26180;
        o.scenarios = true;
        std::copy(std::begin(t.due), std::end(t.due), o.scenario_due);
        o.earliest = 0;
        o.latest = t.latest;
        EXPECT_EQ(scenario_text(o),
                  std::string(outlook_msg::SETTINGS_VARY) + " give due days " + t.range);
    }
    Outlook agree{};
    agree.status = OutlookStatus::NOT_DUE;
    agree.planting = 26130;
    agree.first_predicted = 26180;
    agree.scenarios = agree.all_agree = true;
    EXPECT_EQ(scenario_text(agree),
              std::string(outlook_msg::SETTINGS_VARY) + " all give no due day before 31 December");
    // All nine due days are 0 here, so asking for the settings tied with number 4 returns the
    // whole set: never due ties with never due.
    EXPECT_EQ(tied_settings(agree, 4).size(), 9u);
    agree.first_predicted = 0; // every day has weather: the settings change nothing
    EXPECT_EQ(scenario_text(agree),
              std::string(outlook_msg::SETTINGS_VARY) + outlook_msg::AGREE_OBSERVED);
}

// Each value no soil, crop, trigger or day can have: the outlook cannot run
// and says why; the values at the ends of each range run.
TEST(Outlook, ValuesNoFieldCanHaveAreRefusedWithTheReason) {
    // The spoiling function changes one valid season, and the reason is compared in full, with the
    // number of decimals each kind of value is shown with. A null reason marks the rows that must
    // run.
    struct Case {
        const char* what;
        void (*spoil)(SeasonRecord&);
        const char* reason; // null: it runs
    };
    const Case cases[] = {
        {"lower limit above the drained upper limit",
         [](SeasonRecord& r) { r.soil.SLLL[2] = 0.40f; },
         "soil layer 2: the lower limit 0.400 is not below the drained upper limit 0.350"},
        {"lower limit at the drained upper limit", [](SeasonRecord& r) { r.soil.SLLL[2] = 0.35f; },
         "soil layer 2: the lower limit 0.350 is not below the drained upper limit 0.350"},
        {"lower limit below 0", [](SeasonRecord& r) { r.soil.SLLL[1] = -0.1f; },
         "soil layer 1: the lower limit -0.100 is below 0"},
        {"saturation below the drained upper limit",
         [](SeasonRecord& r) { r.soil.SSAT[1] = 0.25f; },
         "soil layer 1: the drained upper limit 0.300 is above saturation 0.250; soil layer 1: the "
         "initial soil water 0.300 is outside 0 to saturation 0.250"},
        {"saturation above 1", [](SeasonRecord& r) { r.soil.SSAT[2] = 1.2f; },
         "soil layer 2: saturation 1.200 is above 1"},
        {"negative root water uptake", [](SeasonRecord& r) { r.soil.RWUCN[1] = -0.2f; },
         "soil layer 1: the root water uptake -0.2 is below 0"},
        {"negative macropore conductivity, said once",
         [](SeasonRecord& r) {
             // Both conductivities of the layer are negative but only the macropore one may be
             // reported, so one mistake in a layer isn't listed twice.
             r.soil.SSKS[2] = -30.0f;
             r.soil.SWCX[2] = -7.5f;
         },
         "soil layer 2: the macropore conductivity -30 is below 0"},
        {"negative matrix conductivity", [](SeasonRecord& r) { r.soil.SWCX[1] = -1.0f; },
         "soil layer 1: the matrix conductivity -1 is below 0"},
        {"initial water below 0 in both layers",
         [](SeasonRecord& r) { r.soil.InitSW[1] = r.soil.InitSW[2] = -0.1f; },
         "soil layer 1: the initial soil water -0.100 is outside 0 to saturation 0.450 (and 1 "
         "more layers)"},
        {"initial water above saturation", [](SeasonRecord& r) { r.soil.InitSW[2] = 0.5f; },
         "soil layer 2: the initial soil water 0.500 is outside 0 to saturation 0.450"},
        {"negative radiation use efficiency", [](SeasonRecord& r) { r.RUE = -3.0f; },
         "the radiation use efficiency is -3, outside 0 to 10"},
        {"negative phyllochron", [](SeasonRecord& r) { r.PHYL = -40.6f; },
         "the phyllochron is -40.6, outside above 0 to 500"},
        {"no plants", [](SeasonRecord& r) { r.PLD = 0.0f; },
         "the plant density is 0, outside above 0 to 1000"},
        {"root share above 1", [](SeasonRecord& r) { r.RPF2 = 1.5f; },
         "the second root share is 1.5, outside 0 to 1"},
        {"base temperature of no crop", [](SeasonRecord& r) { r.BSTMP = 45.0f; },
         "the base temperature (deg C) is 45, outside -10 to 30"},
        {"negative ponding depth", [](SeasonRecord& r) { r.PNDMX = -1.0f; },
         "the ponding depth (cm) is -1, outside 0 and above"},
        {"trigger -50 %", [](SeasonRecord& r) { r.TRGGR = -0.5f; },
         "the trigger is -50 %, outside 0 to 100 %"},
        {"trigger 500 %", [](SeasonRecord& r) { r.TRGGR = 5.0f; },
         "the trigger is 500 %, outside 0 to 100 %"},
        {"minimum temperature 70,000 deg F", [](SeasonRecord& r) { r.daily->TMIN[140] = 70000.0f; },
         "2026-05-20: the minimum temperature 70000 F is outside -90 F to 150 F"},
        {"maximum temperatures below -90 deg F",
         [](SeasonRecord& r) { r.daily->TMAX[141] = r.daily->TMAX[145] = -91.0f; },
         "2026-05-21: the maximum temperature -91 F is outside -90 F to 150 F (and 1 more days)"},
        {"-9.00 in of rain", [](SeasonRecord& r) { r.daily->RAIN[150] = -9.0f; },
         "2026-05-30: the rain -9.00 in is below 0"},
        {"rain missing on an observed day", [](SeasonRecord& r) { r.daily->RAIN[150] = MISSING; },
         "2026-05-30: the rain -99.00 in is below 0"},
        {"negative irrigation", [](SeasonRecord& r) { r.daily->IRR[131] = -1.0f; },
         "2026-05-11: the irrigation -1.00 in is below 0"},
        {"a bad day before planting is not used",
         [](SeasonRecord& r) {
             // Planting is on day 130. Days 100 and 101 are never simulated, so values there that
             // would be refused later in the season must not stop it.
             r.daily->TMIN[100] = 70000.0f;
             r.daily->RAIN[101] = -9.0f;
         },
         nullptr},
        {"several faults: three, then how many more",
         [](SeasonRecord& r) {
             // Five faults: the first three are spelled out in the order soil, crop, trigger, and
             // the two on day 150 are only counted.
             r.soil.SSAT[2] = 1.5f;
             r.RUE = -1.0f;
             r.TRGGR = 2.0f;
             r.daily->RAIN[150] = -1.0f;
             r.daily->IRR[150] = -1.0f;
         },
         "soil layer 2: saturation 1.500 is above 1; the radiation use efficiency is -1, outside 0 "
         "to "
         "10; the trigger is 200 %, outside 0 to 100 %; and 2 more values no field can have"},
        {"the ends of each range",
         [](SeasonRecord& r) {
             // Each value sits exactly on a limit that the rows above step over, so the limits
             // belong to the allowed range. The lower limit of a layer is the exception: it has to
             // be below the drained upper limit, not equal to it.
             r.soil.SLLL[1] = 0.0f;
             r.soil.SSAT[1] = 0.30f; // at the drained upper limit
             r.soil.SSAT[2] = 1.0f;
             r.soil.InitSW[1] = 0.0f;
             r.soil.InitSW[2] = 1.0f;
             r.soil.RWUCN[1] = r.soil.SSKS[1] = r.soil.SWCX[1] = 0.0f;
             r.TRGGR = 1.0f;
             r.RUE = 0.0f;
             r.daily->TMIN[140] = -90.0f;
             r.daily->TMAX[140] = 150.0f;
             r.daily->RAIN[140] = r.daily->IRR[140] = 0.0f;
         },
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestSeason s(26, 130, 1.0f);
        // Observed before the season is spoiled, so a row changes a day that already has weather.
        // The rain of 0.1 in is a valid value that the faulty ones replace.
        for (int day = 130; day <= 150; ++day) s.observe(day, 0.1f, 0.0f);
        c.spoil(s.record);
        // The cases change committed values, and the direct check below is made without an outlook
        // before it, so the working days are brought up to date here.
        copy_committed_to_working(s.record.daily);
        const SeasonCheck check = check_physical(&s.record);
        const Outlook o = s.outlook(26160);
        if (!c.reason) {
            EXPECT_TRUE(check.ok) << check.reason;
            EXPECT_NE(o.status, OutlookStatus::CANNOT_RUN) << o.reason;
            continue;
        }
        EXPECT_FALSE(check.ok);
        EXPECT_EQ(check.reason, c.reason);
        EXPECT_EQ(o.status, OutlookStatus::CANNOT_RUN);
        EXPECT_EQ(outlook_sentence(o), std::string("cannot run: ") + c.reason);
        EXPECT_TRUE(check_season(&s.record).ok) << "the model's own rules take it";
    }
    // A day's values in the units the user reads.
    TestSeason s(26, 130, 1.0f);
    s.observe(150, -9.0f, 0.0f);
    s.record.daily->TMIN[150] = 200.0f;
    copy_committed_to_working(s.record.daily);
    // The display units are shared by the whole program. They are switched for this one check and
    // put back before the comparison, so later texts are in US units again.
    set_display_units(Units::METRIC);
    const SeasonCheck metric = check_physical(&s.record);
    set_display_units(Units::US);
    // The limits are converted along with the value: 200 F is 93.3 C, and -90 and 150 F become
    // -67.8 and 65.6 C. The rain is -9 x 25.2 = -226.8 mm, again with the program's inch.
    EXPECT_EQ(metric.reason, "2026-05-30: the minimum temperature 93.3 C is outside -67.8 C to "
                             "65.6 C; 2026-05-30: the rain -226.8 mm is below 0");
}

} // namespace
