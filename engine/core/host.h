// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>

namespace drovane {

// How the engine asks the user. The windows, the terminal and the tests implement it.
class Host {
public:
    virtual ~Host() = default;
    // A modal input box: OK gives the edited text; Cancel (the button, closing the box, Esc) gives nothing, so
    // that a question feeding a calculation can end it instead of going on with a made-up answer.
    virtual std::optional<std::string> InputBox(const std::string& caption, const std::string& prompt,
                                                const std::string& defaultText) = 0;
    // A modal message box with one OK button.
    virtual void ShowMessage(const std::string& text) = 0;
    // The value of a missing variable (Cancel: nothing). An input box unless the host knows better: the
    // terminal without a terminal to ask on warns instead.
    virtual std::optional<std::string> AskForVariable(const std::string& name, const std::string& caption,
                                                      const std::string& prompt) {
        (void)name;
        return InputBox(caption, prompt, "");
    }
};

// Answers every input box with its default text and shows nothing: evaluation without a user.
class SilentHost : public Host {
public:
    std::optional<std::string> InputBox(const std::string&, const std::string&,
                                        const std::string& defaultText) override {
        return defaultText;
    }
    void ShowMessage(const std::string&) override {}
};

} // namespace drovane
