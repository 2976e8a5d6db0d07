// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QApplication>
#include <QImage>
#include <deque>

#include "tests/ui/ui_test_support.h"
#include "ui/common/tool_windows.h"

namespace drovane::test {

template <class Window> Window* FindWindow() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* found = qobject_cast<Window*>(w)) return found;
    return nullptr;
}

// Fresh tool windows, the test host and a temporary working folder for every test.
class ToolWindowTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        ui::CreateToolWindows();
    }
    void TearDown() override {
        ui::DestroyToolWindows();
        UiTest::TearDown();
    }
};

inline bool SameColour(QRgb pixel, int r, int g, int b) {
    return qRed(pixel) == r && qGreen(pixel) == g && qBlue(pixel) == b;
}

} // namespace drovane::test

// Readable QStrings in failure messages.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}
