// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <string>
#include <vector>

#include "engine/core/host.h"

class QWidget;

namespace drovane::ui {

// What the choice dialog shows. The first choice is pre-selected.
struct ChoiceRequest {
    std::string caption;
    std::string title;
    std::string text;
    std::vector<std::string> choices;
};

enum class Answer { Yes, No, Cancel };

// Every question any window asks the user goes through here, so that tests can answer in place of a person.
// The engine's prompts (missing variables, script input) reach the same object as the engine's Host.
class UiHost : public Host {
public:
    // The index of the choice selected when the dialog closed; 0 when it was cancelled.
    virtual int Choose(const ChoiceRequest& request) = 0;
    // The warning of a second start that the running copy did not answer: true when "Mở thêm nữa!" was
    // selected, however the dialog closed.
    virtual bool AllowSecondCopy() = 0;
    // A warning with Yes, No and Cancel; closing the box is Cancel.
    virtual Answer AskYesNoCancel(QWidget* parent, const QString& text) = 0;
    // File choosers; the empty text when cancelled. filters: "Name (*.x)" entries, none for every file;
    // filter: in the preset filter index, out the chosen one. confirmOverwrite: the chooser asks before an
    // existing file is chosen; off when the caller writes to another name.
    virtual QString OpenFileName(QWidget* parent, const QString& title) = 0;
    virtual QString SaveFileName(QWidget* parent, const QString& title, const QString& preset,
                                 const QStringList& filters, int& filter, bool confirmOverwrite) = 0;
    virtual bool ConfirmOverwrite(QWidget* parent, const QString& path) = 0;
};

// The real dialogs; a null parent means the active window.
class QtHost : public UiHost {
public:
    std::optional<std::string> InputBox(const std::string& caption, const std::string& prompt,
                                        const std::string& defaultText) override;
    void ShowMessage(const std::string& text) override;
    int Choose(const ChoiceRequest& request) override;
    bool AllowSecondCopy() override;
    Answer AskYesNoCancel(QWidget* parent, const QString& text) override;
    QString OpenFileName(QWidget* parent, const QString& title) override;
    QString SaveFileName(QWidget* parent, const QString& title, const QString& preset, const QStringList& filters,
                         int& filter, bool confirmOverwrite) override;
    bool ConfirmOverwrite(QWidget* parent, const QString& path) override;
};

// The host the windows use: the one installed with SetUiHost, or a QtHost.
UiHost& CurrentUiHost();
// Installs the host for the windows and as the engine's host; nullptr goes back to the real dialogs.
void SetUiHost(UiHost* host);

} // namespace drovane::ui
