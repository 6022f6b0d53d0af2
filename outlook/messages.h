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
constexpr char FIELD[] = "%s: ";
constexpr char GROSS[] = "; apply %s gross at %.4g %% efficiency"; // the amount with its unit
constexpr char RUN_TIME[] = ", %.1f h at %s/h";
constexpr char PASSES[] = ", %d pass%s of %s";
constexpr char VOLUME[] = "; %.1f acre-in (%.0f m3)";
constexpr char LAST_READING[] = "; soil water read on %s: %d %%";
constexpr char AGREE[] = "all nine prediction settings agree";
constexpr char NONE_BY_YEAR_END[] = "not before 31 December";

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

// The trigger as the runner's table and the chart label it (TRGGR x 100).
constexpr char TRIGGER[] = "trigger: %.4g%%";

// The chart's labels at the refill day and beside the nine settings' range.
constexpr char CHART_DUE[] = "due: about %s";
constexpr char CHART_OVERDUE[] = "overdue: about %s today";
constexpr char CHART_AMOUNTS[] = "Rain and irrigation (%s)";
constexpr char CHART_RANGE[] = "nine settings: due %s to %s";
constexpr char CHART_AGREE[] = "nine settings: all due %s";

} // namespace outlook_msg
