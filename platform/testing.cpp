// Acting on windows as a user would, and reading back what they show.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>

#include "platform/internal.h"

namespace {

// Looks the control up by id and hands back its widget as the requested type. Null stands for
// three cases alike: no such control, a widget already deleted, or a widget of another type, so
// callers need a single test.
template <typename Widget>
Widget* widget_of(HWND dialog, int id) {
    HWND control = control_of(dialog, id);
    return control ? qobject_cast<Widget*>(control->widget.data()) : nullptr;
}

// A key goes to the widget with the focus and up to the dialog when ignored.
void press_key(HWND dialog, int key) {
    if (!dialog || !dialog->alive || !dialog->widget) return;
    QWidget* target = dialog->widget->focusWidget();
    // With no focused child the dialog itself takes the key, so Enter and Esc reach
    // DialogWidget::keyPressEvent either way.
    if (!target || !dialog->widget->isAncestorOf(target)) target = dialog->widget;
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &press);
    // sendEvent returns only after the press has been handled, and that handling may have ended
    // the dialog. The release is sent only if the dialog outlived the press.
    if (!dialog->alive || !dialog->widget) return;
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &release);
}

// Works for lists only and ignores a row outside 0..count - 1. A double-click is reported as
// LBN_SELCHANGE followed by LBN_DBLCLK; a list without LBS_NOTIFY changes its selection silently.
void select_row(HWND list, int index, bool twice) {
    auto* view = qobject_cast<QListWidget*>(list->widget.data());
    if (!view || index < 0 || index >= view->count()) return;
    // Silences the notification that the row change itself would cause. The one sent by hand below
    // then arrives exactly once, even when the row was already current and Qt would signal no
    // change.
    list->quiet = true;
    view->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
    list->quiet = false;
    if (!(list->style & LBS_NOTIFY)) return;
    notify_parent(list, LBN_SELCHANGE);
    if (twice && list->alive) notify_parent(list, LBN_DBLCLK);
}

} // namespace

void click_button(HWND dialog, int id) {
    // Push buttons, radio buttons and check boxes all derive from QAbstractButton; click() does
    // nothing on a disabled one.
    if (auto* button = widget_of<QAbstractButton>(dialog, id)) button->click();
}

void press_enter(HWND dialog) {
    press_key(dialog, Qt::Key_Return);
}
void press_escape(HWND dialog) {
    press_key(dialog, Qt::Key_Escape);
}

void click_list_item(HWND dialog, int id, int index) {
    if (HWND list = control_of(dialog, id)) select_row(list, index, false);
}

void double_click_list_item(HWND dialog, int id, int index) {
    if (HWND list = control_of(dialog, id)) select_row(list, index, true);
}

void choose_combo_item(HWND dialog, int id, int index) {
    auto* combo = widget_of<QComboBox>(dialog, id);
    if (!combo || index < 0 || index >= combo->count()) return;
    combo->setCurrentIndex(index);
    // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so it is
    // emitted here, also when the entry was already the current one.
    emit combo->activated(index);
}

void type_text(HWND dialog, int id, const char* text) {
    HWND control = control_of(dialog, id);
    auto* edit = control ? qobject_cast<QLineEdit*>(control->widget.data()) : nullptr;
    // setText replaces the whole content, so the text is first cut to what a fixed-width field can
    // hold. A null text clears the field.
    if (edit) edit->setText(text_that_fits(control, qs(text)));
}

std::string control_text(HWND dialog, int id) {
    HWND control = control_of(dialog, id);
    if (!control || !control->widget) return {};
    QWidget* widget = control->widget;
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) return ss(edit->text());
    if (auto* label = qobject_cast<QLabel*>(widget)) return ss(label->text());
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) return ss(button->text());
    if (auto* frame = qobject_cast<QGroupBox*>(widget)) return ss(frame->title());
    if (auto* combo = qobject_cast<QComboBox*>(widget)) return ss(combo->currentText());
    if (auto* list = qobject_cast<QListWidget*>(widget)) {
        // A list answers with its selected row, so an empty result can mean that nothing is
        // selected.
        const auto selected = list->selectedItems();
        return selected.isEmpty() ? std::string() : ss(selected.first()->text());
    }
    return {};
}

std::string item_text(HWND dialog, int id, int index) {
    // The range test must come first: item() returns null outside the list. With 3 rows, index 3
    // gives an empty string.
    if (auto* list = widget_of<QListWidget>(dialog, id))
        return index >= 0 && index < list->count() ? ss(list->item(index)->text()) : std::string();
    if (auto* combo = widget_of<QComboBox>(dialog, id))
        return index >= 0 && index < combo->count() ? ss(combo->itemText(index)) : std::string();
    return {};
}

bool control_visible(HWND dialog, int id) {
    HWND control = control_of(dialog, id);
    // isVisibleTo asks whether the control would show if the dialog did, so the answer also holds
    // before the dialog is on screen.
    return control && control->widget && control->widget->isVisibleTo(dialog->widget);
}

// Both pointers must be valid. They are written only when the result is true.
bool picture_size(HWND dialog, int id, int* width, int* height) {
    HWND control = control_of(dialog, id);
    if (!control || !control->widget || control->control != ControlKind::Picture) return false;
    const QPixmap picture = static_cast<QLabel*>(control->widget.data())->pixmap();
    if (picture.isNull()) return false;
    *width = picture.width();
    *height = picture.height();
    return true;
}

