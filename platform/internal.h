// Shared state of the windowing layer: what a handle holds, the widget
// classes behind dialogs and main windows, and the helpers the files of
// platform/ call one another through. Included only inside platform/.
#pragma once

#include <QDialog>
#include <QIcon>
#include <QMainWindow>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QStyledItemDelegate>

#include <memory>
#include <string>
#include <vector>

#include "platform/testing.h"
#include "platform/win.h"

class QAction;
class QButtonGroup;
class QEventLoop;
class QPainter;

enum class WindowKind { Main, Dialog, Control };

struct MenuItemObject {
    UINT id;
    std::string text; // as in the template, "&" included
    QPointer<QAction> action;
};

struct MenuObject {
    std::vector<MenuItemObject> items;
};

class OwnerDrawDelegate;

// A window, dialog or control. Main windows and dialogs are never freed, so a
// stale handle can still be asked whether it is alive; controls belong to
// their dialog and go with it.
struct WindowObject {
    WindowKind kind;
    bool alive = true;
    QPointer<QWidget> widget;
    HWND parent = nullptr; // the owner of a dialog, the dialog of a control
    HINSTANCE instance = nullptr;

    // Main windows.
    WNDPROC window_proc = nullptr;
    std::vector<unsigned char> extra; // cbWndExtra bytes
    std::unique_ptr<MenuObject> menu;

    // Dialogs.
    DLGPROC dialog_proc = nullptr;
    std::string template_name;
    std::vector<std::unique_ptr<WindowObject>> controls; // template order
    bool ended = false;
    std::intptr_t result = 0;
    QEventLoop* loop = nullptr; // the modal loop while it runs
    HDC paint_dc = nullptr;     // during WM_PAINT

    // Controls.
    ControlKind control = ControlKind::Static;
    int id = -1;
    UINT style = 0;
    QButtonGroup* group = nullptr; // radio buttons: the group they belong to
    int item_height = 16;          // owner-drawn lists: pixels per row
    bool quiet = false;            // programmatic change: no notifications
    OwnerDrawDelegate* delegate = nullptr;
    std::vector<QMetaObject::Connection> connections;
};

struct InstanceObject {
    const ResourceTable* resources = nullptr;
    QIcon theme_icon; // null without one (SetDesktopIdentity)
};

struct IconObject {
    std::string name;
    QPixmap pixmap;
};

struct BitmapObject {
    std::string name;
    QPixmap pixmap;
};

// Draws through a painter, or records into a list (tests) when `record` is set.
struct DeviceContext {
    QPainter* painter = nullptr;
    std::vector<DrawOp>* record = nullptr;
    COLORREF text_color = RGB(0, 0, 0);
    COLORREF back_color = RGB(255, 255, 255);
    // In an owner-drawn row: the row's bottom, which text bands reach even when
    // the font is shorter than the row, so no line of the list's own colour
    // shows under them. 0 elsewhere.
    int row_bottom = 0;
};

// ---------------------------------------------------------------- application.cpp

QFont system_font();
InstanceObject* the_instance();
// Asks every live main window whether the session may end.
bool query_end_session();
// The session ends and the user may not be asked: every main window gets
// WM_ENDSESSION to keep what it would lose.
void end_session_without_asking();

// ---------------------------------------------------------------- windows.cpp

// Sends a message to the procedure of a window or dialog, or to a control.
LRESULT send_to(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Main windows in order of creation (dead ones included).
const std::vector<WindowObject*>& main_windows();
// Every main window and dialog ever made (dead ones included).
const std::vector<std::unique_ptr<WindowObject>>& top_level_windows();
WindowObject* new_top_level(WindowKind kind);
// Destroys the dialogs that the window owns.
void destroy_owned(HWND owner);
const MenuTemplate* find_menu(const char* name);
const ImageResource* find_image(const ImageResource* images, int count, const char* name);
MenuItemObject* find_menu_item(HMENU menu, UINT id);
// Sends WM_INITMENU, as opening the menu bar does.
void init_menu(HWND window);

// ---------------------------------------------------------------- dialogs.cpp

class DialogWidget : public QDialog {
  public:
    DialogWidget(HWND object, QWidget* owner);
    HWND object; // null once the dialog is destroyed
    bool frameless = false;

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void accept() override {}
    void reject() override {}
};

class MainWidget : public QMainWindow {
  public:
    explicit MainWidget(HWND object) : object(object) {}
    HWND object;

  protected:
    void closeEvent(QCloseEvent* event) override;
};

// Rows of an owner-drawn list: the height the procedure measured, painted by it.
class OwnerDrawDelegate : public QStyledItemDelegate {
  public:
    explicit OwnerDrawDelegate(HWND list) : list(list) {}
    HWND list; // null once the dialog is destroyed
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
};

const DialogTemplate* find_dialog(const char* name);
HWND control_of(HWND dialog, int id);
// Frees the controls and removes the widget (at once, or later when it may be
// in the middle of handling an event).
void destroy_dialog(HWND dialog, bool at_once);

// ---------------------------------------------------------------- controls.cpp

QWidget* create_control(HWND dialog, WindowObject* control, const ControlTemplate& t,
                        DialogWidget* parent);
LRESULT control_message(HWND control, UINT message, WPARAM wParam, LPARAM lParam);
// Tells the dialog of a control's notification (WM_COMMAND).
void notify_parent(HWND control, UINT code);
// Checks or unchecks one radio button, also the last one of its group.
void set_radio_checked(HWND control, bool checked);
// The longest beginning of `text` that a fixed-width edit field can hold.
QString text_that_fits(HWND edit, const QString& text);
// The row rectangle of an owner-drawn or plain list, as the procedure draws it.
RECT list_row_rect(HWND list, int row);
// Makes a list's viewport size and scroll range current even before it shows.
void settle_list(HWND list);

// ---------------------------------------------------------------- text

inline QString qs(const char* text) {
    return QString::fromUtf8(text ? text : "");
}
inline QString qs(const char* text, int length) {
    return QString::fromUtf8(text ? text : "", text ? length : 0);
}
inline std::string ss(const QString& text) {
    return text.toUtf8().toStdString();
}
// Copies at most size - 1 bytes, never splitting a character, and a terminator.
int copy_text(const std::string& text, char* buffer, int size);
