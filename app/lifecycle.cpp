// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/lifecycle.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include <QApplication>
#include <QIcon>
#include <QSessionManager>
#include <QSocketNotifier>
#include <QTimer>

#include "app/single_instance.h"
#include "engine/core/errors.h"
#include "engine/core/number_text.h"
#include "engine/session/engine_state.h"
#include "engine/session/kept_history.h"
#include "engine/session/session.h"
#include "engine/store/history.h"
#include "ui/common/program_icon.h"
#include "ui/common/quit.h"
#include "ui/common/tool_windows.h"
#include "ui/common/translation.h"
#include "ui/common/ui_host.h"
#include "ui/help/help_window.h"
#include "ui/main/main_window.h"

namespace drovane::app {

namespace {
constexpr const char* kLockName = "Quorbel Tevanin";

void (*g_processExit)(int) = ::_exit;
bool g_running = false; // between start-up and the final shutdown: an exit must still save
int g_signalPipe[2] = {-1, -1};
InstanceServer* g_door = nullptr;               // the running copy's, while it runs
SessionFiles g_files = SessionFiles::Default(); // chosen once, at start-up
std::optional<SessionFiles> g_namedFiles;       // named on the command line

volatile std::sig_atomic_t g_loaded = 0; // the session's files are in: from here on a signal saves

void OnSignal(int sig) {
    if (!g_loaded) {
        // Still starting: nothing was changed that a save could keep, and no event loop may come soon.
        std::signal(sig, SIG_DFL);
        std::raise(sig);
        return;
    }
    const char byte = 1;
    [[maybe_unused]] ssize_t n = ::write(g_signalPipe[1], &byte, 1);
}

void SaveAtExit() {
    if (g_running) EngineShutdown();
}

// Saves; when the user ended the program (not a signal, not a logout), says what could not be saved.
void Shutdown(bool byUser) {
    g_running = false;
    const std::vector<SaveFailure> failures = EngineShutdown();
    if (byUser)
        for (const SaveFailure& f : failures) ui::CurrentUiHost().ShowMessage(f.Message());
}

// Ends at once: no further window event runs, whatever modal dialog or computation is under way.
void EndProgram(bool byUser) {
    if (g_door) g_door->Close();
    Shutdown(byUser);
    std::fflush(nullptr);
    g_processExit(0);
}
} // namespace

void SetProcessExit(void (*exitFn)(int)) {
    g_processExit = exitFn ? exitFn : ::_exit;
}

void UseSessionFiles(const SessionFiles& files) {
    g_namedFiles = files;
}

void EngineStartUp() {
    g_files = g_namedFiles ? *g_namedFiles : SessionFiles::Default();
    LoadSession(g_files);
    LoadKeptHistory();
    Primes().UnloadTable();
}

std::vector<SaveFailure> EngineShutdown() {
    // Not worth a warning at the end: the calculations themselves are safe in mem.txt.
    static_cast<void>(SaveKeptHistory());
    return SaveSession(g_files);
}

std::string InstanceLockPath() {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime && fs::is_directory(runtime, ec))
        return (fs::path(runtime) / kLockName).string();
    // Without a runtime folder, one lock per user and display in the shared temporary folder.
    std::string display;
    for (const char* name : {"WAYLAND_DISPLAY", "DISPLAY"})
        if (const char* d = std::getenv(name); d && *d && display.empty()) display = d;
    for (char& c : display)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-') c = '_';
    return (fs::temp_directory_path(ec) /
            (std::string(kLockName) + "-" + std::to_string(::getuid()) + "-" + (display.empty() ? "none" : display)))
        .string();
}

InstanceGuard::~InstanceGuard() {
    Release();
}

bool InstanceGuard::Acquire(const std::string& path) {
    Release();
    // The fallback folder is shared: a link or someone else's file planted there is never used.
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd_ < 0) return false;
    struct stat st = {};
    if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) {
        Release();
        return false;
    }
    if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        Release();
        return false;
    }
    return true;
}

void InstanceGuard::Release() {
    if (fd_ >= 0) ::close(fd_); // closing the last descriptor drops the lock
    fd_ = -1;
}

void CatchSignalsFromTheStart() {
    if (g_signalPipe[0] >= 0 || ::pipe2(g_signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
    struct sigaction sa = {};
    sa.sa_handler = OnSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    for (int sig : {SIGTERM, SIGHUP, SIGINT}) ::sigaction(sig, &sa, nullptr);
}

void InstallExitHandlers(QApplication& app) {
    ui::SetQuitHandler([] { EndProgram(true); });
    CatchSignalsFromTheStart();
    static QSocketNotifier* notifier = nullptr;
    if (!notifier && g_signalPipe[0] >= 0) {
        notifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, &app);
        QObject::connect(notifier, &QSocketNotifier::activated, &app, [] { EndProgram(false); });
    }
    // A logout asks every program to save first; the program may then be ended without another word.
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &app, [](QSessionManager&) {
        if (g_running) EngineShutdown();
    });
    // A lost display connection ends the program through exit() from inside Qt. The state is made before
    // the handler is registered, so that it is destroyed after the handler has saved it, not before.
    State();
    static bool registered = false;
    if (!registered) registered = std::atexit(SaveAtExit) == 0;
}

int RunProgram(QApplication& app) {
    InstallExitHandlers(app);
    // The Vietnamese name titles the boxes; the platform adds it to a window title that lacks it.
    QApplication::setApplicationName(QStringLiteral("drovane"));
    QApplication::setApplicationDisplayName(ui::ProgramTitle());
    ui::InstallQtTranslation();
    EngineStartUp();
    g_running = true;
    g_loaded = 1;
    State().host = &ui::CurrentUiHost(); // the real dialogs, unless a test installed its own

    InstanceGuard guard;
    InstanceServer door;
    g_door = &door;
    const struct Forget {
        ~Forget() { g_door = nullptr; }
    } forget;
    const std::string lock = InstanceLockPath();
    if (guard.Acquire(lock)) {
        // Without the door a second start warns, as it does when this copy does not answer.
        door.Listen(InstanceSocketPath(lock));
    } else if (AskRunningCopyToShow(InstanceSocketPath(lock))) {
        g_running = false; // nothing was changed here: the running copy keeps the files
        return 0;
    } else if (!ui::CurrentUiHost().AllowSecondCopy()) {
        Shutdown(true);
        return 0;
    }

    // The menu entry io.github.drovane.Drovane.desktop: its icon and name for the window on Wayland.
    QApplication::setDesktopFileName(QStringLiteral(DROVANE_APP_ID));
    QApplication::setWindowIcon(ui::ProgramIcon());
    app.setQuitOnLastWindowClosed(false);

    auto* mainWindow = ui::MainWindow::CreateFirst();
    ui::CreateToolWindows();
    ui::CreateHelpWindow();
    mainWindow->show();
    mainWindow->activateWindow();
    QObject::connect(&door, &InstanceServer::showRequested, &app, [] { BringToFront(ui::MainWindow::First()); });
    // Lines of the files that could not be read, said once the window is up.
    QTimer::singleShot(0, &app, [notes = TakeFileNotes()] {
        for (const std::string& note : notes) ui::CurrentUiHost().ShowMessage(note);
    });

    const int rc = app.exec();
    Shutdown(true);
    ui::DestroyToolWindows();
    ui::DestroyHelpWindow();
    ui::MainWindow::DestroyAll();
    return rc;
}

} // namespace drovane::app
