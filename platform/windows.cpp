// Window classes, main windows with their menu bar and per-window storage,
// and the calls every kind of window answers.
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QMenu>
#include <QMenuBar>

#include <cstring>
#include <map>

#include "platform/internal.h"

namespace {

// Presents a C-style window API on top of Qt widgets. A class registered by name supplies the
// procedure, icon, background and menu from which CreateWindow builds a MainWidget, so
// registration has to come first. Menu actions, close events and callers' messages all pass
// through send_to, which picks the handler by window kind and drops messages for windows no longer
// alive. Window records sit in a shared list that owns them. DestroyWindow marks a main window's
// record dead and schedules its widget for deletion but leaves the record in the list, so a held
// handle can still be tested.
struct WindowClass {
    WNDCLASS info;
    std::string menu_name;
};

std::map<std::string, WindowClass>& classes() {
    static std::map<std::string, WindowClass> registered;
    return registered;
}

// Owns the window records. Each is allocated separately, so an HWND keeps its address when the
// vector grows.
std::vector<std::unique_ptr<WindowObject>>& top_levels() {
    static std::vector<std::unique_ptr<WindowObject>> all;
    return all;
}

// Borrowed pointers into top_levels(). DestroyWindow does not remove an entry, so readers must
// check alive.
std::vector<WindowObject*>& mains() {
    static std::vector<WindowObject*> all;
    return all;
}

// Tokens for the stock objects: only their identity matters.
const char arrow_cursor = 0;
const char white_brush = 0;

constexpr QSize default_window_size(640, 400);

// Adds the popups to the widget's menu bar and returns a flat list of their items, which
// find_menu_item searches by id. Separators are not recorded. The connections capture the window
// handle, so the record must outlive the menu's actions.
std::unique_ptr<MenuObject> build_menu(HWND window, MainWidget* widget, const MenuTemplate& menu) {
    auto object = std::make_unique<MenuObject>();
    for (int p = 0; p < menu.popup_count; ++p) {
        const PopupTemplate& popup = menu.popups[p];
        QMenu* qmenu = widget->menuBar()->addMenu(qs(popup.text));
        // The shell greys and enables items when the menu opens.
        QObject::connect(qmenu, &QMenu::aboutToShow, [window] { init_menu(window); });
        for (int i = 0; i < popup.item_count; ++i) {
            const MenuItemTemplate& item = popup.items[i];
            if (!item.text) {
                qmenu->addSeparator();
                continue;
            }
            QAction* action = qmenu->addAction(qs(item.text));
            // Copied so that the lambda holds its own value; it runs long after this loop has
            // ended.
            const UINT id = item.id;
            QObject::connect(action, &QAction::triggered, [window, id] {
                if (window->alive) send_to(window, WM_COMMAND, MAKEWPARAM(id, 0), 0);
            });
            object->items.push_back(MenuItemObject{id, item.text, action});
        }
    }
    return object;
}

// A null on either side never matches, not even another null.
bool case_equal(const char* a, const char* b) {
    return a && b && QString::compare(qs(a), qs(b), Qt::CaseInsensitive) == 0;
}

} // namespace

void MainWidget::closeEvent(QCloseEvent* event) {
    // The procedure decides: it destroys the window or keeps it.
    event->ignore();
    // DestroyWindow clears object while the widget still awaits deletion, so a late close event
    // sends nothing.
    if (object && object->alive) send_to(object, WM_CLOSE, 0, 0);
}

const std::vector<WindowObject*>& main_windows() {
    return mains();
}

const std::vector<std::unique_ptr<WindowObject>>& top_level_windows() {
    return top_levels();
}

// Windows go with their owner.
void destroy_owned(HWND owner) {
    for (const auto& window : top_levels())
        if (window->alive && window->parent == owner && window->kind == WindowKind::Dialog)
            destroy_dialog(window.get(), false);
}

