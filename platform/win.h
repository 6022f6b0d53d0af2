// Our small message-driven windowing layer: the operations the shell and the
// screens use, under the names they use, built over Qt Widgets in platform/.
// Windows, dialogs and controls are handles; a window procedure or a dialog
// procedure receives messages; dialogs are built from templates in resources/
// at 2 pixels per dialog unit. Nothing here includes Qt.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// ---------------------------------------------------------------- handles and basic types

struct WindowObject;   // a top-level window, a dialog or a control
struct InstanceObject; // the running program and its resources
struct MenuObject;
struct IconObject;
struct BitmapObject;
struct DeviceContext; // a surface to draw on (a painter, or a recorder in tests)

using HWND = WindowObject*;
using HINSTANCE = InstanceObject*;
using HMENU = MenuObject*;
using HICON = IconObject*;
using HBITMAP = BitmapObject*;
using HDC = DeviceContext*;
using HCURSOR = const void*;
using HBRUSH = const void*;

using UINT = unsigned int;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using BOOL = int;
using COLORREF = std::uint32_t;

using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);
// A dialog procedure returns TRUE when it handled the message.
using DLGPROC = BOOL (*)(HWND, UINT, WPARAM, LPARAM);

constexpr BOOL TRUE = 1;
constexpr BOOL FALSE = 0;

constexpr UINT LOWORD(WPARAM w) {
    return static_cast<UINT>(w & 0xFFFF);
}
constexpr UINT HIWORD(WPARAM w) {
    return static_cast<UINT>((w >> 16) & 0xFFFF);
}
constexpr WPARAM MAKEWPARAM(UINT low, UINT high) {
    return static_cast<WPARAM>((low & 0xFFFF) | ((high & 0xFFFF) << 16));
}
constexpr COLORREF RGB(int r, int g, int b) {
    return static_cast<COLORREF>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr int GetRValue(COLORREF c) {
    return c & 0xFF;
}
constexpr int GetGValue(COLORREF c) {
    return (c >> 8) & 0xFF;
}
constexpr int GetBValue(COLORREF c) {
    return (c >> 16) & 0xFF;
}

struct RECT {
    int left, top, right, bottom;
};

// ---------------------------------------------------------------- messages

enum : UINT {
    WM_CREATE = 1,
    WM_DESTROY,
    WM_CLOSE,           // the window's close box or Alt+F4
    WM_QUERYENDSESSION, // the session is ending; a result of 0 refuses
    WM_ENDSESSION,      // the session ends without leave to ask: keep what would be lost
    WM_INITMENU,        // the menu bar is about to open; wParam = HMENU
    WM_COMMAND,         // LOWORD(wParam) = id, HIWORD(wParam) = notification, lParam = control
    WM_PAINT,
    WM_INITDIALOG,  // sent once the controls exist, before the dialog shows; return TRUE
    WM_MEASUREITEM, // lParam = MEASUREITEMSTRUCT*, sent before WM_INITDIALOG
    WM_DRAWITEM,    // lParam = DRAWITEMSTRUCT*
    WM_QUIT,
};

// Notifications in HIWORD(wParam) of WM_COMMAND.
enum : UINT {
    BN_CLICKED = 0,
    LBN_SELCHANGE = 1,
    LBN_DBLCLK = 2,
};

// Commands every dialog knows: Enter without a default button sends IDOK;
// Esc and the close box send IDCANCEL.
enum : int { IDOK = 1, IDCANCEL = 2, IDYES = 6, IDNO = 7 };

// List box messages (sent to a list box control).
enum : UINT {
    LB_ADDSTRING = 0x100, // lParam = const char* (or item data on an owner-drawn list); -> index
    LB_INSERTSTRING,      // wParam = index, lParam as LB_ADDSTRING; -> index
    LB_DELETESTRING,      // wParam = index
    LB_RESETCONTENT,
    LB_GETCOUNT,
    LB_GETCURSEL,  // -> index or LB_ERR
    LB_SETCURSEL,  // wParam = index (-1 clears)
    LB_GETTEXT,    // wParam = index, lParam = char* of LB_GETTEXTLEN + 1 bytes; -> length
    LB_GETTEXTLEN, // wParam = index; -> length or LB_ERR
    LB_GETTOPINDEX,
    LB_SETTOPINDEX, // wParam = index of the row to show at the top
};
// Drop-down list messages.
enum : UINT {
    CB_ADDSTRING = 0x200, // lParam = const char*; -> index
    CB_RESETCONTENT,
    CB_GETCOUNT,
    CB_GETCURSEL, // -> index or CB_ERR
    CB_SETCURSEL, // wParam = index (-1 clears)
};
// Button messages.
enum : UINT {
    BM_GETCHECK = 0x300,
    BM_SETCHECK, // wParam = BST_CHECKED or BST_UNCHECKED
};
constexpr LRESULT LB_ERR = -1;
constexpr LRESULT CB_ERR = -1;
constexpr UINT BST_UNCHECKED = 0;
constexpr UINT BST_CHECKED = 1;

// Owner-drawn list boxes.
constexpr UINT ODT_LISTBOX = 2;
enum : UINT { ODA_DRAWENTIRE = 1, ODA_SELECT = 2, ODA_FOCUS = 4 };
enum : UINT { ODS_SELECTED = 1, ODS_FOCUS = 0x10 };

struct MEASUREITEMSTRUCT {
    UINT CtlType;
    UINT CtlID;
    UINT itemID;
    UINT itemWidth;  // pixels
    UINT itemHeight; // pixels; the procedure sets it
};

struct DRAWITEMSTRUCT {
    UINT CtlType;
    UINT CtlID;
    UINT itemID;     // row index
    UINT itemAction; // ODA_*
    UINT itemState;  // ODS_*
    HWND hwndItem;
    HDC hDC;
    RECT rcItem; // the row, pixels
    LPARAM itemData;
};

// ---------------------------------------------------------------- the program

// Creates the application (once per process) with the program's resources,
// puts LC_NUMERIC back to "C" after the toolkit has set the user's locale,
// and returns the program instance.
struct ResourceTable;
HINSTANCE InitApplication(int* argc, char** argv, const ResourceTable* resources);

// The program as the desktop knows it, set after InitApplication: the name of
// its menu entry's file without ".desktop" (the windows' application id, so
// the desktop matches window and entry), and its icon's name in the icon
// theme, looked for also under icon_folder (may be ""). Main windows made
// after it show the theme's icon, the one the menu entry shows, and keep
// their class icon only when the theme has none.
void SetDesktopIdentity(const char* desktop_file_name, const char* theme_icon,
                        const char* icon_folder);

struct MSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};
// Waits for and handles the next events; false once PostQuitMessage was called
// (msg->wParam then holds the exit code).
bool GetMessage(MSG* msg);
void TranslateMessage(const MSG* msg);
LRESULT DispatchMessage(const MSG* msg);
void PostQuitMessage(int exit_code);

