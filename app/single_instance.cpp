// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/single_instance.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include <QApplication>
#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QWidget>

namespace drovane::app {

namespace {
const QByteArray kKnock = QByteArrayLiteral("drovane: show\n");
const QByteArray kShown = QByteArrayLiteral("shown\n");
constexpr int kAttentionDelayMs = 250; // the window manager's answer to the activation comes asynchronously

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

// In the shared temporary folder anyone may put a file under our name: only our own socket is knocked at or
// taken over.
bool IsOwnSocket(const std::string& path) {
    struct stat st = {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISSOCK(st.st_mode) && st.st_uid == ::geteuid();
}

bool PeerIsUs(qintptr fd) {
    struct ucred peer = {};
    socklen_t size = sizeof peer;
    return ::getsockopt(static_cast<int>(fd), SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == ::geteuid();
}

void Drop(QLocalSocket* socket) {
    socket->abort();
    socket->deleteLater();
}
} // namespace

std::string InstanceSocketPath(const std::string& lockPath) {
    return lockPath + ".socket";
}

bool AskRunningCopyToShow(const std::string& path, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    const auto left = [&] { return static_cast<int>(std::max<qint64>(0, timeoutMs - clock.elapsed())); };
    QLocalSocket socket;
    for (;;) {
        if (IsOwnSocket(path)) {
            socket.connectToServer(Q(path));
            if (socket.waitForConnected(left())) break;
            socket.abort();
        }
        if (left() == 0) return false;
        QThread::msleep(std::min(25, left())); // the holder may have taken the lock and not yet be listening
    }
    socket.write(kKnock);
    QByteArray reply;
    while (reply.size() < kShown.size() && left() > 0 && socket.waitForReadyRead(left())) reply += socket.readAll();
    return reply + socket.readAll() == kShown;
}

InstanceServer::InstanceServer(QObject* parent) : QObject(parent), server_(new QLocalServer(this)) {
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = server_->nextPendingConnection()) Serve(socket);
    });
}

InstanceServer::~InstanceServer() = default;

bool InstanceServer::Listen(const std::string& path) {
    struct stat st = {};
    if (::lstat(path.c_str(), &st) == 0) {
        if (!IsOwnSocket(path)) return false;
        QLocalServer::removeServer(Q(path));
    }
    return server_->listen(Q(path));
}

void InstanceServer::Serve(QLocalSocket* socket) {
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    if (!PeerIsUs(socket->socketDescriptor())) return Drop(socket);
    QTimer::singleShot(kKnockTimeoutMs, socket, [socket] { Drop(socket); }); // one that never says its word
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
        if (!socket->canReadLine()) {
            if (socket->bytesAvailable() >= kKnock.size()) Drop(socket);
            return;
        }
        if (socket->readLine(kKnock.size() + 1) != kKnock) return Drop(socket);
        emit showRequested();
        socket->write(kShown);
        socket->disconnectFromServer(); // after the answer is written
    });
}

void BringToFront(QWidget* window) {
    if (!window) return;
    // Back from the task bar as it was, maximised or not; shown again if the tray had hidden it.
    window->setWindowState((window->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    window->show();
    window->raise();
    window->activateWindow();
    if (QWidget* question = QApplication::activeModalWidget()) {
        question->raise();
        question->activateWindow();
    }
    QTimer::singleShot(kAttentionDelayMs, window, [target = QPointer<QWidget>(window)] {
        if (target && !target->isActiveWindow()) QApplication::alert(target);
    });
}

} // namespace drovane::app
