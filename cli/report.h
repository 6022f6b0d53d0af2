// dewlet-run --report: the farm on one self-contained web page. The fields'
// table in urgency order (outlook/farm.h) with each field's status sentence,
// due date, refill, weather flag and a small chart of its soil water, then
// each field's full chart (inline SVG from libdewlet_chart) with the nine
// prediction settings' due days. No scripts and nothing fetched: the page
// reads as it is, on a screen of any width and printed on A4 or Letter.
#pragma once

#include <string>
#include <vector>

#include "cli/season_run.h"

// The page of the runs (in any order), dated `today` (YYDDD). Every text from
// a file is escaped and shown as UTF-8 (as_utf8). Empty with the reason when
// a chart cannot be drawn.
std::string report_html(const std::vector<SeasonRun>& runs, int32_t today, std::string* reason);

// Writes the page to path with the safe save: whole or not at all. 1 on
// success; 0 after "Cannot write report %s: %s" (show_error).
int write_report(const char* path, const std::vector<SeasonRun>& runs, int32_t today);
