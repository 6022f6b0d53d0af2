// Message boxes and the Open and Save file dialogs, with the responders that
// answer them in tests.
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

#include <functional>

#include "platform/internal.h"

namespace {

std::function<int(const MessageBoxCall&)> box_responder;
std::vector<MessageBoxCall> box_calls;
std::function<bool(const FileDialogCall&, std::string*)> file_responder;
std::vector<FileDialogCall> file_calls;

std::string text_or_empty(const char* text) {
    return text ? text : "";
}

int show_message_box(HWND owner, const char* text, const char* caption, UINT flags) {
    QWidget* parent = owner && owner->alive ? owner->widget.data() : nullptr;
    QMessageBox box(parent);
    // The toolkit puts the program's name on a window without a title; a
    // blank one keeps an error box's title empty, as asked.
    box.setWindowTitle(caption && *caption ? qs(caption) : QStringLiteral(" "));
    box.setTextFormat(Qt::PlainText);
    box.setText(qs(text));
    box.setIcon((flags & MB_ICONSTOP) ? QMessageBox::Critical : QMessageBox::NoIcon);
    if ((flags & 0xF) == MB_YESNOCANCEL) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Yes);
        box.setEscapeButton(QMessageBox::Cancel);
    } else if ((flags & 0xF) == MB_YESNO) {
        // The answer that changes nothing is the default.
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::No);
        box.setEscapeButton(QMessageBox::No);
    } else {
        box.setStandardButtons(QMessageBox::Ok);
        box.setDefaultButton(QMessageBox::Ok);
        box.setEscapeButton(QMessageBox::Ok);
    }
    box.setWindowModality((flags & MB_SYSTEMMODAL) || !parent ? Qt::ApplicationModal
                                                              : Qt::WindowModal);
    switch (box.exec()) {
    case QMessageBox::Yes:
        return IDYES;
    case QMessageBox::No:
        return IDNO;
    case QMessageBox::Cancel:
        return IDCANCEL;
    default:
        return IDOK;
    }
}

// The name as the dialog returns it: a full path, with the default extension
// when the name has none.
std::string complete_name(const std::string& typed, const OPENFILENAME& ofn) {
    QString name = QFile::decodeName(typed.c_str());
    const QFileInfo info(name);
    if (ofn.lpstrDefExt && *ofn.lpstrDefExt && !info.fileName().contains(QLatin1Char('.')))
        name += QLatin1Char('.') + qs(ofn.lpstrDefExt);
    if (QFileInfo(name).isRelative()) {
        const QString folder = ofn.lpstrInitialDir && *ofn.lpstrInitialDir
                                   ? QFile::decodeName(ofn.lpstrInitialDir)
                                   : QDir::currentPath();
        name = QDir(folder).absoluteFilePath(name);
    }
    return QFile::encodeName(name).toStdString();
}

// "Name (*.EXT)" as the dialog lists it; the pattern is added when the name lacks it.
QString filter_text(const OPENFILENAME& ofn) {
    const QString name = qs(ofn.lpstrFilterName);
    const QString pattern = qs(ofn.lpstrFilterPattern);
    if (pattern.isEmpty() || name.contains(pattern)) return name;
    return name.isEmpty() ? pattern : name + QStringLiteral(" (") + pattern + QLatin1Char(')');
}

BOOL file_dialog(OPENFILENAME* ofn, bool open) {
    if (!ofn) return FALSE;
    const FileDialogCall call{open,
                              text_or_empty(ofn->lpstrTitle),
                              text_or_empty(ofn->lpstrInitialDir),
                              text_or_empty(ofn->lpstrFilterName),
                              text_or_empty(ofn->lpstrFilterPattern),
                              text_or_empty(ofn->lpstrDefExt),
                              ofn->Flags};
    file_calls.push_back(call);
    if (file_responder) {
        std::string typed = ofn->file;
        auto responder = file_responder; // it may replace itself
        if (!responder(call, &typed) || typed.empty()) return FALSE;
        ofn->file = complete_name(typed, *ofn);
        return TRUE;
    }

    QWidget* parent =
        ofn->hwndOwner && ofn->hwndOwner->alive ? ofn->hwndOwner->widget.data() : nullptr;
    QFileDialog dialog(parent, qs(ofn->lpstrTitle), QFile::decodeName(ofn->lpstrInitialDir));
    // The toolkit's own dialog: the same answers on every desktop. It has no
    // read-only box, so OFN_HIDEREADONLY needs nothing.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setAcceptMode(open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    // A name that does not exist yet may be typed in Open too.
    dialog.setFileMode(QFileDialog::AnyFile);
    const QString filter = filter_text(*ofn);
    if (!filter.isEmpty()) dialog.setNameFilter(filter);
    // "*.MGT" also lists "x.mgt", as on the file system the format comes from.
    dialog.setFilter(dialog.filter() & ~QDir::CaseSensitive);
    if (ofn->lpstrDefExt) dialog.setDefaultSuffix(qs(ofn->lpstrDefExt));
    if (!ofn->file.empty()) dialog.selectFile(QFile::decodeName(ofn->file.c_str()));
    if (dialog.exec() != QDialog::Accepted) return FALSE;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty() || chosen.first().isEmpty()) return FALSE;
    ofn->file = QFile::encodeName(QFileInfo(chosen.first()).absoluteFilePath()).toStdString();
    return TRUE;
}

} // namespace

int MessageBox(HWND owner, const char* text, const char* caption, UINT flags) {
    const MessageBoxCall call{text_or_empty(text), text_or_empty(caption), flags, owner != nullptr};
    box_calls.push_back(call);
    if (box_responder) {
        auto responder = box_responder; // it may replace itself
        return responder(call);
    }
    return show_message_box(owner, text, caption, flags);
}

BOOL GetOpenFileName(OPENFILENAME* ofn) {
    return file_dialog(ofn, true);
}
BOOL GetSaveFileName(OPENFILENAME* ofn) {
    return file_dialog(ofn, false);
}

void set_message_box_responder(std::function<int(const MessageBoxCall&)> responder) {
    box_responder = std::move(responder);
}
const std::vector<MessageBoxCall>& recorded_message_boxes() {
    return box_calls;
}
void clear_recorded_message_boxes() {
    box_calls.clear();
}

void set_file_dialog_responder(
    std::function<bool(const FileDialogCall&, std::string* path)> responder) {
    file_responder = std::move(responder);
}
const std::vector<FileDialogCall>& recorded_file_dialogs() {
    return file_calls;
}
void clear_recorded_file_dialogs() {
    file_calls.clear();
}