WindowObject* new_top_level(WindowKind kind) {
    top_levels().push_back(std::make_unique<WindowObject>());
    WindowObject* object = top_levels().back().get();
    object->kind = kind;
    return object;
}

const MenuTemplate* find_menu(const char* name) {
    const ResourceTable* table = the_instance()->resources;
    if (!table || !name) return nullptr;
    for (int i = 0; i < table->menu_count; ++i)
        if (case_equal(table->menus[i]->name, name)) return table->menus[i];
    return nullptr;
}

const ImageResource* find_image(const ImageResource* images, int count, const char* name) {
    for (int i = 0; i < count; ++i)
        if (case_equal(images[i].name, name)) return &images[i];
    return nullptr;
}

// An entry without an action counts as not found, so callers may use the action of a non-null
// result unchecked.
MenuItemObject* find_menu_item(HMENU menu, UINT id) {
    if (!menu) return nullptr;
    for (auto& item : menu->items)
        if (item.id == id && item.action) return &item;
    return nullptr;
}

// Runs whenever a popup is about to show, and passes the menu handle in wParam so the procedure
// can update items before they are seen.
void init_menu(HWND window) {
    if (window && window->alive && window->menu)
        send_to(window, WM_INITMENU, reinterpret_cast<WPARAM>(window->menu.get()), 0);
}

// Calls the handler directly and returns its result. A null or dead window yields 0, which is why
// WM_DESTROY has to be sent before alive is cleared.
LRESULT send_to(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!window || !window->alive) return 0;
    switch (window->kind) {
    case WindowKind::Main:
        return window->window_proc ? window->window_proc(window, message, wParam, lParam)
                                   : DefWindowProc(window, message, wParam, lParam);
    case WindowKind::Dialog:
        return window->dialog_proc ? window->dialog_proc(window, message, wParam, lParam) : 0;
    case WindowKind::Control:
        return control_message(window, message, wParam, lParam);
    }
    return 0;
}

// A name that is already registered is refused and the first registration stays in force.
BOOL RegisterClass(const WNDCLASS* window_class) {
    if (!window_class || !window_class->lpszClassName || !window_class->lpfnWndProc) return FALSE;
    if (classes().count(window_class->lpszClassName)) return FALSE;
    // Copying the WNDCLASS copies only its pointers, so the menu name is also kept as a string of
    // its own for CreateWindow to look up later.
    WindowClass entry{*window_class, window_class->lpszMenuName ? window_class->lpszMenuName : ""};
    classes()[window_class->lpszClassName] = entry;
    return TRUE;
}

HICON LoadIcon(HINSTANCE instance, const char* name) {
    static std::map<std::string, std::unique_ptr<IconObject>> loaded;
    if (!instance || !instance->resources || !name) return nullptr;
    const ResourceTable* table = instance->resources;
    const ImageResource* image = find_image(table->icons, table->icon_count, name);
    if (!image) return nullptr;
    // The cache is keyed by path, so two names for one picture share an icon. A failed load leaves
    // a null entry here, and the next call tries again.
    auto& icon = loaded[image->path];
    if (!icon) {
        QPixmap pixmap(qs(image->path));
        if (pixmap.isNull()) return nullptr;
        icon = std::make_unique<IconObject>(IconObject{image->name, pixmap});
    }
    return icon.get();
}

HCURSOR LoadCursor(HINSTANCE, const char*) {
    return &arrow_cursor;
}

// CreateWindow recognises the white brush by comparing this address.
HBRUSH GetStockObject(int object) {
    return object == WHITE_BRUSH ? &white_brush : nullptr;
}

