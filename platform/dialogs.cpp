// Dialogs built from templates: modal and modeless, their keys, painting and
// the calls that address their controls by id.
#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGroupBox>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <QWindow>

#include <climits>
#include <functional>

#include "platform/internal.h"

namespace {

// Called at most once for a modal dialog, from the first turn of its event loop; while empty,
// nothing is called.
std::function<void(HWND, const char*)> modal_hook;

// Template positions and sizes are in units of two pixels both ways: a dialog 150 units wide is
// 300 pixels wide.
constexpr int pixels_per_unit = 2;
// How long a window shown before a blocking call may take to come on screen.
constexpr int expose_wait_ms = 1000;

QRect template_box(int x, int y, int width, int height) {
    return QRect(x * pixels_per_unit, y * pixels_per_unit, width * pixels_per_unit,
                 height * pixels_per_unit);
}

// WS_CAPTION holds the WS_BORDER bit: a border alone is no caption.
bool has_caption(UINT style) {
    return (style & WS_CAPTION) == WS_CAPTION;
}

Qt::WindowFlags dialog_flags(UINT style) {
    Qt::WindowFlags flags = Qt::Dialog;
    // No caption means no window-manager frame at all; paintEvent then draws the border itself.
    if (!has_caption(style)) return flags | Qt::FramelessWindowHint;
    // CustomizeWindowHint switches off Qt's default title bar hints, so the close button appears
    // just when WS_SYSMENU asks for it.
    flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (style & WS_SYSMENU) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    return flags;
}

// Builds the window object, its widget and its controls, in template order, and returns the dialog
// still hidden. The order matters later: the searches for an id, for the first tab stop and for
// the default button all take the first match. WM_INITDIALOG is left to initialise, which the
// caller runs next.
HWND build_dialog(const DialogTemplate& t, const char* name, HWND owner, DLGPROC proc,
                  HINSTANCE instance) {
    WindowObject* dialog = new_top_level(WindowKind::Dialog);
    dialog->dialog_proc = proc;
    dialog->parent = owner;
    dialog->instance = instance;
    dialog->template_name = name;

    // A dead owner, or one without a widget, gives a dialog with no Qt parent, though
    // dialog->parent still records the handle.
    QWidget* owner_widget = owner && owner->alive ? owner->widget.data() : nullptr;
    auto* widget = new DialogWidget(dialog, owner_widget);
    dialog->widget = widget;
    widget->setWindowFlags(dialog_flags(t.style));
    widget->frameless = !has_caption(t.style);
    widget->setWindowTitle(qs(t.caption));
    widget->setFixedSize(t.width * pixels_per_unit, t.height * pixels_per_unit);

    QButtonGroup* group = nullptr;
    std::vector<QWidget*> frames;
    for (int i = 0; i < t.control_count; ++i) {
        const ControlTemplate& ct = t.controls[i];
        // dialog->controls will own this object. The raw pointer given to create_control stays
        // valid after the push_back, since moving a unique_ptr does not move what it points to.
        auto control = std::make_unique<WindowObject>();
        control->kind = WindowKind::Control;
        control->parent = dialog;
        control->control = ct.kind;
        control->id = ct.id;
        control->style = ct.style;
        QWidget* child = create_control(dialog, control.get(), ct, widget);
        // WS_GROUP on any control ends the radio group before it; the radio
        // buttons that follow up to the next WS_GROUP share one group.
        if (ct.style & WS_GROUP) group = nullptr;
        if (ct.kind == ControlKind::RadioButton) {
            // With radio buttons A (WS_GROUP), B and C (WS_GROUP), A and B share one exclusive
            // group and C starts a second, because the reset above runs before this test.
            if (!group) {
                group = new QButtonGroup(widget);
                group->setExclusive(true);
            }
            group->addButton(static_cast<QAbstractButton*>(child));
            control->group = group;
        }
        if (ct.kind == ControlKind::GroupBox) frames.push_back(child);
        // An explicit hide survives the later show of the dialog, and it is what isHidden reports
        // in initialise.
        if (ct.style & WS_HIDDEN) child->hide();
        control->widget = child;
        dialog->controls.push_back(std::move(control));
    }
    // A group box is a frame behind the controls it surrounds.
    for (QWidget* frame : frames) frame->lower();
    return dialog;
}

// WM_MEASUREITEM for every owner-drawn list, then WM_INITDIALOG.
void initialise(HWND dialog) {
    for (const auto& control : dialog->controls) {
        if (control->control != ControlKind::ListBox || !(control->style & LBS_OWNERDRAWFIXED))
            continue;
        // The height starts as the font's line height, so a dialog procedure that ignores the
        // message still leaves a usable row.
        MEASUREITEMSTRUCT measure{ODT_LISTBOX, static_cast<UINT>(control->id), 0,
                                  static_cast<UINT>(control->widget->width()),
                                  static_cast<UINT>(QFontMetrics(system_font()).height())};
        send_to(dialog, WM_MEASUREITEM, static_cast<WPARAM>(control->id),
                reinterpret_cast<LPARAM>(&measure));
        // A height of 0 from the dialog procedure becomes 1.
        control->item_height = std::max(1, static_cast<int>(measure.itemHeight));
    }
    HWND first = nullptr;
    // The dialog is not on screen yet, so isVisible would be false for every control; isHidden
    // looks at the control's own state instead.
    for (const auto& control : dialog->controls)
        if ((control->style & WS_TABSTOP) && !control->widget->isHidden() &&
            control->widget->isEnabled()) {
            first = control.get();
            break;
        }
    // The procedure receives the first tab stop in wParam. A nonzero answer asks for the focus to
    // go there; zero leaves the focus as the procedure set it.
    const BOOL default_focus =
        send_to(dialog, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), 0) != 0;
    // The handler may have destroyed the dialog, which frees its controls, so alive must be tested
    // before first is dereferenced.
    if (default_focus && first && dialog->alive && first->widget) first->widget->setFocus();
}

