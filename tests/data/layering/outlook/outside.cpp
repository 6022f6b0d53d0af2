// The chart code beyond its header: refused.
#include "chart/chart.cpp"
