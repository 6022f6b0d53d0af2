// The controls of a dialog: their widgets, their messages (LB_*, CB_*, BM_*)
// and the notifications they send to the dialog procedure.
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStyleOptionFrame>
#include <QValidator>
#include <qdrawutil.h>

#include <algorithm>
#include <cstring>

#include "platform/internal.h"

namespace {

// A list that applies a top row asked for before it was shown, once the
// toolkit has laid it out and scrolled to its current row.
class ListWidget : public QListWidget {
  public:
    using QListWidget::QListWidget;
    // The row to put on top at the next Show, or -1 for none. LB_SETTOPINDEX sets it on a list
    // that is not visible; select_row drops it.
    int pending_top = -1;

  protected:
    bool event(QEvent* event) override {
        const bool handled = QListWidget::event(event);
        // Applied once and then cleared, so that hiding and showing the list again does not undo
        // the user's own scrolling.
        if (event->type() == QEvent::Show && pending_top >= 0) {
            verticalScrollBar()->setValue(pending_top);
            pending_top = -1;
        }
        return handled;
    }
};

// A line edit that can tell how wide its text may be; FitValidator measures against that width.
class EditWidget : public QLineEdit {
  public:
    using QLineEdit::QLineEdit;
    // Pixels available to the text inside the frame and margins.
    int text_width() const {
        QStyleOptionFrame option;
        initStyleOption(&option);
        // The style is asked for the contents rectangle, so the result follows whatever frame the
        // style draws.
        QRect inside = style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
        inside = inside.marginsRemoved(textMargins());
        const int side_margin = 2; // the line edit's own padding on each side
        const int cursor = 1;
        // A contents width of 60 pixels leaves 60 - 4 - 1 = 55 for the text.
        return inside.width() - 2 * side_margin - cursor;
    }
};

// A group box whose frame lies on the template's rectangle with the caption on
// its top edge; the toolkit's own puts the caption above the frame, which
// pushes the frame down by the caption's height. The widget reaches
// caption_rise() above the rectangle to hold the caption's upper half.
class GroupFrame : public QGroupBox {
  public:
    using QGroupBox::QGroupBox;
    // A font 15 pixels high gives 7. create_control raises the widget's top by this amount and
    // paintEvent draws the frame the same amount lower, so the line lands on the template's
    // rectangle; both must use the same value.
    int caption_rise() const { return fontMetrics().height() / 2; }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        // An etched line; the style's group frame would again leave room
        // for a caption above it.
        qDrawShadeRect(&painter, rect().adjusted(0, caption_rise(), 0, 0), palette(), true, 1);
        if (title().isEmpty()) return;
        const int indent = 8, padding = 2; // the caption's place on the edge, pixels
        const QRect caption(indent, 0, fontMetrics().horizontalAdvance(title()) + 2 * padding,
                            fontMetrics().height());
        // Filling with the window colour breaks the frame line behind the caption, so it comes
        // after the frame and before the text.
        painter.fillRect(caption, palette().window());
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(caption, Qt::AlignCenter, title());
    }
};

// A field without horizontal scrolling refuses what would not fit its width.
class FitValidator : public QValidator {
  public:
    // The edit is also the validator's QObject parent, so the validator is deleted with it and
    // does not outlive the pointer it keeps.
    explicit FitValidator(EditWidget* edit) : QValidator(edit), edit(edit) {}
    // Invalid makes the line edit refuse the change outright. A text exactly as wide as the field
    // is accepted. text_that_fits uses the same answer to shorten a text.
    State validate(QString& input, int&) const override {
        return edit->fontMetrics().horizontalAdvance(input) <= edit->text_width() ? Acceptable
                                                                                  : Invalid;
    }

  private:
    EditWidget* edit;
};

// Changes made by the program are not reported back to the dialog.
class QuietScope {
  public:
    // The earlier flag is remembered rather than assumed false, so a scope that ends inside
    // another leaves the control quiet.
    explicit QuietScope(HWND control) : control(control), was(control->quiet) {
        control->quiet = true;
    }
    ~QuietScope() { control->quiet = was; }
    QuietScope(const QuietScope&) = delete;
    QuietScope& operator=(const QuietScope&) = delete;

  private:
    HWND control;
    bool was;
};

// Rows of such a list carry an LPARAM under Qt::UserRole in place of text. add_item stores it,
// item_text hands it out and the owner-draw delegate passes it on.
bool has_no_strings(HWND list) {
    return (list->style & LBS_OWNERDRAWFIXED) && !(list->style & LBS_HASSTRINGS);
}