RECT control_rect(HWND dialog, int id) {
    HWND control = control_of(dialog, id);
    if (!control || !control->widget) return RECT{0, 0, 0, 0};
    const QRect box = control->widget->geometry();
    // RECT's right and bottom lie one past the last pixel, whereas QRect::right() is the last
    // pixel itself. With left 10 and width 50, the sum gives 60 where right() would give 59.
    return RECT{box.left(), box.top(), box.left() + box.width(), box.top() + box.height()};
}

std::string window_caption(HWND window) {
    return window && window->widget ? ss(window->widget->windowTitle()) : std::string();
}

void client_size(HWND window, int* width, int* height) {
    // A default QSize is -1 x -1, which is what the caller gets when there is no window or widget.
    QSize size;
    if (window && window->widget) {
        auto* main = qobject_cast<QMainWindow*>(window->widget.data());
        // A main window's own size includes its menu bar; the central widget is the client area
        // alone.
        size = main ? main->centralWidget()->size() : window->widget->size();
    }
    if (width) *width = size.width();
    if (height) *height = size.height();
}

RECT window_rect(HWND window) {
    if (!window || !window->widget) return RECT{0, 0, 0, 0};
    QWidget* client = window->widget;
    if (auto* main = qobject_cast<QMainWindow*>(client)) client = main->centralWidget();
    const QPoint corner = client->mapToGlobal(QPoint(0, 0));
    return RECT{corner.x(), corner.y(), corner.x() + client->width(),
                corner.y() + client->height()};
}

void choose_menu_item(HWND window, UINT id) {
    // WM_INITMENU goes first so that the window procedure can update its items before one is
    // looked up and triggered. The two state queries below depend on the same order.
    init_menu(window);
    if (MenuItemObject* item = find_menu_item(GetMenu(window), id)) item->action->trigger();
}

bool menu_item_enabled(HWND window, UINT id) {
    init_menu(window);
    MenuItemObject* item = find_menu_item(GetMenu(window), id);
    return item && item->action->isEnabled();
}

bool menu_item_checked(HWND window, UINT id) {
    init_menu(window);
    MenuItemObject* item = find_menu_item(GetMenu(window), id);
    return item && item->action->isChecked();
}

std::string menu_item_text(HWND window, UINT id) {
    // Reads the stored template text, not the action's, and sends no WM_INITMENU.
    MenuItemObject* item = find_menu_item(GetMenu(window), id);
    return item ? item->text : std::string();
}

void close_window(HWND window) {
    // close() goes through the widget's closeEvent, so the window can react as it does to its
    // close box.
    if (window && window->alive && window->widget) window->widget->close();
}

bool end_session(HWND) {
    // The handle is ignored: the question goes to every live main window.
    return query_end_session();
}

void end_session_without_asking(HWND) {
    // Calls the overload without parameters from internal.h, not itself.
    end_session_without_asking();
}

bool window_exists(HWND window) {
    return window && window->alive;
}

void process_events() {
    QCoreApplication::processEvents();
    // processEvents leaves deferred deletions pending, so widgets given to deleteLater would
    // linger without this call. The null receiver covers all objects.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

bool grab_png(HWND window, const char* path) {
    if (!window || !window->alive || !window->widget || !path) return false;
    return window->widget->grab().save(qs(path), "PNG");
}

bool window_icon_png(HWND window, int size, const char* path) {
    if (!window || !window->alive || !window->widget || !path) return false;
    // Qt falls back to the application's icon when the window has none of its own.
    const QIcon icon = window->widget->windowIcon();
    return !icon.isNull() && icon.pixmap(size, size).save(qs(path), "PNG");
}

std::string desktop_file_name() {
    return QGuiApplication::desktopFileName().toStdString();
}

std::vector<DrawOp> draw_list_item(HWND dialog, int list_id, int index) {
    std::vector<DrawOp> ops;
    HWND list = control_of(dialog, list_id);
    auto* view = list ? qobject_cast<QListWidget*>(list->widget.data()) : nullptr;
    if (!view || index < 0 || index >= view->count()) return ops;
    DeviceContext dc;
    // With a record list set, drawing calls are noted in ops and no painter is needed.
    dc.record = &ops;
    DRAWITEMSTRUCT draw{};
    draw.CtlType = ODT_LISTBOX;
    draw.CtlID = static_cast<UINT>(list_id);
    draw.itemID = static_cast<UINT>(index);
    draw.itemAction = ODA_DRAWENTIRE;
    draw.itemState = view->item(index)->isSelected() ? UINT{ODS_SELECTED} : 0u;
    draw.hwndItem = list;
    draw.hDC = &dc;
    draw.rcItem = list_row_rect(list, index);
    draw.itemData = view->item(index)->data(Qt::UserRole).toLongLong();
    // The structure, the context and the list are locals passed by pointer, so they are valid only
    // during this call; the dialog procedure must not keep them.
    send_to(dialog, WM_DRAWITEM, static_cast<WPARAM>(list_id), reinterpret_cast<LPARAM>(&draw));
    return ops;
}
