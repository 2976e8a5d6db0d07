// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/common/tool_support.h"

#include <QApplication>

#include "engine/core/errors.h"
#include "engine/core/messages.h"
#include "engine/core/state.h"
#include "ui/common/long_work.h"

namespace drovane::ui {

namespace {

// A field that holds no number is an argument error like any other.
[[noreturn]] void NotANumber(const QString& text, std::string_view what) {
    Raise(kind::InOutError, "'" + S(text) + "'" + std::string(what));
}

} // namespace

int StrictInt(const QString& text) {
    bool ok = false;
    // Spaces around the number are allowed; an empty text, "1.5" or a value beyond int clears ok.
    const int value = text.trimmed().toInt(&ok);
    if (!ok) NotANumber(text, msg::NotAWholeNumber);
    return value;
}

double StrictFloat(const QString& text) {
    bool ok = false;
    // Reads by the C locale whatever the system's, so "1.5" passes and "1,5" is refused.
    const double value = text.trimmed().toDouble(&ok);
    if (!ok) NotANumber(text, msg::NotARealNumber);
    return value;
}

QString JoinLines(const std::vector<std::string>& lines) {
    QStringList list;
    for (const std::string& line : lines) list << Q(line);
    // The last line gets no break after it, and no lines give an empty text.
    return list.join('\n');
}

void RunCommand(const std::function<void()>& command) {
    try {
        // Exceptions of other types pass on to the caller.
        command();
    } catch (const EngineError& e) {
        // While a window is closing, the error is dropped without a message.
        if (!ClosingAfterLongWork()) TellHost(e.message());
    } catch (const std::exception& e) {
        if (!ClosingAfterLongWork()) TellHost(e.what());
    }
}

} // namespace drovane::ui
