// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

#include "engine/session/session.h"

class QApplication;

namespace drovane::app {

// The files EngineStartUp loads from then on, in place of SessionFiles::Default (the command line's).
void UseSessionFiles(const SessionFiles& files);
// Loads the session's files and takes the decimals from `digit`.
void EngineStartUp();
// Stores `digit` and saves both files. Safe to call more than once; each call saves the current state.
// Returns what could not be saved; the shell shows it in a message box when the user ended the program.
std::vector<SaveFailure> EngineShutdown();

// The single-instance lock: a file named "Quorbel Tevanin" held with flock, which the system releases when
// the process ends however it ends.
std::string InstanceLockPath();
class InstanceGuard {
public:
    InstanceGuard() = default;
    ~InstanceGuard();
    InstanceGuard(const InstanceGuard&) = delete;
    InstanceGuard& operator=(const InstanceGuard&) = delete;
    // False when another process holds the lock (or it cannot be made at all).
    bool Acquire(const std::string& path);
    void Release();

private:
    int fd_ = -1;
};

// From the first instant of the process: SIGTERM, SIGHUP and SIGINT end it at once while the session's files
// are not yet read, and through the shutdown afterwards. main() calls it before anything else.
void CatchSignalsFromTheStart();

// Catches SIGTERM, SIGHUP and SIGINT and the desktop's logout so that they end the program through the
// shutdown; also saves from an exit that bypasses the event loop (a lost display connection).
void InstallExitHandlers(QApplication& app);

// What QuitProgram calls to end the process once everything is saved; tests put a harmless one in.
void SetProcessExit(void (*exitFn)(int));

// The whole program after the QApplication is made: start-up, guard, windows, event loop, shutdown.
int RunProgram(QApplication& app);

} // namespace drovane::app
