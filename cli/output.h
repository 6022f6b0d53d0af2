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
// (write_season); with `season_plan` the lines end with the plan's count and
// total. With `reading_column` the CSV rows end in a column "reading" (1 on a
// day a soil-water reading replaced the water): given when a season of the
// run has readings, so other runs keep their columns.
void begin_output(std::FILE* out, OutputFormat format, bool summary, bool season_plan,
                  bool reading_column);
void write_season(std::FILE* out, OutputFormat format, const SeasonRun& run, int index,
                  bool reading_column);
void write_summary(std::FILE* out, OutputFormat format, const SeasonRun& run, int index);
void end_output(std::FILE* out, OutputFormat format);
