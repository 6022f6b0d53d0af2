// The runner's three output formats: a table for people, CSV and JSON for
// programs, all with the same content (the JSON adds the model inputs).
#pragma once

#include <cstdio>

#include "cli/options.h"
#include "cli/season_run.h"

// The version of the JSON document's layout, its first key.
constexpr int JSON_SCHEMA_VERSION = 2;

// Called once before the first season, once per season that ran (index
// counts from 0) and once after the last; together they make one document.
// With `summary` each season is one line (write_summary) instead of its days
// (write_season); with `season_plan` the lines end with the plan's count and total.
void begin_output(std::FILE* out, OutputFormat format, bool summary, bool season_plan);
void write_season(std::FILE* out, OutputFormat format, const SeasonRun& run, int index);
void write_summary(std::FILE* out, OutputFormat format, const SeasonRun& run, int index);
void end_output(std::FILE* out, OutputFormat format);
