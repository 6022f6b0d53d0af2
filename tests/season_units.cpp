// The units module: conversions with the program's inch, values as shown and
// as stored in both units, every value of the season file through a metric
// screen and back, what is told when a typed value is kept otherwise, the
// labels; and the remembered choice in the user's settings file: missing,
// unreadable, written, unwritable.
#include <sys/stat.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "io/settings.h"
#include "season/units.h"
#include "tests/config_home.h"
#include "tests/season_support.h"

namespace {

using namespace season_test;

// The program's inch is 2.52 cm, so 100.8 cm is exactly 40 inches. A change to 2.54 would alter
// the depths and water amounts that the other tests here expect.
TEST(Units, ConversionsUseTheProgramsInch) {
    EXPECT_DOUBLE_EQ(in_to_mm(1.0), 25.2); // not the international 25.4
    EXPECT_DOUBLE_EQ(mm_to_in(25.2), 1.0);
    EXPECT_DOUBLE_EQ(cm_to_in(100.8), 40.0);
    EXPECT_DOUBLE_EQ(cm_to_mm(2.52), 25.2);
    // The pairs are checked in both directions. Zero F is exactly -160/9 C, so the table can hold
    // only a rounded value, and the comparisons allow a small tolerance instead of asking for
    // equality.
    const struct {
        double f, c;
    } temperatures[] = {{32.0, 0.0}, {212.0, 100.0}, {-40.0, -40.0}, {68.0, 20.0}, {0.0, -17.7778}};
    for (const auto& t : temperatures) {
        EXPECT_NEAR(fahrenheit_to_celsius(t.f), t.c, 1e-4) << t.f;
        EXPECT_NEAR(celsius_to_fahrenheit(t.c), t.f, 1e-3) << t.c;
    }
}

// Showing and storing are separate paths. A shown value is converted without rounding and paired
// with a number of decimals, while a stored value is already rounded to the step the season keeps.
TEST(Units, ValuesAsShownAndAsStored) {
    struct Case {
        Quantity quantity;
        Units units;
        double season; // in the season's own unit
        double shown;
        int decimals;
    };
    // A temperature change scales without the 32 degree offset: -10 F of change is -10 * 5/9 =
    // -5.5556 C, while a temperature of 69 F is (69 - 32) * 5/9 = 20.5556 C. Depths are held in
    // centimetres, so for them it is the US display that converts: 100.8 / 2.52 = 40.
    const Case shown[] = {
        {Quantity::TEMPERATURE, Units::US, 69.0, 69.0, 0},
        {Quantity::TEMPERATURE, Units::METRIC, 69.0, 20.5556, 1},
        {Quantity::TEMP_CHANGE, Units::US, 10.0, 10.0, 0},
        {Quantity::TEMP_CHANGE, Units::METRIC, -10.0, -5.5556, 1},
        {Quantity::WATER, Units::US, 1.25, 1.25, 2},
        {Quantity::WATER, Units::METRIC, 1.25, 31.5, 1},
        {Quantity::DEPTH, Units::US, 100.8, 40.0, 2},
        {Quantity::DEPTH, Units::METRIC, 100.8, 100.8, 2},
    };
    for (const Case& c : shown) {
        SCOPED_TRACE(c.season);
        EXPECT_NEAR(shown_value(c.quantity, c.season, c.units), c.shown, 1e-4);
        EXPECT_EQ(shown_decimals(c.quantity, c.units), c.decimals);
    }

    struct Typed {
        Quantity quantity;
        Units units;
        double typed;
        float stored;
    };
    // Metric input is converted first and rounded afterwards: 100 mm / 25.2 = 3.968 in, kept as
    // 3.97, and 0.1 mm is 0.004 in, kept as 0. US temperatures and water are not rounded, so 65.9
    // stays 65.9.
    const Typed typed[] = {
        // US: as typed; depths times 2.52.
        {Quantity::TEMPERATURE, Units::US, 65.9, 65.9f},
        {Quantity::WATER, Units::US, 0.333, 0.333f},
        {Quantity::DEPTH, Units::US, 40.0, 100.8f},
        // Metric: the nearest whole deg F, hundredth of an inch, hundredth of a cm.
        {Quantity::TEMPERATURE, Units::METRIC, 20.3, 69.0f},  // 68.54
        {Quantity::TEMPERATURE, Units::METRIC, 20.25, 68.0f}, // 68.45
        {Quantity::TEMPERATURE, Units::METRIC, -40.0, -40.0f},
        {Quantity::WATER, Units::METRIC, 25.2, 1.0f},
        {Quantity::WATER, Units::METRIC, 100.0, 3.97f}, // 3.968
        {Quantity::WATER, Units::METRIC, 0.1, 0.0f},
        {Quantity::DEPTH, Units::METRIC, 100.806, 100.81f},
        {Quantity::DEPTH, Units::METRIC, 5.0, 5.0f},
    };
    for (const Typed& t : typed) {
        SCOPED_TRACE(t.typed);
        // The comparison is exact, so rounding must end on the very float that the decimal literal
        // gives, not merely near it.
        EXPECT_EQ(stored_value(t.quantity, t.typed, t.units), t.stored);
    }
    // A metric value that rounds to zero is stored as 0, never -0 ("-0" in the file).
    EXPECT_FALSE(std::signbit(stored_value(Quantity::TEMPERATURE, -17.9, Units::METRIC)));
    // -0.1 mm is about -0.004 in, which rounds to zero from below. Negative zero compares equal to
    // 0, so only the sign bit can tell them apart.
    EXPECT_FALSE(std::signbit(stored_value(Quantity::WATER, -0.1, Units::METRIC)));
    // Past a float's range the value is not finite, so a screen refuses it.
    EXPECT_TRUE(std::isinf(stored_value(Quantity::TEMPERATURE, 3e38, Units::METRIC)));
    EXPECT_TRUE(std::isinf(stored_value(Quantity::DEPTH, -3e38, Units::US)));
}

// What a metric screen shows of any value the season file holds, typed back,
// stores that value again, and is never told as kept otherwise.
TEST(Units, EverySeasonValueShownInMetricTypesBackToItself) {
    // The round trip works because the metric display step is finer than the stored step. One
    // decimal of a degree C is off by at most 0.05 C, or 0.09 F, well under the half degree that
    // would reach another whole F: 69 F shows as 20.6, which is 69.08 F and rounds back to 69.
    auto through_screen = [](Quantity quantity, float value) {
        char text[64];
        std::snprintf(text, sizeof text, "%.*f", shown_decimals(quantity, Units::METRIC),
                      shown_value(quantity, value, Units::METRIC));
        const float typed = std::strtof(text, nullptr);
        // EXPECT is needed here because ASSERT returns without a value, which a lambda returning a
        // float does not allow.
        EXPECT_FALSE(stored_differs(quantity, typed, Units::METRIC)) << value << " " << text;
        return stored_value(quantity, typed, Units::METRIC);
    };
    for (int f = -90; f <= 150; ++f)
        ASSERT_EQ(through_screen(Quantity::TEMPERATURE, float(f)), float(f)) << f;
    for (int hundredths = 0; hundredths <= 9999; ++hundredths) {
        // Dividing as a double and narrowing once gives the float nearest to the decimal, which
        // the exact comparison below relies on.
        const float inches = static_cast<float>(hundredths / 100.0);
        ASSERT_EQ(through_screen(Quantity::WATER, inches), inches) << hundredths;
    }
    // A step of 7 shares no factor with 100, so the samples still meet every pair of decimals
    // between 0 and 300 cm.
    for (int hundredths = 0; hundredths <= 30000; hundredths += 7) {
        const float cm = static_cast<float>(hundredths / 100.0);
        ASSERT_EQ(through_screen(Quantity::DEPTH, cm), cm) << hundredths;
    }
}

// The user is told only when the kept value is off by more than about one step of the display.
// Both 0.38 mm and 0.4 mm are kept as 0.02 in and shown as 0.5 mm, but only 0.38 is far enough
// away to be told.
TEST(Units, TypedValuesKeptOtherwiseAreTold) {
    struct Case {
        Quantity quantity;
        double typed;
        bool told;
        const char* kept; // shown_text of the stored value
    };
    const Case cases[] = {
        {Quantity::TEMPERATURE, 20.3, true, "20.6 C"}, // 69 F
        {Quantity::TEMPERATURE, 21.0, false, "21.1 C"}, // 70 F: one tenth off
        {Quantity::TEMPERATURE, 20.0, false, "20.0 C"},
        {Quantity::WATER, 0.38, true, "0.5 mm"},  // 0.02 in
        {Quantity::WATER, 0.4, false, "0.5 mm"},  // one tenth off
        {Quantity::WATER, 0.1, false, "0.0 mm"},
        {Quantity::WATER, 0.12, true, "0.0 mm"},
        {Quantity::WATER, 0.13, true, "0.3 mm"},
        {Quantity::DEPTH, 10.123, false, "10.12 cm"},
        {Quantity::DEPTH, 10.5, false, "10.50 cm"},
        {Quantity::TEMPERATURE, 3e38, true, "inf C"}, // beyond a float: refused by the screens
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(stored_differs(c.quantity, c.typed, Units::METRIC), c.told);
        // The same numbers typed on a US screen must not be reported, since none of them is
        // rounded to a coarser step there.
        EXPECT_FALSE(stored_differs(c.quantity, c.typed, Units::US));
        EXPECT_EQ(shown_text(c.quantity, stored_value(c.quantity, c.typed, Units::METRIC),
                             Units::METRIC),
                  c.kept);
    }
    // stored_text takes no display units: it names the value in the season's own unit, so a depth
    // reads in cm.
    EXPECT_EQ(stored_text(Quantity::TEMPERATURE, 69.0f), "69 F");
    EXPECT_EQ(stored_text(Quantity::WATER, 0.02f), "0.02 in");
    EXPECT_EQ(stored_text(Quantity::DEPTH, 10.12f), "10.12 cm");
}

TEST(Units, LabelsAndNamesInBothUnits) {
    struct Case {
        Quantity quantity;
        Units units;
        const char *symbol, *word, *key;
    };
    const Case cases[] = {
        {Quantity::TEMPERATURE, Units::US, "F", "F", "f"},
        {Quantity::TEMPERATURE, Units::METRIC, "C", "C", "c"},
        {Quantity::TEMP_CHANGE, Units::METRIC, "C", "C", "c"},
        {Quantity::WATER, Units::US, "in", "inches", "in"},
        {Quantity::WATER, Units::METRIC, "mm", "mm", "mm"},
        {Quantity::DEPTH, Units::US, "in", "inches", "in"},
        {Quantity::DEPTH, Units::METRIC, "cm", "cm", "cm"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        EXPECT_STREQ(unit_symbol(c.quantity, c.units), c.symbol);
        EXPECT_STREQ(unit_word(c.quantity, c.units), c.word);
        EXPECT_STREQ(unit_key(c.quantity, c.units), c.key);
    }
    // The amount is given in centimetres and the second argument sets the decimals of the inches;
    // millimetres are shown whole. 10.16 / 2.52 = 4.032 gives 4.0 or 4.03, and 101.6 mm gives 102.
    // The display units decide which comes first.
    EXPECT_EQ(water_in_both(10.16, 1, Units::US), "4.0 in (102 mm)");
    EXPECT_EQ(water_in_both(10.16, 2, Units::METRIC), "102 mm (4.03 in)");

    Units units = Units::US;
    EXPECT_TRUE(parse_units("metric", &units));
    EXPECT_EQ(units, Units::METRIC);
    EXPECT_TRUE(parse_units("us", &units));
    EXPECT_EQ(units, Units::US);
    // Names must match exactly, including case and trailing blanks, and a refused name must leave
    // the caller's value alone.
    for (const char* other : {"", "US", "si", "metric "}) EXPECT_FALSE(parse_units(other, &units));
    EXPECT_EQ(units, Units::US);
}

// --- the remembered choice ---

class UnitsSetting : public ::testing::Test {
  protected:
    // Declared first because config and settings are initialised from its path, and members are
    // initialised in order of declaration.
    TempDir home;
    UserConfigHome config{home.path()};
    MessageLog log; // nothing about the settings is ever shown
    const fs::path settings = UserConfigHome::settings(home.path());

    // This runs after each test of the fixture, so a failed read or write that puts up a message
    // fails the test even if its result is right.
    void TearDown() override { EXPECT_TRUE(log.texts().empty()); }
};

TEST_F(UnitsSetting, MissingOrUnreadableFileMeansUsUnits) {
    // The later checks write to this path themselves, so it must first be shown to be the one the
    // program uses.
    EXPECT_EQ(settings_path(), settings.string());
    EXPECT_EQ(remembered_units(), Units::US) << "no folder";
    fs::create_directories(settings.parent_path());
    EXPECT_EQ(remembered_units(), Units::US) << "no file";

    struct Case {
        const char* name;
        std::string text;
        Units units;
    };
    // Unusable content falls back to US instead of failing. The NUL case needs the explicit length
    // 14, because a plain literal would end at the NUL. That case and the 70013 byte one both hold
    // a valid metric line, so US shows that the whole file is refused.
    const Case cases[] = {
        {"metric", "units=metric\n", Units::METRIC},
        {"us", "units=us\n", Units::US},
        {"CR LF and other settings", "colour=green\r\nunits=metric\r\n", Units::METRIC},
        {"the last line counts", "units=metric\nunits=us\n", Units::US},
        {"no line end", "units=metric", Units::METRIC},
        {"an unknown value", "units=si\n", Units::US},
        {"a longer name", "units_old=metric\n", Units::US},
        {"empty", "", Units::US},
        {"a NUL byte", std::string("units=metric\n\0", 14), Units::US},
        {"too long to be ours", "units=metric\n" + std::string(70000, '#'), Units::US},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write_file(settings.string(), c.text);
        EXPECT_EQ(remembered_units(), c.units);
    }

    // The path must be freed before something of another kind can be created there.
    fs::remove(settings);
    fs::create_directory(settings);
    EXPECT_EQ(remembered_units(), Units::US) << "a folder";
    fs::remove(settings);
    // Opening a FIFO for reading normally blocks until a writer appears, and there is none here,
    // so a plain open would hang the test instead of failing it.
    ASSERT_EQ(::mkfifo(settings.c_str(), 0600), 0);
    EXPECT_EQ(remembered_units(), Units::US) << "a FIFO, read without waiting";
}

TEST_F(UnitsSetting, RememberedChoiceKeepsTheOtherLines) {
    std::string error;
    // Nothing exists yet, so this call must create the folder as well as the file; the folder must
    // be open to its owner alone.
    ASSERT_TRUE(remember_units(Units::METRIC, &error)) << error;
    EXPECT_EQ(read_file(settings.string()), "units=metric\n");
    EXPECT_EQ(remembered_units(), Units::METRIC);
    EXPECT_EQ(fs::status(settings.parent_path()).permissions(), fs::perms::owner_all);

    write_file(settings.string(), "colour=green\nunits=metric\nunits=metric\nsize=2\n");
    ASSERT_TRUE(remember_units(Units::US, &error)) << error;
    // The new choice takes the place of the first units line and the duplicate goes, while the
    // other lines keep their text and order.
    EXPECT_EQ(read_file(settings.string()), "colour=green\nunits=us\nsize=2\n");
    EXPECT_EQ(remembered_units(), Units::US);
    EXPECT_EQ(read_setting("colour"), "green");
}

TEST_F(UnitsSetting, UnwritableFileSaysWhy) {
    // The settings folder's place is taken by a file.
    write_file((home.path() / "dewlet").string(), "not a folder");
    std::string error;
    EXPECT_FALSE(remember_units(Units::METRIC, &error));
    EXPECT_NE(error.find((home.path() / "dewlet").string()), std::string::npos) << error;
    EXPECT_EQ(remembered_units(), Units::US);

    // The settings file's place is taken by a folder.
    fs::remove(home.path() / "dewlet");
    fs::create_directories(settings);
    // Without clearing, text left from the first failure could satisfy or confuse the check below.
    error.clear();
    EXPECT_FALSE(remember_units(Units::METRIC, &error));
    EXPECT_NE(error.find(settings.string()), std::string::npos) << error;
    // A failed write must not remove or replace what stands in the file's place.
    EXPECT_TRUE(fs::is_directory(settings));
}

TEST_F(UnitsSetting, FolderFollowsTheXdgRules) {
    const char* was = std::getenv("HOME");
    // The text is copied because setenv and unsetenv may invalidate the pointer from getenv;
    // afterwards that pointer serves only to tell whether HOME was set.
    const std::string real_home = was ? was : "";
    ::setenv("HOME", home.path().c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", "relative/path", 1); // not absolute: ignored
    EXPECT_EQ(user_config_folder(), (home.path() / ".config" / "dewlet").string());
    ::unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(user_config_folder(), (home.path() / ".config" / "dewlet").string());
    ::unsetenv("HOME");
    // With neither variable there is no folder at all: reading still gives US, but remembering
    // must fail and give a reason.
    EXPECT_EQ(user_config_folder(), "");
    EXPECT_EQ(remembered_units(), Units::US);
    std::string error;
    EXPECT_FALSE(remember_units(Units::METRIC, &error));
    EXPECT_FALSE(error.empty());
    // The environment belongs to the whole process, so HOME is put back for later tests; if it was
    // unset at the start, it is already unset again.
    if (was) ::setenv("HOME", real_home.c_str(), 1);
}

} // namespace
