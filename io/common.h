// Small routines every reader and screen shares: memory, the error box, the
// message formatter and the start-up directory.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <string>

// Zero-filled memory; null for size 0; never null otherwise: when memory runs
// out it shows "Out Of Memory!" and ends the program with status -1.
void* alloc_or_exit(std::size_t size);
// Gives back what alloc_or_exit returned; null does nothing.
void release(void* block);

// The message box behind show_error and the out-of-memory notice. The desktop
// program installs one; without it the text goes to standard error.
// caption is "" for error boxes; stop_icon is false only for "Out Of Memory!".
using MessageHook = void (*)(const char* text, const char* caption, bool stop_icon);
// Returns the hook it replaces, so a caller may put it back.
MessageHook set_message_hook(MessageHook hook);

// Shows an error message and returns when the user has closed it.
void show_error(const char* text);
// printf into a string as long as the text needs (never cut), and the same
// appended to a string.
std::string format_text(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string vformat_text(const char* format, std::va_list args);
void append_text(std::string* out, const char* format, ...) __attribute__((format(printf, 2, 3)));

// show_error with a printf-style format; the text is never cut.
void show_errorf(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Cuts the text at its first line feed; null is returned unchanged.
char* strip_newline(char* text);

// The folder of SOIL.SOL and WEATHER.WTH: the working directory at start-up.
// set_startup_dir keeps it with a trailing "/" added unless it has one; an
// empty one (never set) leaves the names relative to the current folder.
void set_startup_dir(const char* dir);
// The start-up directory followed by the file name ("%s%s").
std::string startup_path(const char* file_name);
