#pragma once

#include <QApplication>
#include <QImage>
#include <deque>

#include "tests/ui/ui_test_support.h"
#include "ui/common/tool_support.h"
#include "ui/common/tool_windows.h"

namespace drovane::test {

// Answers the tool windows' file choosers and questions, and records them.
class TestToolDialogs : public ui::ToolDialogs {
public:
    std::deque<QMessageBox::StandardButton> answers; // Yes/No/Cancel questions; Cancel when empty
    QStringList questions;
    QString saveName; // the save chooser's answer, empty for Cancel
    int saveFilter = 0;
    int saves = 0;
    QString savePreset;
    QStringList saveFilters;
    QString openName;

    QMessageBox::StandardButton AskYesNoCancel(QWidget*, const QString& text) override {
        questions << text;
        if (answers.empty()) return QMessageBox::Cancel;
        const auto a = answers.front();
        answers.pop_front();
        return a;
    }
    std::deque<bool> overwrite; // overwrite questions; No when empty
    QStringList overwriteAsked;
    QString SaveFileName(QWidget*, const QString&, const QString& preset, const QStringList& filters, int& filter,
                         bool) override {
        ++saves;
        savePreset = preset;
        saveFilters = filters;
        filter = saveFilter;
        return saveName;
    }
    bool ConfirmOverwrite(QWidget*, const QString& path) override {
        overwriteAsked << path;
        if (overwrite.empty()) return false;
        const bool a = overwrite.front();
        overwrite.pop_front();
        return a;
    }
    QString OpenFileName(QWidget*, const QString&) override { return openName; }
};

template <class Window> Window* FindWindow() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* found = qobject_cast<Window*>(w)) return found;
    return nullptr;
}

// Fresh tool windows, test dialogs and a temporary working folder for every test.
class ToolWindowTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        ui::SetDialogs(&dialogs);
        ui::CreateToolWindows();
    }
    void TearDown() override {
        ui::DestroyToolWindows();
        ui::SetDialogs(nullptr);
        UiTest::TearDown();
    }
    TestToolDialogs dialogs;
};

inline bool SameColour(QRgb pixel, int r, int g, int b) {
    return qRed(pixel) == r && qGreen(pixel) == g && qBlue(pixel) == b;
}

} // namespace drovane::test

// Readable QStrings in failure messages.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}
