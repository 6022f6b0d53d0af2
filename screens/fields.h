// Small helpers the dialogs share for their edit fields and lists: numbers read
// as a scanf "%f" would, printf-formatted control texts, and list entry texts
// read whole.
#pragma once

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <string>

#include "io/common.h"
#include "platform/win.h"
#include "season/messages.h"
#include "season/units.h"

// The number at the start of the text, read like scanf "%f" (leading blanks
// skipped, anything after the number ignored). False when the text does not
// start with a number; "nan" and "inf" are not numbers a user means, so they
// fail too.
inline bool read_number(const std::string& text, float* value) {
    float number;
    if (std::sscanf(text.c_str(), "%f", &number) != 1 || !std::isfinite(number)) return false;
    *value = number;
    return true;
}

// A number typed in the display's units (read as read_number reads it) in the
// season's own unit (stored_value). False, leaving *stored alone, when the
// text holds no number or its value leaves a float's range. When the value
// will not show back as typed, a line saying what is kept joins *notes.
inline bool read_typed(const std::string& text, Quantity quantity, const char* label,
                       float* stored, std::string* notes) {
    float typed;
    if (!read_number(text, &typed)) return false;
    const float value = stored_value(quantity, typed);
    if (!std::isfinite(value)) return false;
    if (stored_differs(quantity, typed))
        *notes += format_text(msg::STORED_AS, label, format_text("%g", double(typed)).c_str(),
                              unit_symbol(quantity), shown_text(quantity, value).c_str(),
                              stored_text(quantity, value).c_str());
    *stored = value;
    return true;
}

// Tells what typed values will be kept as, when any differ from what was
// typed, before the dialog closes.
inline void tell_stored(HWND dialog, const std::string& notes) {
    if (!notes.empty())
        MessageBox(dialog, notes.c_str(), GetWindowText(dialog).c_str(), MB_OK);
}

// The whole text of a control, however long.
inline std::string field_text(HWND dialog, int id) {
    return GetWindowText(GetDlgItem(dialog, id));
}

// Sets a control's text from a printf format.
inline void set_field_textf(HWND dialog, int id, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
inline void set_field_textf(HWND dialog, int id, const char* format, ...) {
    va_list args;
    va_start(args, format);
    const std::string text = vformat_text(format, args);
    va_end(args);
    SetDlgItemText(dialog, id, text.c_str());
}

// The text of a list box entry, read into a buffer of the entry's own length;
// empty when there is no such entry.
inline std::string list_entry_text(HWND dialog, int id, int index) {
    const LRESULT length = SendDlgItemMessage(dialog, id, LB_GETTEXTLEN, index, 0);
    if (length == LB_ERR) return {};
    std::string text(static_cast<std::size_t>(length), '\0');
    const LRESULT copied =
        SendDlgItemMessage(dialog, id, LB_GETTEXT, index, reinterpret_cast<LPARAM>(text.data()));
    text.resize(copied == LB_ERR ? 0 : static_cast<std::size_t>(copied));
    return text;
}
