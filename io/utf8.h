// Text of files written by older systems: names in a single-byte code page
// beside names in UTF-8. Every output shows such a name as the JSON does:
// each byte that is no part of a well-formed UTF-8 sequence as U+FFFD.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The length of the well-formed UTF-8 sequence at text[i], or 0: no
// overlong form, no surrogate (U+D800-DFFF), nothing beyond U+10FFFF.
std::size_t utf8_sequence(std::string_view text, std::size_t i);
// True when the text is well-formed UTF-8.
bool is_utf8(std::string_view text);
// The text itself when it is UTF-8, else with U+FFFD for each byte that is no
// part of a well-formed sequence.
std::string as_utf8(std::string_view text);
// as_utf8, with the code points that no web page or XML document may hold
// (controls other than tab and line feed, noncharacters) made U+FFFD too.
std::string printable_utf8(std::string_view text);
// The first bytes of a text as a message quotes it: at most EXCERPT_MOST
// bytes, cut before a UTF-8 sequence that would not fit and marked "...", so
// a huge field or line of a file neither floods the terminal nor pushes the
// reason out of a dialog.
constexpr std::size_t EXCERPT_MOST = 40;
std::string excerpt(std::string_view text);
