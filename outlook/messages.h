// The outlook's texts, referred to by name from code and tests. Texts holding
// %d or %s are printf formats.
#pragma once

namespace outlook_msg {

// Why a season cannot run.
constexpr char NO_LAYERS[] = "the soil profile has no layers";
constexpr char TOO_MANY_LAYERS[] = "the soil profile has more than %d layers";
constexpr char BOTTOMS[] = "layer bottoms must increase with depth (layer %d)";
constexpr char SOIL_VALUE[] = "soil layer %d holds a value that is not a number";
constexpr char DEPTH[] = "the management depth must be greater than 0";
constexpr char PHYLLOCHRON[] = "the phyllochron must be a number other than 0";
constexpr char NO_AVAILABLE_WATER[] = "the soil holds no available water in the management "
                                      "depth (drained upper limit equals lower limit)";
constexpr char PLANTING[] = "the planting date is not a day of the season's year";

// Values no field can have (outlook/physical.h). Layers and days say the first
// that breaks a rule, then how many more do.
constexpr char PLANTED_ON_DAY_366[] = "the season is planted on 31 December of a leap year, and "
                                      "the model's season ends on day 365, so no day of it is "
                                      "simulated";
constexpr char LL_BELOW_ZERO[] = "soil layer %d: the lower limit %.3f is below 0";
constexpr char LL_NOT_BELOW_DUL[] = "soil layer %d: the lower limit %.3f is not below the drained "
                                    "upper limit %.3f";
constexpr char DUL_ABOVE_SAT[] = "soil layer %d: the drained upper limit %.3f is above "
                                 "saturation %.3f";
constexpr char SAT_ABOVE_ONE[] = "soil layer %d: saturation %.3f is above 1";
constexpr char LAYER_BELOW_ZERO[] = "soil layer %d: the %s %g is below 0"; // layer, name, value
constexpr char INITIAL_WATER[] = "soil layer %d: the initial soil water %.3f is outside 0 to "
                                 "saturation %.3f";
constexpr char MORE_LAYERS[] = " (and %d more layers)";
// A crop parameter: its name, its value and the range (RANGE_...).
constexpr char CROP_VALUE[] = "the %s is %g, outside %s";
constexpr char RANGE_NOT_BELOW[] = "%g and above";
constexpr char RANGE_FROM_TO[] = "%g to %g";
constexpr char RANGE_ABOVE_TO[] = "above %g to %g";
constexpr char TRIGGER_RANGE[] = "the trigger is %g %%, outside 0 to 100 %%";
// A day: its date, "minimum" or "maximum", the value and the range, with
// their units as the display shows them.
constexpr char DAY_TEMPERATURE[] = "%s: the %s temperature %s is outside %s to %s";
constexpr char DAY_WATER[] = "%s: the %s %s is below 0"; // date, "rain" or "irrigation", amount
constexpr char MORE_DAYS[] = " (and %d more days)";
constexpr char MORE_REASONS[] = "; and %d more values no field can have";

// The sentence: status, refill, what it rests on, scenario range. The second
// %s after a date is PREDICTED or nothing.
constexpr char DUE[] = "irrigation due on %s%s, in %d day%s";
constexpr char OVERDUE[] = "irrigation overdue, below the trigger since %s%s";
constexpr char NOT_DUE[] = "irrigation not due before 31 December";
constexpr char NOT_PLANTED[] = "not planted yet (planting on %s)";
constexpr char FIRST_DUE[] = "; irrigation first due on %s%s, in %d day%s";
constexpr char FIRST_NOT_DUE[] = "; no day to 31 December falls below the trigger";
constexpr char SEASON_OVER[] = "season over: the %d season ended on 31 December";
constexpr char CANNOT_RUN[] = "cannot run: %s";
constexpr char PREDICTED[] = " (predicted)";
// The amounts are both units, the display's first ("4.0 in (101 mm)").
constexpr char REFILL[] = ": about %s refills the %s %s management depth";
// The management depth as the model counts it, in both units (DEPTH_US, DEPTH_METRIC).
constexpr char COUNTED_DEEPER[] = ", counted to %s in whole model layers";
constexpr char COUNTED_SHALLOWER[] = ", counted only to %s, where the soil profile ends";
// A depth in both units, the display's first.
constexpr char DEPTH_US[] = "%.1f in (%.0f cm)";
constexpr char DEPTH_METRIC[] = "%.0f cm (%.1f in)";
// A refill above the available water (both units), and why.
constexpr char REFILL_ABOVE_AVAILABLE[] = ", more than its %s of available water because %s";
constexpr char EVAPORATION_DRIES[] = "soil evaporation dries the top layers below their lower "
                                     "limit";
constexpr char STARTS_DRY[] = "the soil starts below its lower limit";
// The last day with weather and how long ago (TODAY, ONE_DAY_AGO or DAYS_AGO).
constexpr char ENTERED_TO[] = "weather entered to %s (%s)";
constexpr char TODAY[] = "today";
constexpr char ONE_DAY_AGO[] = "1 day ago";
constexpr char DAYS_AGO[] = "%d days ago";
constexpr char NONE_ENTERED[] = "no weather entered yet";
constexpr char NONE_ENTERED_OVER[] = "no weather entered";
constexpr char RESTS_ON_PREDICTED[] = ", so this rests on predicted days, which take the site's "
                                      "normals and no rain";
// The nine settings: what they vary, then their due days.
constexpr char SETTINGS_VARY[] = "the nine prediction settings, which vary cloud cover and "
                                 "temperature but never add rain,";
constexpr char RANGE[] = " give due days from %s (%s) to %s (%s)";
constexpr char FIELD[] = "%s: ";
constexpr char GROSS[] = "; apply %s gross at %.4g %% efficiency"; // the amount with its unit
constexpr char RUN_TIME[] = ", %.1f h at %s/h";
constexpr char PASSES[] = ", %d pass%s of %s";
constexpr char VOLUME[] = "; %.1f acre-in (%.0f m3)";
constexpr char LAST_READING[] = "; soil water read on %s: %d %%";
constexpr char AGREE[] = " all give %s";
constexpr char AGREE_OVERDUE[] = " all put today below the trigger";
constexpr char AGREE_OBSERVED[] = " cannot change it: every day up to it has weather entered";
constexpr char NONE_BY_YEAR_END[] = "not before 31 December";
constexpr char NO_DUE_DAY[] = "no due day before 31 December";
constexpr char TIED_COUNT[] = "%d settings";
constexpr char TIED_SEPARATOR[] = " / ";

// The days ahead in the sentence: the forecast, the plan and the outlook without it.
constexpr char WITH_FORECAST[] = "; with the forecast to %s";
constexpr char FORECAST_NO_RAIN[] = ", no rain";
// Amounts with their unit ("1.50 in", "38.1 mm").
constexpr char FORECAST_FIRST_RAIN[] = ", %s of rain on %s";
constexpr char FORECAST_MORE_RAIN[] = ", %s on %s";
constexpr char WITH_PLAN[] = "; with %s planned on %s";
constexpr char WITH_PLAN_MORE[] = ", %s on %s";
constexpr char WITHOUT_PLAN_DUE[] = " (without the plan due on %s)";
constexpr char WITHOUT_PLAN_OVERDUE[] = " (without the plan overdue)";
constexpr char WITHOUT_PLAN_NOT_DUE[] = " (without the plan not due before 31 December)";

// Why a planned irrigation or an end of irrigation is refused.
constexpr char PLAN_NOT_AHEAD[] = "%s is not after today (%s): a plan is for the days ahead";
constexpr char PLAN_OUTSIDE[] = "%s is not a day of the season (%s to %s)";
constexpr char PLAN_IRRIGATED[] = "%s already has %s of irrigation entered";
constexpr char PLAN_AMOUNT[] = "the amount planned on %s must be more than 0 and at most %s";
constexpr char PLAN_TWICE[] = "%s is planned twice";
constexpr char UNTIL_OUTSIDE[] = "the end of irrigation %s is not a day of %d, the season's year";

// The season's irrigation plan.
constexpr char PLAN_NONE[] = "no more irrigation to %s";
// Amounts in both units ("4.02 in (101 mm)") or with their unit ("4.02 in").
constexpr char PLAN_ONE[] = "1 more irrigation to %s, %s: ";
constexpr char PLAN_MANY[] = "%d more irrigations to %s, %s in total: ";
constexpr char PLAN_ITEM[] = "%s %s";
constexpr char PLAN_RANGE[] = "under the nine prediction settings, from the earliest due to "
                              "the latest, between %d and %d irrigations, %s to %s";
constexpr char PLAN_RANGE_SAME[] = "under the nine prediction settings, from the earliest due "
                                   "to the latest, %d irrigation%s, %s to %s";

// The season so far, and the Outlook dialog's lines.
constexpr char SO_FAR[] = "season so far: %d observed day%s, %.*f %s rain, %.*f %s irrigation; "
                          "below the trigger on %d observed and %d predicted day%s";
constexpr char DIALOG_REFILL[] = "Refill on %s: about %s";
constexpr char DIALOG_DEPTH[] = "Management depth %s, taken down to %.0f cm in "
                                "whole model layers: %s of available water";
constexpr char DIALOG_SETTING[] = "%s    %s%s"; // due day first: the dates line up
constexpr char DIALOG_EARLIEST[] = "  earliest";
constexpr char DIALOG_LATEST[] = "  latest";
constexpr char DIALOG_NO_SETTINGS[] = "none: the season is over, so no day is due";
constexpr char DIALOG_FORECAST[] = "Forecast %s, days to %s";
constexpr char DIALOG_NO_FORECAST[] = "No forecast: the days ahead take the normals. A forecast "
                                      "of the site goes in %s in the data folder.";
constexpr char DIALOG_PLAN_ITEM[] = "%s    %s";
constexpr char DIALOG_PLAN_LABEL[] = "Planned irrigation (what-if), date and %s:";
constexpr char DIALOG_BAD_PLAN[] = "A planned irrigation is a date YYYY-MM-DD and %s, "
                                   "not \"%s\" and \"%s\"";
constexpr char DIALOG_BAD_UNTIL[] = "The end of irrigation is a date YYYY-MM-DD, not \"%s\"";

// The trigger as the runner's table and the chart label it (TRGGR x 100).
constexpr char TRIGGER[] = "trigger: %.4g%%";
constexpr char DIALOG_CANNOT_RUN[] = "none: the season cannot run (%s)";

// The chart's labels at the refill day and beside the nine settings' range.
constexpr char CHART_DUE[] = "due: about %s";
constexpr char CHART_OVERDUE[] = "overdue: about %s today";
constexpr char CHART_AMOUNTS[] = "Rain and irrigation (%s)";
constexpr char CHART_RANGE[] = "nine settings: due %s to %s";
constexpr char CHART_AGREE[] = "nine settings: all due %s";
// The legend's observed and predicted days.
constexpr char CHART_OBSERVED_TO[] = "observed to %s";
constexpr char CHART_NONE_OBSERVED[] = "observed: none entered";
constexpr char CHART_PREDICTED[] = "predicted, no rain";

// The flag of a field whose weather is missing or old (outlook/farm.h).
constexpr char NO_WEATHER[] = "no weather entered";
constexpr char OLD_WEATHER[] = "no weather for %d days";

} // namespace outlook_msg
