// The chart includes nothing of ours: refused.
#  include "io/numtext.h"
