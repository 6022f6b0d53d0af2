// One model run of a season: the working daily arrays turned into the model's
// units, the trace file "OUT", and one call of the model entry.
#pragma once

#include <string>

#include "run/model_inputs.h"
#include "season/record.h"

// The model simulates from the planting day to day 365: 31 December of a leap
// year has no soil water, and is shown without one.
constexpr int LAST_SIMULATED_DAY = 365;
// The soil profile holds layers and every array the model reads.
bool has_soil_arrays(const SoilProfile& soil);

// Called just before and just after the model call (the running notice).
using NoticeHook = void (*)();

// Runs the model on the season's working arrays, with predicted days taking
// the normals plus predicted_temp_offset (deg F) and the radiation factor of
// predicted_cover. Returns the daily fractions of available water (DAY_SLOTS
// floats by day of year, 0.0 outside planting..365), from alloc_or_exit: the
// caller releases it. Either hook may be null. Null, with the reason in *why
// (or without why, shown): with the model not run when refused_model_output
// gives a reason ("Cannot run the model: %s"), or when a day's fraction is
// not a finite number, which no soil water is ("The model cannot run on this
// season: %s"). The trace "OUT" is written as the safe save writes; when it
// or the model's report cannot be written the run goes on, and the first
// such failure of the process is shown.
float* run_model(SeasonRecord* season, char predicted_cover, float predicted_temp_offset,
                 NoticeHook show_notice, NoticeHook remove_notice, std::string* why = nullptr);

// Days 1..DAY_SLOTS-1 of the working arrays in model units under a prediction
// setting, as every run takes them, into days[] (DAY_SLOTS slots; slot 0 is
// all 0.0).
void season_inputs(const SeasonRecord* season, char predicted_cover, float predicted_temp_offset,
                   DayInputs* days);

// Writes the trace "OUT" of those days in the current folder, as every
// run_model call does: built in memory, written as the safe save writes in
// place; when it cannot be written the run goes on, and the first such
// failure of the process is shown.
void write_trace(const SeasonRecord* season, const DayInputs* days);

// The size of the report "wbmodel.out" in the current folder, -1 when there
// is none; and, from the size before a run, the first report of the process
// that did not grow shown as a failure to write it.
long long report_size();
void check_report_grew(long long before);

// "" when the day's fractions from planting day plday to day 365 are all
// finite numbers, else why the model cannot run on the season (the first day
// that is not).
std::string unfinite_result(const float* fractions, int plday);

// Why no run may start: the current folder is another user's, or the trace
// "OUT" or the report "wbmodel.out" in it is a symbolic link or something
// other than a regular file (a FIFO would hold the run for ever, a device
// swallow it), as "OUT: it is a FIFO (named pipe), not a regular file"; ""
// when both may be written.
std::string refused_model_output();