// Binary search, ignoring case, for the first row that sorts after text; the list must already be
// in that order. Equal texts are passed over, so a new one goes behind them: "B" into a, b, b, c
// gives row 3.
int sorted_row(QListWidget* list, const QString& text) {
    int low = 0, high = list->count();
    while (low < high) {
        const int middle = (low + high) / 2;
        if (QString::compare(list->item(middle)->text(), text, Qt::CaseInsensitive) <= 0)
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

// Reads the selection and not the current row, because a list can have a current row that is not
// selected. Gives -1 for no selection.
int selected_row(QListWidget* list) {
    const QModelIndexList rows = list->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

// LB_ADDSTRING (at the end, or in order in a sorted list of strings) and
// LB_INSERTSTRING (at row, or at the end for -1); the row it went to.
LRESULT add_item(HWND control, ListWidget* list, UINT message, int row, LPARAM lParam) {
    const int count = list->count();
    // Checked before the item is created, so a refused insert leaves nothing to free. A row equal
    // to the count is allowed and appends.
    if (message == LB_INSERTSTRING && row > count) return LB_ERR;
    auto* item = new QListWidgetItem;
    if (has_no_strings(control))
        item->setData(Qt::UserRole, QVariant::fromValue<qlonglong>(lParam));
    else
        item->setText(qs(reinterpret_cast<const char*>(lParam)));
    int at = count;
    // LBS_SORT orders only what LB_ADDSTRING adds; an insert goes to the row asked for even in a
    // sorted list.
    if (message == LB_INSERTSTRING) {
        if (row >= 0) at = row;
    } else if ((control->style & LBS_SORT) && !has_no_strings(control)) {
        at = sorted_row(list, item->text());
    }
    // The list owns the item from here on.
    list->insertItem(at, item);
    return at;
}

// LB_SETCURSEL: a row out of range clears the selection.
LRESULT select_row(HWND control, ListWidget* list, int row) {
    if (row < 0 || row >= list->count()) {
        list->clearSelection();
        // clearSelection leaves the current item in place, so that is dropped separately. The
        // result is LB_ERR even when the caller passed -1 to clear the selection on purpose.
        list->setCurrentItem(nullptr);
        return LB_ERR;
    }
    // A selection replaces a top row asked for earlier; left pending, that row would scroll the
    // list away from the selection when it shows.
    list->pending_top = -1;
    list->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
    // Scrolling to the row needs the final viewport size and scroll range, which a hidden list has
    // only after this.
    settle_list(control);
    list->scrollToItem(list->item(row), QAbstractItemView::EnsureVisible);
    return row;
}

// LB_GETTEXT and LB_GETTEXTLEN of a valid row.
LRESULT item_text(HWND control, ListWidget* list, UINT message, int row, LPARAM lParam) {
    // A list without strings hands out the item data instead.
    if (has_no_strings(control)) {
        const LPARAM data = list->item(row)->data(Qt::UserRole).toLongLong();
        // With a null lParam only the length is wanted. Otherwise the caller's buffer must hold a
        // whole LPARAM.
        if (message == LB_GETTEXT && lParam)
            std::memcpy(reinterpret_cast<char*>(lParam), &data, sizeof data);
        return sizeof data;
    }
    // The length is in bytes without the terminator, but the copy includes it, so the buffer needs
    // one byte more than LB_GETTEXTLEN reports.
    const std::string text = ss(list->item(row)->text());
    if (message == LB_GETTEXT && lParam)
        std::memcpy(reinterpret_cast<char*>(lParam), text.c_str(), text.size() + 1);
    return static_cast<LRESULT>(text.size());
}

LRESULT list_message(HWND control, ListWidget* list, UINT message, WPARAM wParam, LPARAM lParam) {
    // Covers the whole message, so a selection changed by an insert, a delete or LB_SETCURSEL
    // sends no LBN_SELCHANGE.
    QuietScope quiet(control);
    const int count = list->count();
    // WPARAM is unsigned; going through intptr_t brings a row passed as -1 back as -1.
    const int row = static_cast<int>(static_cast<std::intptr_t>(wParam));
    const bool valid_row = row >= 0 && row < count;
    switch (message) {
    case LB_ADDSTRING:
    case LB_INSERTSTRING:
        return add_item(control, list, message, row, lParam);
    case LB_DELETESTRING:
        if (!valid_row) return LB_ERR;
        // takeItem hands the item back to the caller, so it has to be deleted here.
        delete list->takeItem(row);
        return list->count();
    case LB_RESETCONTENT:
        list->clear();
        return 0;
    case LB_GETCOUNT:
        return count;
    case LB_GETCURSEL: {
        const int selected = selected_row(list);
        return selected < 0 ? LB_ERR : selected;
    }
    case LB_SETCURSEL:
        return select_row(control, list, row);
    case LB_GETTEXT:
    case LB_GETTEXTLEN:
        return valid_row ? item_text(control, list, message, row, lParam) : LB_ERR;
    case LB_GETTOPINDEX:
        settle_list(control);
        // A pending row is reported as the top already, so a caller reads back what it set before
        // the list is shown. Otherwise the scroll value is the row, as the list scrolls per item.
        return list->pending_top >= 0 ? list->pending_top : list->verticalScrollBar()->value();
    case LB_SETTOPINDEX:
        if (!valid_row) return LB_ERR;
        settle_list(control);
        // The scroll bar limits the value: with 10 rows and 4 visible, asking for row 8 gives 6.
        // The limited value is the one kept as pending.
        list->verticalScrollBar()->setValue(row);
        // Until the list shows, the toolkit may still move it to the current row.
        list->pending_top = list->isVisible() ? -1 : list->verticalScrollBar()->value();
        return 0;
    default:
        return 0;
    }
}

// Needs no QuietScope, because make_combo connects no signal that would report a change.
LRESULT combo_message(QComboBox* combo, UINT message, WPARAM wParam, LPARAM lParam) {
    const int row = static_cast<int>(static_cast<std::intptr_t>(wParam));
    switch (message) {
    case CB_ADDSTRING:
        combo->addItem(qs(reinterpret_cast<const char*>(lParam)));
        return combo->count() - 1;
    case CB_RESETCONTENT:
        combo->clear();
        return 0;
    case CB_GETCOUNT:
        return combo->count();
    case CB_GETCURSEL:
        return combo->currentIndex() < 0 ? CB_ERR : combo->currentIndex();
    case CB_SETCURSEL:
        if (row < 0 || row >= combo->count()) {
            // Index -1 leaves the box with nothing chosen.
            combo->setCurrentIndex(-1);
            return CB_ERR;
        }
        combo->setCurrentIndex(row);
        return row;
    default:
        return 0;
    }
}

QWidget* make_list(HWND control, const ControlTemplate& t, QWidget* parent) {
    auto* list = new ListWidget(parent);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setVerticalScrollBarPolicy((t.style & WS_VSCROLL) ? Qt::ScrollBarAsNeeded
                                                            : Qt::ScrollBarAlwaysOff);
    // Makes the scroll value a row number, which LB_GETTOPINDEX, LB_SETTOPINDEX and list_row_rect
    // depend on.
    list->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    list->setUniformItemSizes(true);
    if (t.style & WS_BORDER) {
        list->setFrameStyle(QFrame::Box | QFrame::Plain);
        list->setLineWidth(1);
    } else {
        list->setFrameStyle(QFrame::NoFrame);
    }
    if (t.style & LBS_OWNERDRAWFIXED) {
        control->delegate = new OwnerDrawDelegate(control);
        // setItemDelegate takes no ownership; as a child of the list the delegate is deleted with
        // it.
        control->delegate->setParent(list);
        list->setItemDelegate(control->delegate);
    }
    // Without LBS_NOTIFY nothing is connected, so the dialog hears neither selections nor double
    // clicks from this list.
    if (t.style & LBS_NOTIFY) {
        control->connections.push_back(
            QObject::connect(list, &QListWidget::itemSelectionChanged, [control] {
                // The flag is read when the signal arrives, so a QuietScope around a change
                // silences it.
                if (!control->quiet) notify_parent(control, LBN_SELCHANGE);
            }));
        control->connections.push_back(
            QObject::connect(list, &QListWidget::itemDoubleClicked,
                             [control](QListWidgetItem*) { notify_parent(control, LBN_DBLCLK); }));
    }
    return list;
}

QWidget* make_combo(const ControlTemplate& t, QWidget* parent) {
    auto* combo = new QComboBox(parent);
    combo->setEditable(false);
    // The template's height is that of the dropped list; the box is one line.
    combo->setStyleSheet(QStringLiteral("QComboBox { combobox-popup: 0; }"));
    const int line = QFontMetrics(system_font()).height();
    const int box = combo->sizeHint().height();
    // Template units are 2 pixels. A height of 60 is 120 pixels; less a box of 24, with lines of
    // 14, that leaves 96 / 14 = 6 rows. At least one is shown however small the template. The
    // style sheet above gives a plain list, as a menu-like popup would ignore this limit.
    combo->setMaxVisibleItems(std::max(1, (t.height * 2 - box) / line));
    return combo;
}

QWidget* make_edit(const ControlTemplate& t, QWidget* parent) {
    auto* edit = new EditWidget(parent);
    edit->setAlignment((t.style & ES_RIGHT) ? Qt::AlignRight | Qt::AlignVCenter
                                            : Qt::AlignLeft | Qt::AlignVCenter);
    // The validator also marks the field for text_that_fits, which returns a text unchanged where
    // there is none.
    if (!(t.style & ES_AUTOHSCROLL)) edit->setValidator(new FitValidator(edit));
    return edit;
}

QWidget* make_button(HWND control, const ControlTemplate& t, QWidget* parent) {
    QAbstractButton* button;
    if (t.kind == ControlKind::RadioButton) {
        auto* radio = new QRadioButton(qs(t.text), parent);
        radio->setAutoExclusive(false); // its button group keeps it exclusive
        button = radio;
    } else if (t.kind == ControlKind::CheckBox) {
        button = new QCheckBox(qs(t.text), parent);
    } else {
        auto* push = new QPushButton(qs(t.text), parent);
        push->setDefault(t.kind == ControlKind::DefPushButton);
        button = push;
    }
    // clicked is not emitted by setChecked, so BM_SETCHECK causes no notification and needs no
    // quiet test.
    control->connections.push_back(QObject::connect(
        button, &QAbstractButton::clicked, [control] { notify_parent(control, BN_CLICKED); }));
    return button;
}

QWidget* make_static(const ControlTemplate& t, QWidget* parent) {
    auto* label = new QLabel(qs(t.text), parent);
    // Keeps text that looks like markup from being formatted.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(((t.style & SS_RIGHT) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop);
    label->setWordWrap((t.style & SS_WRAP) != 0);
    return label;
}

QWidget* make_picture(QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

QWidget* make_icon(HWND dialog, const ControlTemplate& t, QWidget* parent) {
    auto* label = new QLabel(parent);
    HINSTANCE instance = dialog->instance ? dialog->instance : the_instance();
    // When no icon is found the label stays without a pixmap, and create_control gives it 32 x 32
    // pixels.
    if (HICON icon = LoadIcon(instance, t.text)) label->setPixmap(icon->pixmap);
    return label;
}

} // namespace

// Builds the widget for the template's kind, then sets its place and focus rules. It does not
// store the widget in the control: control_message answers 0 until control->widget is set.
QWidget* create_control(HWND dialog, WindowObject* control, const ControlTemplate& t,
                        DialogWidget* parent) {
    QWidget* widget = nullptr;
    switch (t.kind) {
    case ControlKind::ListBox:
        widget = make_list(control, t, parent);
        break;
    case ControlKind::ComboBox:
        widget = make_combo(t, parent);
        break;
    case ControlKind::Edit:
        widget = make_edit(t, parent);
        break;
    case ControlKind::PushButton:
    case ControlKind::DefPushButton:
    case ControlKind::RadioButton:
    case ControlKind::CheckBox:
        widget = make_button(control, t, parent);
        break;
    case ControlKind::GroupBox: {
        auto* frame = new GroupFrame(qs(t.text), parent);
        // Lets clicks inside the frame reach the controls it surrounds.
        frame->setAttribute(Qt::WA_TransparentForMouseEvents);
        widget = frame;
        break;
    }
    case ControlKind::Static:
        widget = make_static(t, parent);
        break;
    case ControlKind::Icon:
        widget = make_icon(dialog, t, parent);
        break;
    case ControlKind::Picture:
        widget = make_picture(parent);
        break;
    }
    // One template unit is 2 pixels both ways: 10, 20, 50, 14 becomes 20, 40, 100, 28.
    QRect box(t.x * 2, t.y * 2, t.width * 2, t.height * 2);
    if (t.kind == ControlKind::ComboBox) box.setHeight(widget->sizeHint().height());
    // setTop moves only the upper edge, so the bottom stays on the template. With a rise of 7 a
    // top of 40 becomes 33, and the frame is drawn 7 lower, at 40 again.
    if (t.kind == ControlKind::GroupBox)
        box.setTop(box.top() - static_cast<GroupFrame*>(widget)->caption_rise());
    // An icon takes its picture's size and only its position from the template.
    if (t.kind == ControlKind::Icon) {
        auto* label = static_cast<QLabel*>(widget);
        box.setSize(label->pixmap().isNull() ? QSize(32, 32) : label->pixmap().size());
    }
    widget->setGeometry(box);

    const bool takes_focus = t.kind != ControlKind::Static && t.kind != ControlKind::Icon &&
                             t.kind != ControlKind::Picture && t.kind != ControlKind::GroupBox;
    // A control without WS_TABSTOP can still take the focus by a click; it is just left out of the
    // Tab order.
    if (!takes_focus)
        widget->setFocusPolicy(Qt::NoFocus);
    else
        widget->setFocusPolicy((t.style & WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus);
    return widget;
}

LRESULT control_message(HWND control, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!control || !control->widget) return 0;
    QWidget* widget = control->widget;
    // Told by its kind because ListWidget declares no Q_OBJECT, so qobject_cast could not name it.
    // The static cast holds as long as make_list builds each ListBox.
    if (control->control == ControlKind::ListBox)
        return list_message(control, static_cast<ListWidget*>(widget), message, wParam, lParam);
    if (auto* combo = qobject_cast<QComboBox*>(widget))
        return combo_message(combo, message, wParam, lParam);
    if (auto* radio = qobject_cast<QRadioButton*>(widget)) {
        if (message == BM_GETCHECK) return radio->isChecked() ? BST_CHECKED : BST_UNCHECKED;
        // Goes through set_radio_checked because an exclusive group would ignore a plain uncheck.
        if (message == BM_SETCHECK) set_radio_checked(control, wParam == BST_CHECKED);
    }
    if (auto* box = qobject_cast<QCheckBox*>(widget)) {
        if (message == BM_GETCHECK) return box->isChecked() ? BST_CHECKED : BST_UNCHECKED;
        if (message == BM_SETCHECK) box->setChecked(wParam == BST_CHECKED);
    }
    return 0;
}

void AddDlgItemStrings(HWND dialog, int id, const std::vector<std::string>& texts) {
    HWND control = GetDlgItem(dialog, id);
    auto* list = control && control->control == ControlKind::ListBox && control->widget
                     ? static_cast<ListWidget*>(control->widget.data())
                     : nullptr;
    const bool sorted = list && (control->style & LBS_SORT);
    // A sorted list that already has rows takes the texts one by one, so that add_item finds each
    // its place among them. An unsorted one can be appended to in one step whatever it holds.
    if (!list || has_no_strings(control) || (sorted && list->count() > 0)) {
        for (const std::string& text : texts)
            SendDlgItemMessage(dialog, id, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
        return;
    }
    // The rows are inserted here without list_message, so its QuietScope does not cover them.
    QuietScope quiet(control);
    QStringList strings;
    strings.reserve(static_cast<qsizetype>(texts.size()));
    for (const std::string& text : texts) strings.push_back(qs(text.c_str()));
    // Added one at a time, equal entries would keep their order: a stable
    // sort, here of what follows the sorted run a file's list mostly is,
    // merged with that run.
    if (sorted) {
        // Must compare as sorted_row does, or a later LB_ADDSTRING would search a list in a
        // different order.
        const auto before = [](const QString& a, const QString& b) {
            return QString::compare(a, b, Qt::CaseInsensitive) < 0;
        };
        // For a, c, d, b, B the run is a, c, d; the rest is sorted to b, B and the merge gives a,
        // b, B, c, d. A list already in order costs one pass.
        const auto run_end = std::is_sorted_until(strings.begin(), strings.end(), before);
        std::stable_sort(run_end, strings.end(), before);
        std::inplace_merge(strings.begin(), run_end, strings.end(), before);
    }
    list->insertItems(list->count(), strings);
}

void notify_parent(HWND control, UINT code) {
    // The low word of wParam is the control's id and the high word the notification code; lParam
    // is the control itself.
    send_to(control->parent, WM_COMMAND, MAKEWPARAM(static_cast<UINT>(control->id), code),
            reinterpret_cast<LPARAM>(control));
}

void set_radio_checked(HWND control, bool checked) {
    auto* radio = qobject_cast<QRadioButton*>(control->widget.data());
    if (!radio) return;
    QButtonGroup* group = control->group;
    // An exclusive group never lets its last checked button go.
    if (!checked && group && radio->isChecked()) {
        group->setExclusive(false);
        radio->setChecked(false);
        group->setExclusive(true);
        return;
    }
    radio->setChecked(checked);
}

QString text_that_fits(HWND edit, const QString& text) {
    auto* line = qobject_cast<QLineEdit*>(edit->widget.data());
    if (!line || !line->validator()) return text;
    QString fits = text;
    int cursor = 0;
    // Drops characters from the end until the validator accepts the rest. The empty test ends the
    // loop even when the field has no room for any text.
    while (!fits.isEmpty() && line->validator()->validate(fits, cursor) == QValidator::Invalid)
        fits.chop(1);
    return fits;
}

RECT list_row_rect(HWND list, int row) {
    auto* view = static_cast<QListWidget*>(list->widget.data());
    // Without an up-to-date layout a hidden list would answer from an old size or scroll position.
    settle_list(list);
    QRect rect = view->visualItemRect(view->item(row));
    // Where the view gives no rectangle, it is worked out from the top row: row 5 with row 2 on
    // top and rows 16 high starts at 48.
    if (!rect.isValid())
        rect = QRect(0, (row - view->verticalScrollBar()->value()) * list->item_height, 1,
                     list->item_height);
    // The bottom is one past the last pixel, hence top plus height; QRect::bottom() would be one
    // less. The width is that of the viewport.
    return RECT{0, rect.top(), view->viewport()->width(), rect.top() + rect.height()};
}

void settle_list(HWND list) {
    auto* view = static_cast<QListWidget*>(list->widget.data());
    // A hidden widget keeps its resize pending; the viewport and the scroll
    // range follow only once the list has heard of its size.
    if (view->testAttribute(Qt::WA_PendingResizeEvent)) {
        QResizeEvent resize(view->size(), QSize());
        QCoreApplication::sendEvent(view, &resize);
    }
    // Lays the rows out now and not at the next event, so that scroll values and row rectangles
    // read straight afterwards match the present rows.
    view->doItemsLayout();
}

// Rows are 16 pixels high when the delegate has no list to ask.
QSize OwnerDrawDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const {
    // As wide as the viewport (the list stretches rows), as high as measured.
    return QSize(1, list ? list->item_height : 16);
}

void OwnerDrawDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const {
    // A list that is no longer alive draws nothing and sends its parent no message.
    if (!list || !list->alive) return;
    auto* view = static_cast<QListWidget*>(list->widget.data());
    DRAWITEMSTRUCT draw{};
    draw.CtlType = ODT_LISTBOX;
    draw.CtlID = static_cast<UINT>(list->id);
    draw.itemID = static_cast<UINT>(index.row());
    draw.itemAction = ODA_DRAWENTIRE;
    draw.itemState = (option.state & QStyle::State_Selected) ? UINT{ODS_SELECTED} : 0u;
    draw.hwndItem = list;
    // QRect::bottom() is the last pixel inside, so 1 is added: a row at 32, 16 high, ends at 47
    // there and at 48 here.
    draw.rcItem = RECT{0, option.rect.top(), view->viewport()->width(), option.rect.bottom() + 1};
    // The value add_item stored; 0 for a list of strings, whose items carry no such data.
    draw.itemData = index.data(Qt::UserRole).toLongLong();
    // The dialog procedure may change pen, font or clipping; the restore below keeps that from the
    // rows painted after this one.
    painter->save();
    // Set after the save and before the message, so that the procedure cannot paint over
    // neighbouring rows.
    painter->setClipRect(
        QRect(0, option.rect.top(), view->viewport()->width(), option.rect.height()));
    DeviceContext dc;
    dc.painter = painter;
    dc.row_bottom = draw.rcItem.bottom;
    // Both structures live on this stack frame, so the procedure may use them only while it
    // handles the message.
    draw.hDC = &dc;
    send_to(list->parent, WM_DRAWITEM, static_cast<WPARAM>(list->id),
            reinterpret_cast<LPARAM>(&draw));
    painter->restore();
}

// Returns the bytes copied without the terminator, and 0 without touching the buffer when there is
// no room at all.
int copy_text(const std::string& text, char* buffer, int size) {
    if (!buffer || size <= 0) return 0;
    // One byte is kept for the terminator. For "né" (bytes 6E C3 A9) and size 3 the length starts
    // at 2; the byte there, A9, continues a character, so it drops to 1 and only "n" is copied.
    std::size_t length = std::min(text.size(), static_cast<std::size_t>(size - 1));
    // Never end inside a multi-byte character.
    while (length > 0 && length < text.size() &&
           (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80)
        --length;
    std::memcpy(buffer, text.data(), length);
    buffer[length] = '\0';
    return static_cast<int>(length);
}
