#include "ui/common/tool_support.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include "engine/core/errors.h"
#include "engine/core/messages.h"
#include "engine/core/state.h"
#include "ui/common/name_completer.h"

namespace drovane::ui {

QFont DesignFont(const char* family, int pixels) {
    QFont font(QString::fromUtf8(family));
    font.setPixelSize(pixels);
    return font;
}

bool CapitaliseWordBeforeCaret(QString& text, int caret) {
    auto isAsciiLetter = [](QChar c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    int start = caret;
    while (start > 0 && isAsciiLetter(text[start - 1])) --start;
    if (start == caret || text[start] < 'a' || text[start] > 'z') return false;
    text[start] = text[start].toUpper();
    return true;
}

namespace {

class Capitaliser : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        auto* edit = qobject_cast<QLineEdit*>(watched);
        const QString typed = static_cast<QKeyEvent*>(event)->text();
        if (!edit || typed.size() != 1 || !(typed[0] == '(' || typed[0].isDigit())) return false;
        QString text = edit->text();
        const int caret = edit->cursorPosition();
        if (caret <= text.size() && CapitaliseWordBeforeCaret(text, caret)) {
            edit->setText(text);
            edit->setCursorPosition(caret);
        }
        return false;
    }
};

// A field that holds no number is an argument error like any other.
[[noreturn]] void NotANumber(const QString& text, std::string_view what) {
    Raise(kind::InOutError, "'" + S(text) + "'" + std::string(what));
}

} // namespace

void CapitaliseFunctionNames(QLineEdit* edit) {
    edit->installEventFilter(new Capitaliser(edit));
}

void MakeFormulaField(QLineEdit* edit) {
    CapitaliseFunctionNames(edit);
    AttachNameCompleter(edit);
}

int StrictInt(const QString& text) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok) NotANumber(text, msg::NotAWholeNumber);
    return value;
}

double StrictFloat(const QString& text) {
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok) NotANumber(text, msg::NotARealNumber);
    return value;
}

QString JoinLines(const std::vector<std::string>& lines) {
    QStringList list;
    for (const std::string& line : lines) list << Q(line);
    return list.join('\n');
}

void RunCommand(const std::function<void()>& command) {
    try {
        command();
    } catch (const EngineError& e) {
        TellHost(e.message());
    } catch (const std::exception& e) {
        TellHost(e.what());
    }
}

} // namespace drovane::ui
