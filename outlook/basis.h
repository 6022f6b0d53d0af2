// What an outlook rests on, as data and in words: the last day with weather
// entered and the days since it, which dates rest on predicted days (the
// site's normals with no rain), how deep the management depth is counted in
// whole model layers, why a refill can exceed the available water, and which
// of the nine settings share the earliest or the latest due day.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "outlook/outlook.h"
#include "season/record.h"
#include "season/units.h"

// Fills last_observed, days_without_data and first_predicted of `out` from the
// season's working days, as the model takes them (a day with its minimum
// temperature is observed), and starts_dry from its soil. For a planting date that is no day of the
// season's year they stay 0 but days_without_data, which is -1: not known.
void fill_data_basis(const SeasonRecord* season, int32_t today, Outlook* out);

// The soil water of `date` (a day of the season; day 366 has day 365's)
// rests on a predicted day: a day without data from planting to it.
bool rests_on_predicted(const Outlook& outlook, int32_t date);
// The status rests on predicted days: today's soil water when overdue, the
// due day's when due, 31 December's when not due.
bool status_rests_on_predicted(const Outlook& outlook);
// " (predicted)" after a date whose soil water rests on predicted days, or "".
const char* predicted_mark(const Outlook& outlook, int32_t date);

// "weather entered to DATE (N days ago)" or "no weather entered yet", and
// when the status rests on predicted days, that it does and what they assume;
// "" for a season that cannot run.
std::string data_basis_text(const Outlook& outlook);

// A depth as the settings show it, in inches or cm: whole without decimals,
// else one decimal.
std::string depth_text(double cm, Units units = display_units());
// A depth in both units, the display's first: "49.6 in (125 cm)", "125 cm (49.6 in)".
std::string depth_in_both(double cm, Units units = display_units());
// ", counted to 49.6 in (125 cm) in whole model layers" when the layers the
// model takes end deeper than the management depth, ", counted only to ...,
// where the soil profile ends" when shallower, else "".
std::string depth_counted_text(const Outlook& outlook, Units units = display_units());
// When the refill exceeds the management depth's available water (the soil
// is drier than its lower limit): how much that is and why (the soil started
// below it, or soil evaporation dried the top layers past it); else "".
std::string refill_reason_text(const Outlook& outlook, Units units = display_units());

// The settings whose due day is that of setting k, in list order.
std::vector<int> tied_settings(const Outlook& outlook, int k);
// Their names ("sunny, hot / sunny, mild"), or how many they are when more
// than three ("5 settings").
std::string tied_names(const Outlook& outlook, int k);
