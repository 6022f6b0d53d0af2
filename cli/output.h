// The runner's three output formats: a table for people, CSV and JSON for
// programs, all with the same content (the JSON adds the model inputs).
#pragma once

#include <cstdio>

#include "cli/options.h"
#include "cli/season_run.h"

// Called once before the first season, once per season that ran (index
// counts from 0) and once after the last; together they make one document.
void begin_output(std::FILE* out, OutputFormat format);
void write_season(std::FILE* out, OutputFormat format, const SeasonRun& run, int index);
void end_output(std::FILE* out, OutputFormat format);

// The summary line of a season: "irrigation due on DATE" or the line saying
// no day falls below the trigger.
std::string due_text(const SeasonRun& run);