HWND CreateWindow(const char* class_name, const char* title, UINT, int x, int y, int width,
                  int height, HWND parent, HMENU, HINSTANCE instance, void*) {
    if (!class_name || !classes().count(class_name)) return nullptr;
    const WindowClass& window_class = classes()[class_name];

    WindowObject* object = new_top_level(WindowKind::Main);
    object->window_proc = window_class.info.lpfnWndProc;
    object->instance = instance;
    object->parent = parent;
    // The per-window bytes start as zero, and a negative count gives none. SetWindowLongPtr and
    // GetWindowLongPtr check their offsets against this size.
    object->extra.assign(std::max(0, window_class.info.cbWndExtra), 0);
    mains().push_back(object);

    auto* widget = new MainWidget(object);
    object->widget = widget;
    widget->setWindowTitle(qs(title));
    // The theme icon, when there is one, takes precedence over the class icon.
    if (!the_instance()->theme_icon.isNull())
        widget->setWindowIcon(the_instance()->theme_icon);
    else if (window_class.info.hIcon)
        widget->setWindowIcon(QIcon(window_class.info.hIcon->pixmap));
    auto* client = new QWidget(widget);
    if (window_class.info.hbrBackground == &white_brush) {
        // Qt does not fill a plain child widget's background by default, so the palette colour
        // would not show without this.
        client->setAutoFillBackground(true);
        QPalette palette = client->palette();
        palette.setColor(QPalette::Window, Qt::white);
        client->setPalette(palette);
    }
    widget->setCentralWidget(client);
    if (const MenuTemplate* menu = find_menu(window_class.menu_name.c_str()))
        object->menu = build_menu(object, widget, *menu);

    // A default width selects the whole default size and the height is ignored: CW_USEDEFAULT with
    // height 300 still gives 640 by 400. In the same way, a default x below ignores y.
    widget->resize(width == CW_USEDEFAULT ? default_window_size : QSize(width, height));
    if (x != CW_USEDEFAULT) widget->move(x, y);
    // Sent last, so the procedure finds the widget, menu and size already in place.
    send_to(object, WM_CREATE, 0, 0);
    return object;
}

// Handles dialogs and main windows; a control is refused with FALSE. For a main window, owned
// dialogs go first, then WM_DESTROY is sent while the widget, menu and extra bytes still exist.
BOOL DestroyWindow(HWND window) {
    if (!window || !window->alive) return FALSE;
    if (window->kind == WindowKind::Dialog) {
        send_to(window, WM_DESTROY, 0, 0);
        destroy_dialog(window, false);
        return TRUE;
    }
    if (window->kind != WindowKind::Main) return FALSE;
    destroy_owned(window);
    send_to(window, WM_DESTROY, 0, 0);
    window->alive = false;
    // Frees the menu record, so an HMENU obtained earlier from GetMenu must not be used after
    // this.
    window->menu.reset();
    if (QWidget* widget = window->widget) {
        // The cast relies on the kind check above, since CreateWindow gives main windows a
        // MainWidget. Clearing the back pointer stops the widget from sending messages during its
        // remaining life.
        static_cast<MainWidget*>(widget)->object = nullptr;
        widget->hide();
        // The call may come from the window's own close event.
        widget->deleteLater();
    }
    window->widget = nullptr;
    return TRUE;
}

// Returns whether the window was visible before, not whether the call succeeded. Any value other
// than SW_HIDE simply shows it.
BOOL ShowWindow(HWND window, int show) {
    if (!window || !window->widget) return FALSE;
    const bool was_visible = window->widget->isVisible();
    if (show == SW_HIDE)
        window->widget->hide();
    else
        window->widget->show();
    return was_visible ? TRUE : FALSE;
}

void UpdateWindow(HWND window) {
    // repaint() paints at once, whereas the update() used by InvalidateRect waits for the event
    // loop.
    if (window && window->widget) window->widget->repaint();
}

// Closing destroys the window by default, so a procedure that wants to keep it must handle
// WM_CLOSE without passing it on here. The 1 agrees to the session ending.
LRESULT DefWindowProc(HWND window, UINT message, WPARAM, LPARAM) {
    switch (message) {
    case WM_CLOSE:
        DestroyWindow(window);
        return 0;
    case WM_QUERYENDSESSION:
        return 1;
    default:
        return 0;
    }
}

LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return send_to(window, message, wParam, lParam);
}

