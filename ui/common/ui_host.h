#pragma once

#include <string>
#include <vector>

#include "engine/core/host.h"

namespace drovane::ui {

// What the choice dialog shows. The first choice is pre-selected.
struct ChoiceRequest {
    std::string caption;
    std::string title;
    std::string text;
    std::vector<std::string> choices;
};

// Every question a window asks the user goes through here, so that tests can answer in place of a person.
// The engine's prompts (missing variables, script input) reach the same object as the engine's Host.
class UiHost : public Host {
public:
    // The index of the choice selected when the dialog closed; 0 when it was cancelled.
    virtual int Choose(const ChoiceRequest& request) = 0;
    // The single-instance warning: true when "Mở thêm nữa!" was selected, however the dialog closed.
    virtual bool AllowSecondCopy() = 0;
    // File choosers; the empty text when cancelled.
    virtual std::string OpenFileName(const std::string& title) = 0;
    virtual std::string SaveFileName(const std::string& title) = 0;
};

// The real dialogs, parented to the active window.
class QtHost : public UiHost {
public:
    std::string InputBox(const std::string& caption, const std::string& prompt,
                         const std::string& defaultText) override;
    void ShowMessage(const std::string& text) override;
    int Choose(const ChoiceRequest& request) override;
    bool AllowSecondCopy() override;
    std::string OpenFileName(const std::string& title) override;
    std::string SaveFileName(const std::string& title) override;
};

// The host the windows use: the one installed with SetUiHost, or a QtHost.
UiHost& CurrentUiHost();
// Installs the host for the windows and as the engine's host; nullptr goes back to the real dialogs.
void SetUiHost(UiHost* host);

} // namespace drovane::ui
