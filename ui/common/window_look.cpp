// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/common/window_look.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStyle>
#include <QTextEdit>

#include <algorithm>

namespace drovane::ui {

namespace {
// Longer than any panel is wide; laying out more would only cost time.
constexpr int kPanelChars = 400;
} // namespace

namespace {
// A font given in pixels (some themes do) is taken at the 96 DPI of its design.
qreal PointSize(const QFont& font) {
    return font.pointSizeF() > 0 ? font.pointSizeF() : std::max(1, font.pixelSize()) * 72.0 / 96.0;
}
} // namespace

QFont DesktopFont(qreal scale) {
    QFont font = QApplication::font();
    font.setPointSizeF(PointSize(font) * scale);
    return font;
}

namespace {

// A fixed-width family by its own name. Without a desktop theme the face asked for is the alias "monospace", which
// fontconfig answers under a Vietnamese locale with a proportional face (no fixed-width one claims the
// language), and once made italic with a serif one.
QString FixedFamily(const QFont& font) {
    const QFontInfo face(font);
    if (face.fixedPitch()) return face.family();
    for (const QString& family : QFontDatabase::families(QFontDatabase::Vietnamese))
        if (QFontDatabase::isFixedPitch(family)) return family;
    for (const QString& family : QFontDatabase::families())
        if (QFontDatabase::isFixedPitch(family) && !QFontDatabase::isBitmapScalable(family) &&
            QFontDatabase::isSmoothlyScalable(family))
            return family;
    return face.family();
}

} // namespace

QFont CodeFont(qreal scale) {
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setFamily(FixedFamily(font));
    font.setPointSizeF(PointSize(QApplication::font()) * scale);
    return font;
}

void MakeStatusPanel(QLabel* panel, int minWidth) {
    panel->setMinimumWidth(minWidth); // an explicit minimum: the text's width never widens the window
    panel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // A formula such as x<-1 must not be taken for markup.
    panel->setTextFormat(Qt::PlainText);
    panel->setWordWrap(false);
}

// Cutting to kPanelChars first bounds the search for the line end. A two-line text keeps its first
// line; a leading line break gives an empty panel.
void SetPanelText(QLabel* panel, const QString& text) {
    QString line = text.left(kPanelChars);
    const qsizetype end = line.indexOf(QLatin1Char('\n'));
    if (end >= 0) line.truncate(end);
    panel->setText(line);
}

void WidenListToItems(QComboBox* box) {
    const QFontMetrics metrics(box->view()->font());
    int widest = 0;
    for (int i = 0; i < box->count(); ++i) widest = std::max(widest, metrics.horizontalAdvance(box->itemText(i)));
    const int extra =
        box->view()->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 4 * box->view()->frameWidth() + 16;
    box->view()->setMinimumWidth(widest + extra);
}

namespace {
// Tab in a text area moves the focus along the window's chain; with nowhere to go it is still never typed.
class TabMover : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab) ||
            (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
            return false;
        auto* area = static_cast<QWidget*>(watched);
        // Shift+Tab may arrive as Backtab or as Tab with Shift; both go backwards.
        const bool forward = key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier);
        QWidget* next = area;
        // The focus chain is a ring, so the walk ends back at area when no other visible, enabled
        // widget of this window takes Tab. The area's own children are passed over.
        do {
            next = forward ? next->nextInFocusChain() : next->previousInFocusChain();
        } while (next != area && !(next->window() == area->window() && !area->isAncestorOf(next) && next->isVisible() &&
                                   next->isEnabled() && (next->focusPolicy() & Qt::TabFocus)));
        if (next != area) next->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return true;
    }
};
} // namespace

void TabMovesFocus(QWidget* window) {
    // One filter serves the text areas found below; the window owns it.
    auto* eater = new TabMover(window);
    for (QTextEdit* area : window->findChildren<QTextEdit*>()) {
        area->setTabChangesFocus(true);
        area->installEventFilter(eater);
    }
    for (QPlainTextEdit* area : window->findChildren<QPlainTextEdit*>()) {
        area->setTabChangesFocus(true);
        area->installEventFilter(eater);
    }
}

void NumberBox(QLineEdit* edit, int chars) {
    const QFontMetrics metrics(edit->font());
    edit->setMinimumWidth(metrics.horizontalAdvance(QString(chars, QLatin1Char('0'))) + 12);
    QObject::connect(edit, &QLineEdit::editingFinished, edit, [edit] { edit->setCursorPosition(0); });
}

// setText leaves the cursor at the end, which would scroll the first digits of a long number out
// of view.
void SetNumberText(QLineEdit* edit, const QString& text) {
    edit->setText(text);
    edit->setCursorPosition(0);
}

} // namespace drovane::ui
