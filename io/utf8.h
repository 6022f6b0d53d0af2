// Text of files written by older systems: names in a single-byte code page
// beside names in UTF-8. Every output shows such a name the same way, as
// Latin-1 read into UTF-8.
#pragma once

#include <string>
#include <string_view>

// True when the text is well-formed UTF-8.
bool is_utf8(std::string_view text);
// The text itself when it is UTF-8, else each byte taken as a Latin-1 character.
std::string as_utf8(std::string_view text);
// as_utf8, with the code points that no web page or XML document may hold
// (controls other than tab and line feed, noncharacters) made U+FFFD.
std::string printable_utf8(std::string_view text);
