// Numbers as text without printf: each call appends exactly the characters
// printf writes for its conversion in the "C" locale, at a fraction of its
// cost. Most values are written from the value scaled to an integer, where
// that integer is certain; the rest through std::to_chars, which rounds the
// exact binary value as printf does. For the runner's tables, CSV and JSON
// and the model run's trace.
#pragma once

#include <string>

// "%*.*f": precision digits after the point, right-aligned in width
// characters (0: no padding).
void append_fixed(std::string& out, double value, int precision, int width = 0);

// "%.*g".
void append_general(std::string& out, double value, int precision);

// "%*d", or "%0*d" with zero_pad.
void append_int(std::string& out, long long value, int width = 0, bool zero_pad = false);

// "%*s": text right-aligned in width characters; "%-*s" with left.
void append_padded(std::string& out, const char* text, int width, bool left = false);
