#include "ui/common/tool_support.h"

#include <QApplication>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLineEdit>

#include "engine/core/errors.h"
#include "engine/core/messages.h"
#include "engine/core/state.h"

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

class QtDialogs : public ToolDialogs {};

QtDialogs g_qtDialogs;
ToolDialogs* g_dialogs = &g_qtDialogs;

} // namespace

void CapitaliseFunctionNames(QLineEdit* edit) {
    edit->installEventFilter(new Capitaliser(edit));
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

QMessageBox::StandardButton ToolDialogs::AskYesNoCancel(QWidget* parent, const QString& text) {
    return QMessageBox::warning(parent, QApplication::applicationName(), text,
                                QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
}

QString ToolDialogs::SaveFileName(QWidget* parent, const QString& title, const QString& preset,
                                  const QStringList& filters, int& filter, bool confirmOverwrite) {
    QFileDialog dialog(parent, title, QString(), filters.join(";;"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !confirmOverwrite);
    if (!preset.isEmpty()) dialog.selectFile(preset);
    if (filter >= 0 && filter < filters.size()) dialog.selectNameFilter(filters[filter]);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    filter = static_cast<int>(filters.indexOf(dialog.selectedNameFilter()));
    return dialog.selectedFiles().first();
}

bool ToolDialogs::ConfirmOverwrite(QWidget* parent, const QString& path) {
    return QMessageBox::question(parent, QApplication::applicationName(),
                                 QString::fromUtf8("Tệp %1 đã có, bạn muốn ghi đè lên nó không?").arg(path)) ==
           QMessageBox::Yes;
}

QString ToolDialogs::OpenFileName(QWidget* parent, const QString& title) {
    return QFileDialog::getOpenFileName(parent, title, QString(), QString(), nullptr, QFileDialog::DontUseNativeDialog);
}

ToolDialogs& Dialogs() {
    return *g_dialogs;
}
void SetDialogs(ToolDialogs* dialogs) {
    g_dialogs = dialogs ? dialogs : &g_qtDialogs;
}

} // namespace drovane::ui
