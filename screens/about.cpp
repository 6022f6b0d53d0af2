#include "resources/ids.h"
#include "screens/dialogs.h"

// The About box: the picture, repainted whole each time, and OK. Esc (command 2)
// is left unhandled, so only OK or Enter closes the box.
BOOL ABOUTDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG:
        return TRUE;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(dialog, &paint);
        HBITMAP picture = LoadBitmap(GetWindowInstance(dialog), "BITMAP_1");
        DrawBitmap(dc, 0, 0, picture); // unscaled, so its own size is the size drawn
        DeleteObject(picture);
        EndPaint(dialog, &paint);
        return TRUE;
    }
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
