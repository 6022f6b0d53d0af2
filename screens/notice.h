// The "Model Running ..." notice, put on screen around a model run through
// run_model's hooks.
#pragma once

#include "platform/win.h"

// The dialog that owns the next notice (the Water Balance dialog sets itself).
void set_notice_owner(HWND owner);
// NoticeHook functions for run_model: create the notice (painted before the
// model blocks the thread), and destroy it.
void show_running_notice();
void remove_running_notice();
// The notice on screen, or null.
HWND running_notice();
