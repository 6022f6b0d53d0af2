/*
 * Holds the caller in a message box until the user dismisses it.
 */
#include "shell/errorbox.h"

#include "platform/win.h"

void show_message_box(const char* text, const char* caption, bool stop_icon) {
    MessageBox(nullptr, text, caption, MB_OK | MB_SYSTEMMODAL | (stop_icon ? MB_ICONSTOP : 0));
}
