#include "ui/common/long_work.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QStatusBar>
#include <QWidget>

#include "engine/core/stop.h"

namespace drovane::ui {

const char* const kBusyText = "Đang tính... nhấn Esc để dừng";

namespace {

bool g_running = false;
QList<QPointer<QWidget>> g_allowed;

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

// Input reaches only the modal dialogs opened by the work; Esc elsewhere asks the engine to stop.
class StopFilter : public QObject {
public:
    explicit StopFilter(QWidget* modalBefore) : modalBefore_(modalBefore) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!IsUserInput(event->type()) || Allowed(watched)) return false;
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal != modalBefore_) {
            auto* widget = qobject_cast<QWidget*>(watched);
            if (widget && (widget == modal || modal->isAncestorOf(widget))) return false;
            if (!widget) return false; // windows and other non-widget receivers of the dialog
        }
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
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