// ---------------------------------------------------------------- windows

// Window class styles.
constexpr UINT CS_VREDRAW = 0x1;
constexpr UINT CS_HREDRAW = 0x2;

struct WNDCLASS {
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra; // bytes of per-window storage for SetWindowLongPtr
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    const char* lpszMenuName; // menu resource name
    const char* lpszClassName;
};

BOOL RegisterClass(const WNDCLASS* window_class);
HICON LoadIcon(HINSTANCE instance, const char* name);
HCURSOR LoadCursor(HINSTANCE instance, const char* name); // null instance: IDC_ARROW
HBRUSH GetStockObject(int object);
constexpr const char* IDC_ARROW = "arrow";
constexpr int WHITE_BRUSH = 0;

// Window styles (also used by dialog templates and controls).
constexpr UINT WS_OVERLAPPEDWINDOW = 0x00CF0000;
constexpr UINT WS_POPUP = 0x80000000;
constexpr UINT WS_CHILD = 0x40000000;
constexpr UINT WS_VISIBLE = 0x10000000;
constexpr UINT WS_CAPTION = 0x00C00000;
constexpr UINT WS_BORDER = 0x00800000;
constexpr UINT WS_VSCROLL = 0x00200000;
constexpr UINT WS_SYSMENU = 0x00080000;
constexpr UINT WS_GROUP = 0x00020000; // starts a group of radio buttons
constexpr UINT WS_TABSTOP = 0x00010000;
constexpr UINT WS_HIDDEN = 0x08000000; // a control created hidden
constexpr int CW_USEDEFAULT = INT32_MIN;

// Show states.
enum : int { SW_HIDE = 0, SW_SHOWNORMAL = 1, SW_SHOWDEFAULT = 10 };

