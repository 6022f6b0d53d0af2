// Test seams of the windowing layer: answer message boxes and file dialogs from
// a script, reach into modal dialogs, act on controls as a user would, and
// record what owner-drawn code draws. Used only by tests.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/win.h"

// ---------------------------------------------------------------- message boxes

struct MessageBoxCall {
    std::string text;
    std::string caption;
    UINT flags; // MB_* as passed
    bool owned; // true when an owner window was given
};
// While a responder is set, no box is shown: each call is recorded and the
// responder's answer (IDOK, IDYES, IDNO, IDCANCEL) is returned. Null shows real boxes.
void set_message_box_responder(std::function<int(const MessageBoxCall&)> responder);
// Every box shown since the last clear, in order.
const std::vector<MessageBoxCall>& recorded_message_boxes();
void clear_recorded_message_boxes();

// ---------------------------------------------------------------- file dialogs

struct FileDialogCall {
    bool open; // GetOpenFileName, else GetSaveFileName
    std::string title;
    std::string initial_dir;
    std::string filter_name;
    std::string filter_pattern;
    std::string default_ext;
    UINT flags;
};
// While set, no dialog is shown: the responder returns false to cancel, or true
// with the name the user "typed" in *path (the default extension is then added
// as the real dialog would when the name has none).
void set_file_dialog_responder(
    std::function<bool(const FileDialogCall&, std::string* path)> responder);
const std::vector<FileDialogCall>& recorded_file_dialogs();
void clear_recorded_file_dialogs();

// ---------------------------------------------------------------- modal dialogs

// Called from inside the modal loop once a dialog built from a template has
// been initialised and shown (so it can fill controls and press buttons).
// The template name is as passed to DialogBox. Null removes the hook.
void set_dialog_hook(std::function<void(HWND dialog, const char* template_name)> hook);

// ---------------------------------------------------------------- acting as the user

// A mouse click on a button: a radio button gets checked (and its group
// unchecked) before the dialog hears of it, as with a real click.
void click_button(HWND dialog, int id);
// Enter or Esc pressed in the dialog.
void press_enter(HWND dialog);
void press_escape(HWND dialog);
// A click on a list row (selects it, tells the dialog) and a double-click.
void click_list_item(HWND dialog, int id, int index);
void double_click_list_item(HWND dialog, int id, int index);
// Picks an entry of a drop-down list as a user would.
void choose_combo_item(HWND dialog, int id, int index);
// Replaces the text of an edit field as if typed.
void type_text(HWND dialog, int id, const char* text);
std::string control_text(HWND dialog, int id);
// The text of a list or drop-down entry.
std::string item_text(HWND dialog, int id, int index);
bool control_visible(HWND dialog, int id);
// The size in pixels of the image a picture control shows; false when it shows none.
bool picture_size(HWND dialog, int id, int* width, int* height);
// Position and size in pixels, relative to the dialog's client area.
RECT control_rect(HWND dialog, int id);
// The caption and the client size of a window or dialog, in pixels.
std::string window_caption(HWND window);
void client_size(HWND window, int* width, int* height);
// The client area of a window or dialog on the screen, in pixels.
RECT window_rect(HWND window);

// Opens the menu bar of the main window (it gets WM_INITMENU) and chooses the item.
void choose_menu_item(HWND window, UINT id);
// Opens the menu bar and reports whether the item is enabled.
bool menu_item_enabled(HWND window, UINT id);
// Opens the menu bar and reports whether the item shows a check mark.
bool menu_item_checked(HWND window, UINT id);
// The text of the menu item, "&" included; empty when there is none.
std::string menu_item_text(HWND window, UINT id);
// The window's close box.
void close_window(HWND window);
// The session is ending: the answer the program gave (true = may end).
bool end_session(HWND window);
// The session ends without leave to ask the user.
void end_session_without_asking(HWND window);
// True while the window exists (not destroyed).
bool window_exists(HWND window);

// Lets queued events run (paints, posted work).
void process_events();

// The window or dialog as the user sees it, written as PNG; false on failure.
bool grab_png(HWND window, const char* path);

// The main window's icon drawn at size x size pixels, written as PNG; false
// when it has none.
bool window_icon_png(HWND window, int size, const char* path);
// The desktop entry's name the windows carry (SetDesktopIdentity).
std::string desktop_file_name();

// ---------------------------------------------------------------- recording device context

struct DrawOp {
    enum Kind { Text, Icon, Bitmap } kind;
    int x, y;
    std::string text;    // Text: the text drawn; Icon / Bitmap: the resource name
    COLORREF text_color; // Text only
    COLORREF back_color; // Text only
};
// Asks the dialog procedure to draw one row of an owner-drawn list (a whole-row
// draw, selected or not as the list has it) into a recording device context,
// and returns what it drew, in order.
std::vector<DrawOp> draw_list_item(HWND dialog, int list_id, int index);