BOOL SetWindowText(HWND window, const char* text) {
    if (!window || !window->alive || !window->widget) return FALSE;
    // A control's text is set through its parent dialog, by id; other windows use the title.
    if (window->kind == WindowKind::Control)
        return SetDlgItemText(window->parent, window->id, text);
    window->widget->setWindowTitle(qs(text));
    return TRUE;
}

std::string GetWindowText(HWND window) {
    if (!window || !window->alive || !window->widget) return {};
    if (window->kind == WindowKind::Control) return control_text(window->parent, window->id);
    return ss(window->widget->windowTitle());
}

// The whole value must fit: with 16 extra bytes and 8-byte values, offset 8 is accepted and 9 is
// refused because 17 exceeds 16. A result of 0 can mean either a refusal or a previous value of 0.
std::intptr_t SetWindowLongPtr(HWND window, int offset, std::intptr_t value) {
    if (!window || offset < 0 ||
        static_cast<std::size_t>(offset) + sizeof value > window->extra.size())
        return 0;
    std::intptr_t previous;
    // memcpy allows offsets that are not aligned for an integer.
    std::memcpy(&previous, window->extra.data() + offset, sizeof previous);
    std::memcpy(window->extra.data() + offset, &value, sizeof value);
    return previous;
}

std::intptr_t GetWindowLongPtr(HWND window, int offset) {
    if (!window || offset < 0 ||
        static_cast<std::size_t>(offset) + sizeof(std::intptr_t) > window->extra.size())
        return 0;
    std::intptr_t value;
    std::memcpy(&value, window->extra.data() + offset, sizeof value);
    return value;
}

// Climbs through the parents until a window has an instance. A main window ends the climb even if
// its own instance is null.
HINSTANCE GetWindowInstance(HWND window) {
    while (window && window->kind != WindowKind::Main && !window->instance) window = window->parent;
    return window ? window->instance : nullptr;
}

HWND GetParent(HWND window) {
    return window ? window->parent : nullptr;
}

// Returns TRUE if the window was disabled before. Qt also reports a widget as disabled when its
// parent is, so a control in a disabled dialog counts as disabled.
BOOL EnableWindow(HWND window, BOOL enable) {
    if (!window || !window->widget) return FALSE;
    const bool was_disabled = !window->widget->isEnabled();
    window->widget->setEnabled(enable != FALSE);
    return was_disabled ? TRUE : FALSE;
}

BOOL IsWindowVisible(HWND window) {
    return window && window->alive && window->widget && window->widget->isVisible() ? TRUE : FALSE;
}

BOOL InvalidateRect(HWND window, const RECT*, BOOL) {
    if (!window || !window->widget) return FALSE;
    // An item view draws its rows on its viewport, so updating the view itself would not redraw
    // them. The rectangle is ignored and the whole area is refreshed.
    if (auto* view = qobject_cast<QAbstractItemView*>(window->widget.data()))
        view->viewport()->update();
    else
        window->widget->update();
    return TRUE;
}

HMENU GetMenu(HWND window) {
    return window ? window->menu.get() : nullptr;
}

int CheckMenuItem(HMENU menu, UINT id, UINT flags) {
    MenuItemObject* item = find_menu_item(menu, id);
    if (!item) return -1;
    const int previous = item->action->isChecked() ? MF_CHECKED : MF_UNCHECKED;
    // Must precede setChecked, which has no effect on an action that is not checkable.
    item->action->setCheckable(true);
    item->action->setChecked((flags & MF_CHECKED) != 0);
    return previous;
}

// Returns the previous state, or -1 for an unknown id. Only the MF_GRAYED bit is read; flags
// without it enable the item.
int EnableMenuItem(HMENU menu, UINT id, UINT flags) {
    MenuItemObject* item = find_menu_item(menu, id);
    if (!item) return -1;
    const int previous = item->action->isEnabled() ? MF_ENABLED : MF_GRAYED;
    item->action->setEnabled((flags & MF_GRAYED) == 0);
    return previous;
}
