// The application object, the message loop and the end of the session.
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QSessionManager>
#include <QSocketNotifier>

#include <fcntl.h>
#include <unistd.h>

#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "platform/internal.h"

namespace {

InstanceObject program;
bool quit_posted = false;
int quit_code = 0;

// QApplication keeps references to its arguments for its whole life.
int app_argc = 0;
std::vector<std::string> app_arg_text;
std::vector<char*> app_argv;

void keep_arguments(const int* argc, char** argv) {
    app_arg_text.clear();
    if (argc && argv)
        for (int i = 0; i < *argc && argv[i]; ++i) app_arg_text.emplace_back(argv[i]);
    if (app_arg_text.empty()) app_arg_text.emplace_back("dewlet");
    for (auto& arg : app_arg_text) app_argv.push_back(arg.data());
    app_argv.push_back(nullptr);
    app_argc = static_cast<int>(app_arg_text.size());
}

// A session that ends without a session manager (a logout, a closed
// terminal) sends SIGTERM or SIGHUP. The handler only wakes the event loop
// through a pipe; there the windows keep what they would lose, and the
// signal then ends the program as it would have.
int signal_pipe[2] = {-1, -1};

void on_ending_signal(int signal_number) {
    const auto byte = static_cast<unsigned char>(signal_number);
    if (::write(signal_pipe[1], &byte, 1) != 1) {
        // A full pipe already holds a signal to act on.
    }
}

void watch_ending_signals(QApplication* app) {
    if (::pipe2(signal_pipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
    auto* notifier = new QSocketNotifier(signal_pipe[0], QSocketNotifier::Read, app);
    QObject::connect(notifier, &QSocketNotifier::activated, [] {
        unsigned char signal_number = 0;
        if (::read(signal_pipe[0], &signal_number, 1) != 1) return;
        end_session_without_asking();
        std::signal(signal_number, SIG_DFL);
        std::raise(signal_number);
    });
    struct sigaction action = {};
    action.sa_handler = on_ending_signal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal_number : {SIGTERM, SIGHUP}) ::sigaction(signal_number, &action, nullptr);
}

// While the toolkit starts: its messages as they are, and a start that fails
// (no display to connect to) ends the program with status 1 instead of an
// abort and a core dump.
void startup_message(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    std::fprintf(stderr, "%s\n", qFormatLogMessage(type, context, text).toLocal8Bit().constData());
    if (type == QtFatalMsg) std::_Exit(1);
}

} // namespace

// The dialogs were laid out for a system font of 8 x 16 pixels: a sans serif
// at 12 pixels keeps every label inside its box at 2 pixels per unit (at 13,
// "Irrigation" no longer fits its column heading).
QFont system_font() {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(12);
    return font;
}

InstanceObject* the_instance() {
    return &program;
}

HINSTANCE InitApplication(int* argc, char** argv, const ResourceTable* resources) {
    if (!QApplication::instance()) {
        keep_arguments(argc, argv);
        const QtMessageHandler previous = qInstallMessageHandler(startup_message);
        auto* app = new QApplication(app_argc, app_argv.data());
        qInstallMessageHandler(previous);
        // Empty captions stay empty: no program name added to them.
        QGuiApplication::setApplicationDisplayName(QString());
        QApplication::setQuitOnLastWindowClosed(false);
        QApplication::setFont(system_font());
        // The user may be asked only once the session manager allows it; a
        // refusal cancels the shutdown. Without that leave the windows keep
        // what they would lose, unasked.
        QObject::connect(app, &QGuiApplication::commitDataRequest, [](QSessionManager& manager) {
            if (!manager.allowsInteraction()) {
                end_session_without_asking();
                return;
            }
            if (!query_end_session()) manager.cancel();
            manager.release();
        });
        watch_ending_signals(app);
    }
    // The toolkit has set every category from the user's locale; numbers in
    // files and fields are read and written with ".".
    std::setlocale(LC_NUMERIC, "C");
    if (resources) program.resources = resources;
    return &program;
}

void SetDesktopIdentity(const char* desktop_file_name, const char* theme_icon,
                        const char* icon_folder) {
    QGuiApplication::setDesktopFileName(QString::fromUtf8(desktop_file_name));
    if (icon_folder && icon_folder[0])
        QIcon::setThemeSearchPaths(QIcon::themeSearchPaths() << QString::fromUtf8(icon_folder));
    // Without a desktop's theme, the icons every theme falls back to.
    if (QIcon::themeName().isEmpty()) QIcon::setThemeName(QStringLiteral("hicolor"));
    const QString name = QString::fromUtf8(theme_icon);
    program.theme_icon = QIcon::fromTheme(name);
    // Without the theme's index (no hicolor theme installed), the same
    // drawings straight from the folder's icons.
    if (program.theme_icon.isNull() && icon_folder && icon_folder[0]) {
        const QDir sizes(QString::fromUtf8(icon_folder) + QStringLiteral("/hicolor"));
        for (const QString& size : sizes.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            const QString file = sizes.filePath(size + QStringLiteral("/apps/") + name + ".png");
            if (QFileInfo::exists(file)) program.theme_icon.addFile(file);
        }
    }
}

bool query_end_session() {
    for (WindowObject* window : main_windows())
        if (window->alive && send_to(window, WM_QUERYENDSESSION, 0, 0) == 0) return false;
    return true;
}

void end_session_without_asking() {
    for (WindowObject* window : main_windows())
        if (window->alive) send_to(window, WM_ENDSESSION, 0, 0);
}

bool GetMessage(MSG* msg) {
    *msg = MSG{nullptr, 0, 0, 0};
    if (!quit_posted) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        // Windows removed while handling events go now that nothing of theirs runs.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    if (quit_posted) {
        quit_posted = false;
        *msg = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(quit_code), 0};
        return false;
    }
    return true;
}

// Events are handled inside GetMessage already.
void TranslateMessage(const MSG*) {}
LRESULT DispatchMessage(const MSG*) {
    return 0;
}

void PostQuitMessage(int exit_code) {
    quit_posted = true;
    quit_code = exit_code;
    if (auto* dispatcher = QAbstractEventDispatcher::instance()) dispatcher->wakeUp();
}