HWND CreateWindow(const char* class_name, const char* title, UINT style, int x, int y, int width,
                  int height, HWND parent, HMENU menu, HINSTANCE instance, void* param);
BOOL DestroyWindow(HWND window); // sends WM_DESTROY
BOOL ShowWindow(HWND window, int show);
void UpdateWindow(HWND window);
LRESULT DefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
BOOL SetWindowText(HWND window, const char* text);
std::string GetWindowText(HWND window);
// Per-window storage declared by cbWndExtra; offset in bytes.
std::intptr_t SetWindowLongPtr(HWND window, int offset, std::intptr_t value);
std::intptr_t GetWindowLongPtr(HWND window, int offset);
HINSTANCE GetWindowInstance(HWND window);
// The owner of a dialog, or the parent of a control.
HWND GetParent(HWND window);
BOOL EnableWindow(HWND window, BOOL enable);
BOOL IsWindowVisible(HWND window);
// Redraws the whole window (a list box: every row) at the next paint.
BOOL InvalidateRect(HWND window, const RECT* rect, BOOL erase);

// ---------------------------------------------------------------- menus

constexpr UINT MF_BYCOMMAND = 0x0;
constexpr UINT MF_ENABLED = 0x0;
constexpr UINT MF_GRAYED = 0x1;
constexpr UINT MF_UNCHECKED = 0x0;
constexpr UINT MF_CHECKED = 0x8;

HMENU GetMenu(HWND window);
// Returns the item's previous state (MF_ENABLED or MF_GRAYED), or -1 when there is no such item.
int EnableMenuItem(HMENU menu, UINT id, UINT flags);
// Shows a check mark beside the item, or none; the item becomes a check item.
// Returns the previous state (MF_CHECKED or MF_UNCHECKED), or -1 when there is no such item.
int CheckMenuItem(HMENU menu, UINT id, UINT flags);

// ---------------------------------------------------------------- dialogs

// Runs the dialog modally: the owner is disabled, a nested event loop runs
// until EndDialog, and its value is returned; -1 when the template is missing.
std::intptr_t DialogBox(HINSTANCE instance, const char* template_name, HWND owner, DLGPROC proc);
// Creates a modeless dialog; when its template is visible it is shown and
// painted before this returns, so it is on screen before a blocking call.
HWND CreateDialog(HINSTANCE instance, const char* template_name, HWND owner, DLGPROC proc);
BOOL EndDialog(HWND dialog, std::intptr_t result);

HWND GetDlgItem(HWND dialog, int id);
LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam);
// Adds the texts to a list box as LB_ADDSTRING would one at a time (a sorted
// list puts each after the entries equal to it), in one step for a long list.
void AddDlgItemStrings(HWND dialog, int id, const std::vector<std::string>& texts);
BOOL SetDlgItemText(HWND dialog, int id, const char* text);
// Copies at most size - 1 characters and a terminator; returns the length copied.
UINT GetDlgItemText(HWND dialog, int id, char* buffer, int size);
// Shows an image of width x height pixels in a picture control: row by row
// from the top, each pixel 0xFFRRGGBB (opaque red, green, blue), copied. FALSE
// (and the control empty) when there are no pixels or the size is not
// positive.
BOOL SetDlgItemPicture(HWND dialog, int id, const uint32_t* pixels, int width, int height);
// Checks `check` and unchecks every other radio button whose id lies in first..last.
BOOL CheckRadioButton(HWND dialog, int first, int last, int check);
BOOL CheckDlgButton(HWND dialog, int id, UINT check);
UINT IsDlgButtonChecked(HWND dialog, int id);

// ---------------------------------------------------------------- message boxes and file dialogs

constexpr UINT MB_OK = 0x0;
constexpr UINT MB_YESNOCANCEL = 0x3;
constexpr UINT MB_YESNO = 0x4;
constexpr UINT MB_ICONSTOP = 0x10;
constexpr UINT MB_SYSTEMMODAL = 0x1000;

// Returns IDOK, IDYES, IDNO or IDCANCEL.
int MessageBox(HWND owner, const char* text, const char* caption, UINT flags);

constexpr UINT OFN_HIDEREADONLY = 0x4;

