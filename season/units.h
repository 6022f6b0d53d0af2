// The units a user reads and types: US (deg F, inches) or metric (deg C,
// millimetres of water, centimetres of depth). The season file and the model
// keep their own units; every screen and output converts here, where a value
// is shown or read, so the US display stays exactly as it was. The choice is
// one program-wide setting, remembered for the desktop user.
#pragma once

#include <string>

enum class Units { US, METRIC };

// The units every screen and output of the process shows: US until set (the
// runner sets them from --units, the desktop program from the remembered
// choice and its View menu).
Units display_units();
void set_display_units(Units units);

// "us" or "metric", as the command line and the settings file write them.
const char* units_name(Units units);
// False, leaving *units alone, for any other text.
bool parse_units(const std::string& text, Units* units);

// The units remembered for the user: US when the settings file is missing,
// cannot be read or names none. Nothing is shown.
Units remembered_units();
// Remembers the units for the user; false with the reason in *error.
bool remember_units(Units units, std::string* error);

// Conversions. The inch is the program's own 2.52 cm (CM_PER_INCH) both ways,
// so 25.2 mm, not the 25.4 mm of the international inch: a millimetre typed is
// the millimetre the model gets.
double fahrenheit_to_celsius(double fahrenheit);
double celsius_to_fahrenheit(double celsius);
double cm_to_in(double cm);
double cm_to_mm(double cm);
double in_to_mm(double in);
double mm_to_in(double mm);

// An amount of water in cm in both units, the display's first: "4.0 in (101
// mm)" or "101 mm (4.0 in)", inches with `inch_decimals`, mm whole.
std::string water_in_both(double cm, int inch_decimals, Units units = display_units());

// What a shown value measures, each with its unit in either system.
enum class Quantity {
    TEMPERATURE, // the season keeps deg F; shown deg F or deg C
    TEMP_CHANGE, // a difference of deg F (the predicted offset); deg F or deg C
    WATER,       // rain, irrigation and amounts of water: inches or mm
    DEPTH,       // soil depths, kept in cm: inches or cm
};

// A value in the season's own unit (deg F; inches of water; cm of depth) as
// shown in `units`.
double shown_value(Quantity quantity, double value, Units units = display_units());
// An amount of water in cm (the model's unit), as shown: inches or mm.
double shown_water_cm(double cm, Units units = display_units());
// The decimals a screen shows and takes the value with: deg F whole, deg C to
// a tenth; inches of water to a hundredth, mm to a tenth; depths to a
// hundredth of an inch or of a cm. The tenths of metric are finer than the
// season's steps (a whole deg F, 0.252 mm), so a value shown and typed back
// stores what it was.
int shown_decimals(Quantity quantity, Units units = display_units());

// A value typed in `units` in the season's own unit. US values are taken as
// typed (depths times 2.52); metric ones are stored at the season file's
// precision: the nearest whole deg F, hundredth of an inch, hundredth of a cm.
// Not finite when the conversion leaves the range of a float.
float stored_value(Quantity quantity, double typed, Units units = display_units());
// True when a value typed in metric would not be shown back as typed: the
// stored value, converted back, differs from it by more than the display's
// last digit. Always false in US units, where the value is kept as typed.
bool stored_differs(Quantity quantity, double typed, Units units = display_units());

// A value in the season's own unit as shown, with its unit: "20.6 C", "0.5 mm".
std::string shown_text(Quantity quantity, double value, Units units = display_units());
// A value as the season file keeps it, with its unit: "69 F", "0.02 in", "5.12 cm".
std::string stored_text(Quantity quantity, double value);

// "F" / "C", "in" / "mm", "in" / "cm": the unit after a number.
const char* unit_symbol(Quantity quantity, Units units = display_units());
// "F" / "C", "inches" / "mm", "inches" / "cm": the unit as a label shows it.
const char* unit_word(Quantity quantity, Units units = display_units());
// "f" / "c", "in" / "mm", "in" / "cm": the end of a column or key name
// ("rain_mm", "tmin_c").
const char* unit_key(Quantity quantity, Units units = display_units());
