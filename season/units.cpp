/*
 * Turns values from the season's units (deg F, inches of water, cm of depth) into what a screen
 * shows, and typed numbers back again. The quantity picks the conversion and the units pick the
 * branch; shown_value and stored_value must stay inverse to each other, or a value shown and typed
 * back would drift. The only state is one process-wide choice, US until set_display_units is
 * called. The remembered choice lives in the settings: reading or writing it does not change the
 * display, so a caller has to set that as well.
 */
#include "season/units.h"

#include <cfloat>
#include <cmath>

#include "io/common.h"
#include "io/settings.h"
#include "season/record.h"

namespace {

constexpr double FREEZING_F = 32.0;
constexpr double CELSIUS_PER_FAHRENHEIT = 0.5555555555555556; // 5/9, as the model's inputs take it
constexpr double FAHRENHEIT_PER_CELSIUS = 1.8;
constexpr double MM_PER_CM = 10.0;
constexpr double INCH_PER_CM = 1.0 / CM_PER_INCH;
constexpr double HUNDREDTHS = 100.0;
constexpr char UNITS_SETTING[] = "units";

// Read anew at each call that omits its units, since the default arguments in the header call
// display_units().
Units shown_units = Units::US;

// The nearest hundredth.
double hundredths(double value) {
    return std::round(value * HUNDREDTHS) / HUNDREDTHS;
}

// A double as a float, infinite (of its sign) where it passes a float's range.
float as_float(double value) {
    // NaN fails this comparison too and comes out as plus infinity, so one isfinite test on the
    // result catches both cases.
    if (std::fabs(value) <= FLT_MAX) return static_cast<float>(value) + 0.0f; // -0 as 0
    return value < 0 ? -INFINITY : INFINITY;
}

} // namespace

Units display_units() {
    return shown_units;
}

void set_display_units(Units units) {
    shown_units = units;
}

const char* units_name(Units units) {
    return units == Units::METRIC ? "metric" : "us";
}

bool parse_units(const std::string& text, Units* units) {
    for (Units u : {Units::US, Units::METRIC}) {
        if (text == units_name(u)) {
            *units = u;
            return true;
        }
    }
    return false;
}

Units remembered_units() {
    Units units = Units::US;
    // The result can be ignored because parse_units leaves the US default in place for an empty or
    // unknown setting.
    parse_units(read_setting(UNITS_SETTING), &units);
    return units;
}

bool remember_units(Units units, std::string* error) {
    return write_setting(UNITS_SETTING, units_name(units), error);
}

double fahrenheit_to_celsius(double fahrenheit) {
    return (fahrenheit - FREEZING_F) * CELSIUS_PER_FAHRENHEIT;
}

double celsius_to_fahrenheit(double celsius) {
    return celsius * FAHRENHEIT_PER_CELSIUS + FREEZING_F;
}

double cm_to_in(double cm) {
    return cm / CM_PER_INCH;
}

double cm_to_mm(double cm) {
    return cm * MM_PER_CM;
}

double in_to_mm(double in) {
    return cm_to_mm(in * CM_PER_INCH);
}

double mm_to_in(double mm) {
    return cm_to_in(mm / MM_PER_CM);
}

std::string water_in_both(double cm, int inch_decimals, Units units) {
    if (units == Units::METRIC)
        return format_text("%.0f mm (%.*f in)", cm_to_mm(cm), inch_decimals, cm_to_in(cm));
    return format_text("%.*f in (%.0f mm)", inch_decimals, cm_to_in(cm), cm_to_mm(cm));
}

double shown_value(Quantity quantity, double value, Units units) {
    // Depths in inches as the settings have always shown them: times the
    // reciprocal of the inch, which can differ from a division in the last bit.
    if (units == Units::US) return quantity == Quantity::DEPTH ? value * INCH_PER_CM : value;
    switch (quantity) {
    case Quantity::TEMPERATURE:
        return fahrenheit_to_celsius(value);
    case Quantity::TEMP_CHANGE:
        // A difference takes no 32 degree offset: a change of 9 F is 5 C, while a temperature of 9
        // F is about -12.8 C.
        return value * CELSIUS_PER_FAHRENHEIT;
    case Quantity::WATER:
        return in_to_mm(value);
    case Quantity::DEPTH:
        break;
    }
    return value;
}

