// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/common/long_work.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QStatusBar>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include "engine/core/stop.h"

#include <utility>

namespace drovane::ui {

const char* const kBusyText = "Đang tính... nhấn Esc để dừng";

namespace {

constexpr const char* kClosesWindow = "drovaneClosesWindow";
bool g_running = false;
bool g_closing = false; // a close asked for during the work waits for its end
QList<QPointer<QWidget>> g_allowed;
QList<QPointer<QWidget>> g_closeAfter;
QList<QPointer<QAction>> g_triggerAfter;

bool Allowed(QObject* watched) {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget) return false;
    for (const QPointer<QWidget>& allowed : g_allowed)
        if (allowed && (allowed == widget || allowed->isAncestorOf(widget))) return true;
    return false;
}

bool IsUserInput(QEvent::Type type) {
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::Close:
        return true;
    default:
        return false;
    }
}

bool ClosesWindow(QObject* object) {
    return object->property(kClosesWindow).toBool();
}

// A close of a window, or a shortcut of an item that closes one, stops the work; the close follows it.
bool DeferClose(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Close) {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget || !widget->isWindow()) return false;
        event->ignore(); // the window stays until the work has ended
        if (!g_closeAfter.contains(widget)) g_closeAfter << widget;
    } else if (event->type() == QEvent::Shortcut) {
        auto* action = qobject_cast<QAction*>(watched);
        if (!action || !ClosesWindow(action)) return false;
        if (!g_triggerAfter.contains(action)) g_triggerAfter << action;
    } else {
        return false;
    }
    g_closing = true;
    RequestStop();
    return true;
}

void CloseAsAsked() {
    const QList<QPointer<QWidget>> windows = std::exchange(g_closeAfter, {});
    const QList<QPointer<QAction>> actions = std::exchange(g_triggerAfter, {});
    g_closing = false;
    for (const QPointer<QWidget>& w : windows)
        if (w) w->close();
    for (const QPointer<QAction>& a : actions)
        if (a) a->trigger();
}

// Input reaches only the modal dialogs opened by the work; Esc elsewhere asks the engine to stop.
class StopFilter : public QObject {
public:
    explicit StopFilter(QWidget* modalBefore) : modalBefore_(modalBefore) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        // A window hands its input on to its widgets, where it is judged: a click on the stop button
        // arrives at the window first.
        if (!IsUserInput(event->type()) || Allowed(watched) || qobject_cast<QWindow*>(watched)) return false;
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal != modalBefore_) {
            auto* widget = qobject_cast<QWidget*>(watched);
            if (widget && (widget == modal || modal->isAncestorOf(widget))) return false;
            if (!widget) return false; // windows and other non-widget receivers of the dialog
        }
        if (DeferClose(watched, event)) return true;
        // A window's Esc shortcut takes the key before it is pressed anywhere: it stops the work too.
        if ((event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) ||
            (event->type() == QEvent::Shortcut &&
             static_cast<QShortcutEvent*>(event)->key() == QKeySequence(Qt::Key_Escape))) {
            RequestStop();
        }
        return true;
    }

private:
    QPointer<QWidget> modalBefore_;
};

} // namespace

void AllowDuringLongWork(QWidget* widget) {
    g_allowed.append(widget);
}

bool LongWorkRunning() {
    return g_running;
}

bool ClosingAfterLongWork() {
    return g_closing;
}

void MarkClosesWindow(QAction* action) {
    action->setProperty(kClosesWindow, true);
}

void RunLongWork(QStatusBar* bar, const std::function<void()>& work) {
    if (g_running || !qApp) { // nested work shares the outer run's indicator and stop
        work();
        return;
    }
    g_running = true;
    StopFilter filter(QApplication::activeModalWidget());
    qApp->installEventFilter(&filter);
    std::function<void()> previous = ProgressCallback();
    SetProgressCallback([] { QCoreApplication::processEvents(QEventLoop::AllEvents, 20); });
    QPointer<QStatusBar> status = bar;
    QString before;
    if (status) {
        before = status->currentMessage();
        status->showMessage(QString::fromUtf8(kBusyText));
    }
    QApplication::setOverrideCursor(Qt::BusyCursor);

    auto finish = [&] {
        QApplication::restoreOverrideCursor();
        if (status) {
            if (before.isEmpty())
                status->clearMessage();
            else
                status->showMessage(before);
        }
        SetProgressCallback(previous);
        qApp->removeEventFilter(&filter);
        g_running = false;
        // After the caller has seen the work end, from the event loop, as the close would have come.
        if (g_closing) QTimer::singleShot(0, qApp, CloseAsAsked);
    };
    StopScope scope;
    try {
        work();
    } catch (...) {
        finish();
        throw;
    }
    finish();
}

} // namespace drovane::ui
