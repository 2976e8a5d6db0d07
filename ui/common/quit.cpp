// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/common/quit.h"

#include <QCoreApplication>

namespace drovane::ui {

namespace {
// Holds the one replaceable quit action shared by SetQuitHandler and QuitProgram; it is built on
// first use, whatever the static initialization order.
std::function<void()>& Handler() {
    static std::function<void()> handler;
    return handler;
}
} // namespace

void SetQuitHandler(std::function<void()> handler) {
    Handler() = std::move(handler);
}

void QuitProgram() {
    if (Handler())
        Handler()();
    else
        QCoreApplication::quit();
}

} // namespace drovane::ui