// For a main window the client area is the central widget, so positions do not count the menu bar
// or tool bars above it.
QPoint client_origin(HWND window) {
    if (auto* main = qobject_cast<QMainWindow*>(window->widget.data()))
        return main->centralWidget()->mapToGlobal(QPoint(0, 0));
    return window->widget->mapToGlobal(QPoint(0, 0));
}

// From the owner's client area (or the screen's corner), kept on the screen.
void place_dialog(HWND dialog, const DialogTemplate& t) {
    HWND owner = dialog->parent;
    // DS_ABSALIGN, or an owner that is gone, makes the position relative to the primary screen
    // instead.
    const bool from_owner = owner && owner->alive && owner->widget && !(t.style & DS_ABSALIGN);
    QScreen* screen = from_owner ? owner->widget->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QPoint origin = from_owner ? client_origin(owner) : screen->geometry().topLeft();
    QRect box = template_box(t.x, t.y, t.width, t.height).translated(origin);
    const QRect available = screen->availableGeometry();
    // QRect::right() is the last pixel inside, hence the + 1. On an available area from 0 to 1919,
    // a box 300 wide asked to start at 1800 moves to 1620. The outer max wins when the box is
    // larger than the area, so its top left corner stays reachable.
    box.moveLeft(
        std::max(available.left(), std::min(box.left(), available.right() + 1 - box.width())));
    box.moveTop(
        std::max(available.top(), std::min(box.top(), available.bottom() + 1 - box.height())));
    dialog->widget->setGeometry(box);
}

// A window system maps a new window in its own time (through the window
// manager), and what is painted before that is lost: wait, briefly, until the
// window is exposed, then paint it.
void show_before_blocking(QPointer<QWidget> widget) {
    // Events handled here may delete the widget, so it is held by QPointer and tested again after
    // each round. The wait ends when the widget is exposed, hidden or gone, or when expose_wait_ms
    // has passed.
    QElapsedTimer waited;
    waited.start();
    while (widget && widget->isVisible() &&
           !(widget->windowHandle() && widget->windowHandle()->isExposed()) &&
           waited.elapsed() < expose_wait_ms) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 10);
        // processEvents returns at once when nothing is pending; the sleep keeps the loop from
        // spinning.
        QThread::msleep(1);
    }
    // repaint paints immediately, where update would only queue a paint event that a blocked
    // thread would not deliver.
    if (widget) widget->repaint();
    // User input waits: a click now would start another run inside this one.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

HWND default_button(HWND dialog) {
    for (const auto& control : dialog->controls) {
        // The cast gives null for a missing widget or another kind of control, so those are passed
        // over.
        auto* button = qobject_cast<QPushButton*>(control->widget.data());
        if (button && button->isDefault()) return control.get();
    }
    return nullptr;
}

} // namespace

DialogWidget::DialogWidget(HWND object, QWidget* owner) : QDialog(owner), object(object) {}

void DialogWidget::keyPressEvent(QKeyEvent* event) {
    // destroy_dialog clears object, but a widget waiting for deleteLater can still receive events.
    if (!object) return;
    // Enter on the numeric keypad carries KeypadModifier, so it is masked out. With Ctrl, Alt or
    // Shift held, the key goes on to QDialog.
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == 0;
    if (plain && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        // The default button answers Enter; without one the dialog hears IDOK.
        HWND button = default_button(object);
        const int id = button ? button->id : IDOK;
        send_to(object, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button));
        return;
    }
    // QDialog would answer Escape by rejecting and hiding itself. Sending IDCANCEL leaves it to
    // the dialog procedure whether to call EndDialog.
    if (plain && event->key() == Qt::Key_Escape) {
        send_to(object, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        return;
    }
    QDialog::keyPressEvent(event);
}

