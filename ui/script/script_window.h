// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMainWindow>

class QAction;
class QLabel;
class QPushButton;
class QTextEdit;

namespace drovane::ui {

// The script editor: writes, opens, saves and runs scripts, with their output in a pane below.
class ScriptWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit ScriptWindow(QWidget* parent = nullptr);

    static const char* const kUntitled;

    // The widgets, named by their role; public for the tests that drive them.
    QTextEdit* scriptText_;
    QWidget* outputPanel_;
    QTextEdit* outputText_;
    QPushButton* stopButton_; // offered while a script runs
    QAction* newAction_;
    QAction* openAction_;
    QAction* saveAction_;
    QAction* closeAction_;
    QAction* haltAction_;
    QAction* runAction_;

    const QString& fileName() const { return fileName_; }
    bool modified() const { return modified_; }
    bool running() const { return running_; }

public slots:
    void NewScript();
    void OpenScript();
    void SaveScript();
    void HaltProgram();
    void RunScript();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void SetScriptText(const QString& text);
    bool WriteScript(const QString& path);
    void ScriptTextChanged();

    QString fileName_;
    bool modified_ = false;
    bool replacing_ = false;
    bool running_ = false;
    bool halting_ = false;
};

} // namespace drovane::ui
