#include "screens/notice.h"

#include "resources/ids.h"
#include "screens/dialogs.h"

namespace {

HWND notice_owner = nullptr;
HWND notice = nullptr; // the notice on screen, or null

} // namespace

BOOL MODELDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG:
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wParam) == ID_OK) {
            EndDialog(dialog, 1);
            return TRUE;
        }
        return FALSE;
    default:
        return FALSE;
    }
}

void set_notice_owner(HWND owner) {
    notice_owner = owner;
}

void show_running_notice() {
    remove_running_notice(); // never two notices for one run
    // The template is visible: CreateDialog paints it before the model blocks the thread.
    notice =
        CreateDialog(GetWindowInstance(notice_owner), "ModelDialog", notice_owner, MODELDLGPROC);
}

void remove_running_notice() {
    if (notice) DestroyWindow(notice);
    notice = nullptr;
}

HWND running_notice() {
    return notice;
}
