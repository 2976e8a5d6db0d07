// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <string>

class QSocketNotifier;
class QWidget;

namespace drovane::app {

// The running copy's door, beside its lock, so that it is as private as the lock: a second start knocks there
// and the running copy comes to the front instead of a second one opening.
std::string InstanceSocketPath(const std::string& lockPath);

// How long a second start waits for the running copy to answer before it warns instead. A copy that is only
// starting may not listen yet; one that is hung never answers.
inline constexpr int kKnockTimeoutMs = 1000;

// Asks the copy that listens at `path` to show its window; true once it has said it did.
bool AskRunningCopyToShow(const std::string& path, int timeoutMs = kKnockTimeoutMs);

// What the lock's holder listens with. A plain local socket: the toolkit's network module would load ten more
// libraries at every start.
class InstanceServer : public QObject {
    Q_OBJECT
public:
    explicit InstanceServer(QObject* parent = nullptr);
    ~InstanceServer() override;
    // Only the lock's holder calls it: a socket file of ours found there was left by a holder that is gone and is
    // taken over. False when it cannot listen (the file is not ours, the path is too long).
    bool Listen(const std::string& path);
    // Stops listening and removes the socket file; the exits that skip destructors call it first.
    void Close();

signals:
    void showRequested();

private:
    void Accept();
    int fd_ = -1;
    std::string path_;
    unsigned long inode_ = 0; // of the socket file this server made, which it alone removes
    QSocketNotifier* notifier_ = nullptr;
};

// Brings the window back from the task bar or from behind others. Window managers that refuse a window the
// focus it did not ask for at least mark it as wanting attention.
void BringToFront(QWidget* window);

} // namespace drovane::app
