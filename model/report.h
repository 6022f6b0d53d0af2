// The layer report appended to wbmodel.out by every run. The text is built in
// memory while the soil profile is initialised and appended in one write at
// the end, so a run costs one open of the file. Every line ends in CR LF.
#pragma once

#include <cstdint>

#include "model/state.h"

namespace wbm {

constexpr char REPORT_FILE[] = "wbmodel.out";

struct Report {
    char text[8192]; // far more than 1 + 1 + 21 + 20 lines need
    int length;      // characters in text
};

// Starts the report with the column heading.
void report_begin(Report& report);
// One line from a printf format (CR LF added).
void report_linef(Report& report, const char* format, ...) __attribute__((format(printf, 2, 3)));
// The heading "  l    old    new" and, for l = 0 up to the larger of NL and NLAYR
// (1..MAXL), l, SLB(l) and DEPTH(l); past NLAYR, where the caller's array
// ends, the old column repeats the profile's bottom SLB(NLAYR).
void report_grid(Report& report, int32_t NLAYR, const float* SLB, const ModelState& s);
// One line of nine 8-character fields per model layer.
void report_layers(Report& report, const ModelState& s);
// Writes v into out (room for 64 characters) exactly as printf's "%.2f"
// does, at a fraction of its cost; returns the length.
int format_fixed2(float v, char* out);

// Appends the report to wbmodel.out in the current directory. When that
// fails, one line goes to standard error and the run goes on.
void report_append(const Report& report);

} // namespace wbm