double shown_water_cm(double cm, Units units) {
    return units == Units::METRIC ? cm_to_mm(cm) : cm_to_in(cm);
}

int shown_decimals(Quantity quantity, Units units) {
    switch (quantity) {
    case Quantity::TEMPERATURE:
    case Quantity::TEMP_CHANGE:
        return units == Units::METRIC ? 1 : 0;
    case Quantity::WATER:
        return units == Units::METRIC ? 1 : 2;
    case Quantity::DEPTH:
        break;
    }
    return 2;
}

// Metric input is rounded in the season's unit, not the typed one: 20.6 C is 69.08 F and is stored
// as 69, and 0.5 mm is 0.0198 in and is stored as 0.02.
float stored_value(Quantity quantity, double typed, Units units) {
    if (units == Units::US) // typed into a float: as it is
        return quantity == Quantity::DEPTH ? as_float(typed * CM_PER_INCH)
                                           : static_cast<float>(typed);
    switch (quantity) {
    case Quantity::TEMPERATURE:
        return as_float(std::round(celsius_to_fahrenheit(typed)));
    case Quantity::TEMP_CHANGE:
        // Not rounded, unlike a temperature: a change of 1 C is stored as 1.8 F.
        return as_float(typed / CELSIUS_PER_FAHRENHEIT);
    case Quantity::WATER:
        return as_float(hundredths(mm_to_in(typed)));
    case Quantity::DEPTH:
        break;
    }
    return as_float(hundredths(typed));
}

// Makes the round trip through stored_value and shown_value: 20.3 C is stored as 69 F and shown as
// 20.6, three steps of 0.1 away, so true; 0.4 mm is stored as 0.02 in and shown as 0.5, one step
// away, so false.
bool stored_differs(Quantity quantity, double typed, Units units) {
    if (units == Units::US) return false;
    const double step = std::pow(10.0, -shown_decimals(quantity, units));
    const double stored = stored_value(quantity, typed, units);
    // An overflow is reported as a difference here, before infinity enters the arithmetic below.
    if (!std::isfinite(stored)) return true;
    const double shown = std::round(shown_value(quantity, stored, units) / step) * step;
    // One step exactly, however float and binary fractions round it, is not more.
    return std::fabs(shown - typed) > step * (1.0 + 1e-3);
}

std::string shown_text(Quantity quantity, double value, Units units) {
    return format_text("%.*f %s", shown_decimals(quantity, units),
                       shown_value(quantity, value, units), unit_symbol(quantity, units));
}

std::string stored_text(Quantity quantity, double value) {
    // The file's own precision: whole deg F, hundredths of an inch or a cm.
    if (quantity == Quantity::DEPTH) return format_text("%.2f cm", value);
    // US decimals and symbols fit here because the season keeps these quantities in US units;
    // depth, kept in cm, has already returned.
    return format_text("%.*f %s", shown_decimals(quantity, Units::US), value,
                       unit_symbol(quantity, Units::US));
}

const char* unit_symbol(Quantity quantity, Units units) {
    const bool metric = units == Units::METRIC;
    switch (quantity) {
    case Quantity::TEMPERATURE:
    case Quantity::TEMP_CHANGE:
        return metric ? "C" : "F";
    case Quantity::WATER:
        return metric ? "mm" : "in";
    case Quantity::DEPTH:
        break;
    }
    return metric ? "cm" : "in";
}

const char* unit_word(Quantity quantity, Units units) {
    if (units == Units::US && (quantity == Quantity::WATER || quantity == Quantity::DEPTH))
        return "inches";
    return unit_symbol(quantity, units);
}

const char* unit_key(Quantity quantity, Units units) {
    switch (quantity) {
    case Quantity::TEMPERATURE:
    case Quantity::TEMP_CHANGE:
        return units == Units::METRIC ? "c" : "f";
    case Quantity::WATER:
    case Quantity::DEPTH:
        break;
    }
    return unit_symbol(quantity, units);
}
