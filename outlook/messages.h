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

// The sentence: status, refill, scenario range.
constexpr char DUE[] = "irrigation due on %s, in %d day%s";
constexpr char OVERDUE[] = "irrigation overdue, below the trigger since %s";
constexpr char NOT_DUE[] = "irrigation not due before 31 December";
constexpr char NOT_PLANTED[] = "not planted yet (planting on %s)";
constexpr char FIRST_DUE[] = "; irrigation first due on %s, in %d day%s";
constexpr char FIRST_NOT_DUE[] = "; no day to 31 December falls below the trigger";
constexpr char SEASON_OVER[] = "season over: the %d season ended on 31 December";
constexpr char CANNOT_RUN[] = "cannot run: %s";
// The amounts are both units, the display's first ("4.0 in (101 mm)").
constexpr char REFILL[] = ": about %s refills the %s %s management depth";
constexpr char RANGE[] = "under the nine prediction settings due between %s (%s) and %s (%s)";
constexpr char AGREE[] = "all nine prediction settings agree";
constexpr char NONE_BY_YEAR_END[] = "not before 31 December";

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
constexpr char SO_FAR[] = "season so far: %d observed day%s, %.*f %s rain, %.*f %s irrigation, "
                          "%d day%s below the trigger";
constexpr char DIALOG_REFILL[] = "Refill on %s: about %s";
constexpr char DIALOG_DEPTH[] = "Management depth %s, taken down to %.0f cm in "
                                "whole model layers: %s of available water";
constexpr char DIALOG_DEPTH_US[] = "%.1f in (%.0f cm)";
constexpr char DIALOG_DEPTH_METRIC[] = "%.0f cm (%.1f in)";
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

// The chart's labels at the refill day and beside the nine settings' range.
constexpr char CHART_DUE[] = "due: about %s";
constexpr char CHART_OVERDUE[] = "overdue: about %s today";
constexpr char CHART_AMOUNTS[] = "Rain and irrigation (%s)";
constexpr char CHART_RANGE[] = "nine settings: due %s to %s";
constexpr char CHART_AGREE[] = "nine settings: all due %s";

} // namespace outlook_msg
