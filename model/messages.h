// The texts the model itself writes, referred to by name from code and tests.
// Texts holding %d or %s are printf formats.
#pragma once

namespace wbm::msg {

// Standard output, when a top layer is wetter than saturation.
constexpr char TPFUNC_ERROR[] = "********** ERROR IN TPFUNC ***********";

// wbmodel.out: the two column headings of the layer report.
constexpr char LAYER_HEADING[] = "   DLAYR   Depth      LL     DUL     SAT"
                                 "  InitSW  RWUCON KSMACRO  KSMTRX";
constexpr char GRID_HEADING[] = "  l    old    new";

// wbmodel.out: why a run was refused (after the column heading).
constexpr char BAD_NLAYR[] = "NLAYR = %d is outside 1..20: the model did not run";
constexpr char BAD_SLB[] = "SLB(%d) = %.2f does not lie below the layer above: "
                           "the model did not run";
constexpr char BAD_SOIL_VALUE[] = "layer %d holds a soil value that is not a number: "
                                  "the model did not run";
constexpr char BAD_IRDEP[] = "IRDEP = %.2f is not above 0: the model did not run";
constexpr char BAD_PHYL[] = "PHYL = %.2f is not a number other than 0: the model did not run";
constexpr char NO_AVAILABLE_WATER[] = "DUL equals LL over the management depth: "
                                      "the model did not run";
constexpr char BAD_PLDAY[] = "PLDAY = %d is negative: the model did not run";

// Standard error, when the report cannot be appended.
constexpr char REPORT_NOT_REGULAR[] = "not a regular file";
constexpr char REPORT_FAILED[] = "wbmodel.out: the layer report could not be written (%s); "
                                 "the model runs go on without it";

} // namespace wbm::msg
