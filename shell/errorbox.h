// The message box behind show_error and the out-of-memory notice, installed
// with set_message_hook by the program (and by the tests).
#pragma once

// No owner, system-modal, OK button; the stop icon on error boxes only
// ("Out Of Memory!" has none and is captioned with the product name).
void show_message_box(const char* text, const char* caption, bool stop_icon);