void DialogWidget::closeEvent(QCloseEvent* event) {
    // Only EndDialog closes a dialog; the close box is a Cancel.
    event->ignore();
    if (object) send_to(object, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
}

void DialogWidget::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    if (!object) return;
    QPainter painter(this);
    DeviceContext dc;
    dc.painter = &painter;
    // BeginPaint hands out this pointer. The context lives on the stack, so the pointer is set for
    // the length of WM_PAINT and cleared straight after.
    object->paint_dc = &dc;
    send_to(object, WM_PAINT, 0, 0);
    object->paint_dc = nullptr;
    if (frameless) {
        painter.setPen(Qt::black);
        // Drawn last, so the border lies over what the procedure painted, and without clipping, so
        // a clip set on the painter cannot cut it.
        painter.setClipping(false);
        // A one-pixel outline covers one pixel more than the rectangle's width and height; the -1
        // keeps the right and bottom edges inside the widget.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

// Names match without regard to case, and the first match in the table wins. Null comes back for a
// null name, a missing table or an unknown name.
const DialogTemplate* find_dialog(const char* name) {
    const ResourceTable* table = the_instance()->resources;
    if (!table || !name) return nullptr;
    for (int i = 0; i < table->dialog_count; ++i)
        if (QString::compare(qs(table->dialogs[i]->name), qs(name), Qt::CaseInsensitive) == 0)
            return table->dialogs[i];
    return nullptr;
}

// The common gate for the calls that take an id: a null, destroyed or non-dialog handle gives
// null, as does an unknown id. Of duplicate ids the first in template order is found.
HWND control_of(HWND dialog, int id) {
    if (!dialog || !dialog->alive || dialog->kind != WindowKind::Dialog) return nullptr;
    for (const auto& control : dialog->controls)
        if (control->id == id) return control.get();
    return nullptr;
}

// Tears the dialog down but leaves the window object itself, marked not alive, so DialogBox and
// CreateDialog can still look at it. A second call does nothing.
void destroy_dialog(HWND dialog, bool at_once) {
    if (!dialog->alive) return;
    destroy_owned(dialog);
    dialog->alive = false;
    for (const auto& control : dialog->controls) {
        // The Qt widgets outlive the control objects cleared below, so signals and delegates must
        // stop referring to those objects first.
        for (const auto& connection : control->connections) QObject::disconnect(connection);
        if (control->delegate) control->delegate->list = nullptr;
    }
    dialog->controls.clear();
    if (auto* widget = static_cast<DialogWidget*>(dialog->widget.data())) {
        widget->object = nullptr;
        widget->hide();
        if (at_once)
            delete widget;
        else
            widget->deleteLater(); // it may be handling an event right now
    }
    dialog->widget = nullptr;
    // Wakes DialogBox when the dialog is destroyed while its loop is running. When DialogBox
    // itself calls here, it has already cleared the pointer.
    if (dialog->loop) dialog->loop->quit();
}

void set_dialog_hook(std::function<void(HWND dialog, const char* template_name)> hook) {
    modal_hook = std::move(hook);
}

// Runs a dialog to its end and returns the value given to EndDialog, or -1 when the template is
// not found. The steps are build, initialise, place, show, loop, destroy.
std::intptr_t DialogBox(HINSTANCE instance, const char* template_name, HWND owner, DLGPROC proc) {
    const DialogTemplate* t = find_dialog(template_name);
    if (!t) return -1;
    HWND dialog = build_dialog(*t, template_name, owner, proc, instance);
    // Input to the owner (and its owners) stops while the dialog runs.
    dialog->widget->setWindowModality(owner ? Qt::WindowModal : Qt::ApplicationModal);
    initialise(dialog);
    // If WM_INITDIALOG already called EndDialog, the dialog is never shown and its result is
    // returned directly.
    if (dialog->alive && !dialog->ended) {
        place_dialog(dialog, *t);
        dialog->widget->show();
        QEventLoop loop;
        dialog->loop = &loop;
        // Fires on the first turn of the loop, when dialog->loop is set and an EndDialog from the
        // hook can stop it. With the widget as context, the call is dropped if the widget is
        // deleted first.
        QTimer::singleShot(0, dialog->widget.data(), [dialog] {
            if (!dialog->alive || dialog->ended || !modal_hook) return;
            auto hook = modal_hook; // the hook may replace itself
            hook(dialog, dialog->template_name.c_str());
        });
        loop.exec(QEventLoop::DialogExec);
        // The loop is a local object, so no pointer to it may remain once this block ends.
        dialog->loop = nullptr;
    }
    const std::intptr_t result = dialog->result;
    destroy_dialog(dialog, true);
    if (owner && owner->alive && owner->widget) owner->widget->activateWindow();
    return result;
}

HWND CreateDialog(HINSTANCE instance, const char* template_name, HWND owner, DLGPROC proc) {
    const DialogTemplate* t = find_dialog(template_name);
    if (!t) return nullptr;
    HWND dialog = build_dialog(*t, template_name, owner, proc, instance);
    initialise(dialog);
    // If the procedure destroyed the dialog during initialisation, the caller still gets the
    // handle, with alive false.
    if (!dialog->alive) return dialog;
    place_dialog(dialog, *t);
    if (t->style & WS_VISIBLE) {
        // The caller may block the thread next: be on screen and painted now.
        dialog->widget->show();
        show_before_blocking(dialog->widget);
    }
    return dialog;
}

// Records the result, hides the dialog and stops its loop, but destroys nothing: DialogBox does
// that once the loop returns. Before the loop exists, the ended flag alone carries the request. A
// modeless dialog is just hidden.
BOOL EndDialog(HWND dialog, std::intptr_t result) {
    if (!dialog || !dialog->alive || dialog->kind != WindowKind::Dialog) return FALSE;
    dialog->ended = true;
    dialog->result = result;
    if (dialog->widget) dialog->widget->hide();
    if (dialog->loop) dialog->loop->quit();
    return TRUE;
}

HWND GetDlgItem(HWND dialog, int id) {
    return control_of(dialog, id);
}

LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
    HWND control = control_of(dialog, id);
    return control ? control_message(control, message, wParam, lParam) : 0;
}

// Line edits, labels, buttons of all sorts and group boxes take text; for another widget, such as
// a list, the answer is FALSE.
BOOL SetDlgItemText(HWND dialog, int id, const char* text) {
    HWND control = control_of(dialog, id);
    if (!control || !control->widget) return FALSE;
    QWidget* widget = control->widget;
    if (auto* edit = qobject_cast<QLineEdit*>(widget))
        edit->setText(qs(text));
    else if (auto* label = qobject_cast<QLabel*>(widget))
        label->setText(qs(text));
    else if (auto* button = qobject_cast<QAbstractButton*>(widget))
        button->setText(qs(text));
    else if (auto* frame = qobject_cast<QGroupBox*>(widget))
        frame->setTitle(qs(text));
    else
        return FALSE;
    return TRUE;
}

BOOL SetDlgItemPicture(HWND dialog, int id, const uint32_t* pixels, int width, int height) {
    HWND control = control_of(dialog, id);
    if (!control || !control->widget || control->control != ControlKind::Picture) return FALSE;
    auto* label = static_cast<QLabel*>(control->widget.data());
    // A row takes width * 4 bytes, which must fit in an int. Unusable input also removes the
    // picture shown so far.
    if (!pixels || width <= 0 || height <= 0 || width > INT_MAX / 4) {
        label->clear();
        return FALSE;
    }
    // The image only lends the caller's pixels; the pixmap made of it is a copy.
    const QImage image(reinterpret_cast<const uchar*>(pixels), width, height, width * 4,
                       QImage::Format_RGB32);
    QPixmap picture = QPixmap::fromImage(image);
    // Pictures are shrunk to fit but not enlarged: 200 by 100 in a label of 100 by 100 becomes 100
    // by 50.
    if (picture.width() > label->width() || picture.height() > label->height())
        picture = picture.scaled(label->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    label->setPixmap(picture);
    return TRUE;
}

UINT GetDlgItemText(HWND dialog, int id, char* buffer, int size) {
    if (!buffer || size <= 0) return 0;
    // A missing control leaves an empty string in the buffer, so the caller can read it without
    // checking the result.
    if (!control_of(dialog, id)) {
        buffer[0] = '\0';
        return 0;
    }
    return static_cast<UINT>(copy_text(control_text(dialog, id), buffer, size));
}

// With first 10, last 12 and check 11, button 11 is set on and 10 and 12 off. A check outside the
// range sets each radio button in it off.
BOOL CheckRadioButton(HWND dialog, int first, int last, int check) {
    if (!dialog || !dialog->alive || dialog->kind != WindowKind::Dialog) return FALSE;
    for (const auto& control : dialog->controls)
        if (control->control == ControlKind::RadioButton && control->id >= first &&
            control->id <= last)
            set_radio_checked(control.get(), control->id == check);
    return TRUE;
}

BOOL CheckDlgButton(HWND dialog, int id, UINT check) {
    HWND control = control_of(dialog, id);
    if (!control) return FALSE;
    control_message(control, BM_SETCHECK, check, 0);
    return TRUE;
}

// 0 can mean either unchecked or no such control.
UINT IsDlgButtonChecked(HWND dialog, int id) {
    return static_cast<UINT>(SendDlgItemMessage(dialog, id, BM_GETCHECK, 0, 0));
}
