// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/single_instance.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <string_view>
#include <thread>

#include <QApplication>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>

namespace drovane::app {

namespace {
constexpr std::string_view kKnock = "drovane: show\n";
constexpr std::string_view kShown = "shown\n";
constexpr int kAttentionDelayMs = 250; // the window manager's answer to the activation comes asynchronously

bool AddressOf(const std::string& path, sockaddr_un& address) {
    address = {};
    address.sun_family = AF_UNIX;
    if (path.empty() || path.size() >= sizeof address.sun_path) return false;
    path.copy(address.sun_path, path.size());
    return true;
}

// In the shared temporary folder anyone may put a file under our name: only our own socket is knocked at or
// taken over.
bool IsOwnSocket(const std::string& path, struct stat* seen = nullptr) {
    struct stat st = {};
    const bool own = ::lstat(path.c_str(), &st) == 0 && S_ISSOCK(st.st_mode) && st.st_uid == ::geteuid();
    if (seen) *seen = st;
    return own;
}

bool PeerIsUs(int fd) {
    struct ucred peer = {};
    socklen_t size = sizeof peer;
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == ::geteuid();
}

// One second start at the door: what it says is read as it comes; the knock is answered, anything else, or
// nothing said in time, closes the connection.
class Visit : public QObject {
public:
    Visit(int fd, InstanceServer* server)
        : QObject(server), fd_(fd), notifier_(new QSocketNotifier(fd, QSocketNotifier::Read, this)) {
        connect(notifier_, &QSocketNotifier::activated, this, [this, server] { Read(server); });
        QTimer::singleShot(kKnockTimeoutMs, this, [this] { End(); });
    }
    ~Visit() override {
        delete notifier_; // before its descriptor goes
        ::close(fd_);
    }

private:
    void Read(InstanceServer* server) {
        char buffer[64];
        const ssize_t n = ::read(fd_, buffer, sizeof buffer);
        if (n < 0 && (errno == EAGAIN || errno == EINTR)) return;
        if (n <= 0) return End();
        heard_.append(buffer, static_cast<std::size_t>(n));
        if (heard_.find('\n') == std::string::npos && heard_.size() < kKnock.size()) return;
        if (heard_ == kKnock) {
            emit server->showRequested();
            [[maybe_unused]] ssize_t sent = ::send(fd_, kShown.data(), kShown.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        }
        End();
    }
    void End() {
        notifier_->setEnabled(false);
        deleteLater();
    }
    int fd_;
    QSocketNotifier* notifier_;
    std::string heard_;
};
} // namespace

std::string InstanceSocketPath(const std::string& lockPath) {
    return lockPath + ".socket";
}

bool AskRunningCopyToShow(const std::string& path, int timeoutMs) {
    sockaddr_un address;
    if (!AddressOf(path, address)) return false;
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    const auto left = [&] {
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        return static_cast<int>(std::max<decltype(ms)>(0, ms));
    };
    int fd = -1;
    for (;;) {
        if (IsOwnSocket(path)) {
            // Not blocking: a hung copy's full queue must not hold the second start past its time.
            fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
            if (fd >= 0 && ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) break;
            if (fd >= 0) ::close(fd);
            fd = -1;
        }
        if (left() == 0) return false;
        // The holder may have taken the lock and not yet be listening.
        std::this_thread::sleep_for(std::chrono::milliseconds(std::min(25, left())));
    }
    std::string reply;
    if (::send(fd, kKnock.data(), kKnock.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(kKnock.size()))
        for (pollfd p{fd, POLLIN, 0}; reply.size() < kShown.size() && ::poll(&p, 1, left()) == 1;) {
            char buffer[16];
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n <= 0) break;
            reply.append(buffer, static_cast<std::size_t>(n));
        }
    ::close(fd);
    return reply == kShown;
}

InstanceServer::InstanceServer(QObject* parent) : QObject(parent) {}

InstanceServer::~InstanceServer() {
    Close();
}

void InstanceServer::Close() {
    if (fd_ < 0) return;
    delete notifier_;
    notifier_ = nullptr;
    ::close(fd_);
    fd_ = -1;
    struct stat st = {};
    if (IsOwnSocket(path_, &st) && st.st_ino == inode_) ::unlink(path_.c_str());
}

bool InstanceServer::Listen(const std::string& path) {
    sockaddr_un address;
    if (fd_ >= 0 || !AddressOf(path, address)) return false;
    struct stat st = {};
    if (::lstat(path.c_str(), &st) == 0) {
        if (!IsOwnSocket(path)) return false;
        ::unlink(path.c_str());
    }
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return false;
    // Only its user may knock: the file's mode, and the peer's credentials at each visit.
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::chmod(path.c_str(), S_IRUSR | S_IWUSR) != 0 || ::listen(fd, 8) != 0 || !IsOwnSocket(path, &st)) {
        ::close(fd);
        return false;
    }
    fd_ = fd;
    path_ = path;
    inode_ = st.st_ino;
    notifier_ = new QSocketNotifier(fd_, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &InstanceServer::Accept);
    return true;
}

void InstanceServer::Accept() {
    for (int fd; (fd = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK)) >= 0;) {
        if (PeerIsUs(fd))
            new Visit(fd, this);
        else
            ::close(fd);
    }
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