struct OPENFILENAME {
    HWND hwndOwner;
    const char* lpstrFilterName;    // e.g. "Management File (*.MGT)"
    const char* lpstrFilterPattern; // e.g. "*.MGT"; matched without regard to case
    const char* lpstrInitialDir;
    const char* lpstrTitle;
    UINT Flags;
    const char* lpstrDefExt; // added when the user types a name without an extension
    std::string file;        // in: the proposed name; out: the chosen full path
};
// True when the user confirmed a name; false when cancelled.
BOOL GetOpenFileName(OPENFILENAME* ofn);
BOOL GetSaveFileName(OPENFILENAME* ofn);

// ---------------------------------------------------------------- drawing

struct PAINTSTRUCT {
    HDC hdc;
    RECT rcPaint;
};
HDC BeginPaint(HWND window, PAINTSTRUCT* paint);
void EndPaint(HWND window, const PAINTSTRUCT* paint);

COLORREF SetTextColor(HDC dc, COLORREF color); // returns the previous colour
COLORREF SetBkColor(HDC dc, COLORREF color);
// Draws the text with its top-left corner at (x, y) over an opaque band of the
// background colour as long as the text (the system font is 8 x 16 pixels).
BOOL TextOut(HDC dc, int x, int y, const char* text, int length);
BOOL DrawIcon(HDC dc, int x, int y, HICON icon);

HBITMAP LoadBitmap(HINSTANCE instance, const char* name);
BOOL GetBitmapSize(HBITMAP bitmap, int* width, int* height);
// Copies the bitmap unscaled with its top-left corner at (x, y).
BOOL DrawBitmap(HDC dc, int x, int y, HBITMAP bitmap);
BOOL DeleteObject(HBITMAP bitmap);

// ---------------------------------------------------------------- resources

// Controls of a dialog template.
enum class ControlKind {
    ListBox,
    ComboBox, // drop-down list
    Edit,
    PushButton,
    DefPushButton, // the default button: Enter presses it
    RadioButton,   // automatic: a click checks it and unchecks the rest of its group
    CheckBox,      // automatic: a click checks or unchecks it
    GroupBox,
    Static,
    Icon,    // text = icon resource name
    Picture, // an image set with SetDlgItemPicture, shrunk to fit with its proportions
};

// Control styles beyond the WS_ ones.
constexpr UINT ES_RIGHT = 0x2;            // edit: right-aligned text
constexpr UINT ES_AUTOHSCROLL = 0x80;     // edit: scrolls; without it holds only what fits
constexpr UINT SS_RIGHT = 0x2;            // static: right-aligned
constexpr UINT SS_WRAP = 0x100;           // static: a long text breaks into lines
constexpr UINT LBS_NOTIFY = 0x1;          // list: tells its dialog of selection and double-clicks
constexpr UINT LBS_SORT = 0x2;            // list: keeps its entries sorted
constexpr UINT LBS_OWNERDRAWFIXED = 0x10; // list: rows drawn by the dialog, WM_MEASUREITEM height
constexpr UINT LBS_HASSTRINGS = 0x40;     // owner-drawn list that still keeps texts

struct ControlTemplate {
    ControlKind kind;
    int id; // -1 for controls nobody addresses
    const char* text;
    int x, y, width, height; // dialog units
    UINT style;
};

// Dialog styles beyond the WS_ ones.
constexpr UINT DS_ABSALIGN = 0x1; // position from the screen's top-left, not the owner's
constexpr UINT DS_MODALFRAME = 0x80;

struct DialogTemplate {
    const char* name; // looked up without regard to case
    const char* caption;
    UINT style;
    int x, y, width, height; // dialog units, relative to the owner unless DS_ABSALIGN
    const ControlTemplate* controls;
    int control_count;
};

struct MenuItemTemplate {
    const char* text; // null: a separator; "&" marks the mnemonic
    UINT id;
};
struct PopupTemplate {
    const char* text;
    const MenuItemTemplate* items;
    int item_count;
};
struct MenuTemplate {
    const char* name;
    const PopupTemplate* popups;
    int popup_count;
};

// An icon or a bitmap: a name and the path of its image in the program's
// embedded resources (":/...").
struct ImageResource {
    const char* name;
    const char* path;
};

struct ResourceTable {
    const DialogTemplate* const* dialogs;
    int dialog_count;
    const MenuTemplate* const* menus;
    int menu_count;
    const ImageResource* icons;
    int icon_count;
    const ImageResource* bitmaps;
    int bitmap_count;
};
