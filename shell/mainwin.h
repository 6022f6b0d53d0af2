// The main window: its class, its creation with the season record, its window
// procedure, and the program's message loop.
#pragma once

#include "platform/win.h"

constexpr char MAIN_CLASS[] = "GenericClass";

// The program entry after the application exists: registers the class unless
// a previous instance did, creates the main window with the season file
// `file` when one is given, runs the message loop. Returns the exit code (0,
// also when the window cannot be made).
int run_program(HINSTANCE instance, HINSTANCE previous, int show, const char* file = nullptr);

// The class "GenericClass" with WINDOWPROC, one pointer of per-window storage,
// the icon "GenericIcon" and the menu "EditMenu"; false when it fails.
bool register_main_class(HINSTANCE instance);

// Creates and shows the main window "Orvantis" with an empty season record
// attached at offset 0; reads today's date and the start-up directory; then
// opens the season file `file` when one is given, as Open does (a file that
// cannot be read gets Open's message and the window stays empty). False when
// the window cannot be made; *window (if given) receives it.
bool create_main_window(HINSTANCE instance, int show, HWND* window = nullptr,
                        const char* file = nullptr);

LRESULT WINDOWPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Runs a dialog modally from its template with the window as owner; its result is not used.
void run_modal_dialog(HWND owner, const char* template_name, DLGPROC proc);
