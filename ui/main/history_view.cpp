// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/history_view.h"

#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>

#include "ui/common/dialogs.h" // Q()

namespace drovane::ui {

HistoryView::HistoryView(QWidget* parent) : QTextEdit(parent) {
    setReadOnly(true);
    setUndoRedoEnabled(false);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // A read-only pane shows no caret: without a mark, Tab reaching it would look like nowhere.
    setStyleSheet(QStringLiteral("QTextEdit:focus { border: 2px solid palette(highlight); }"));
}

QString HistoryView::line(int index) const {
    if (index < 0 || index >= lines_) return {};
    return document()->findBlockByNumber(index).text();
}

QColor HistoryView::colour(int index) const {
    const QTextBlock block = document()->findBlockByNumber(index);
    return block.begin().atEnd() ? block.charFormat().foreground().color()
                                 : block.begin().fragment().charFormat().foreground().color();
}

Qt::Alignment HistoryView::alignment(int index) const {
    return document()->findBlockByNumber(index).blockFormat().alignment() & Qt::AlignHorizontal_Mask;
}

void HistoryView::insertTop(const QString& text, const QColor& colour, Qt::Alignment alignment) {
    QTextCursor c(document());
    c.movePosition(QTextCursor::Start);
    // The first block is split off empty, keeping the old top line's format on its own block.
    if (lines_ > 0) {
        c.insertBlock();
        c.movePosition(QTextCursor::Start);
    }
    QTextBlockFormat blockFormat;
    blockFormat.setAlignment(alignment);
    c.setBlockFormat(blockFormat);
    QTextCharFormat charFormat;
    charFormat.setForeground(colour);
    c.setBlockCharFormat(charFormat);
    c.insertText(text, charFormat);
    ++lines_;
    // The view's own caret stays on the top line: the first showing scrolls to it.
    QTextCursor top(document());
    setTextCursor(top);
    verticalScrollBar()->setValue(0);
}

void HistoryView::insertListing(const std::vector<std::string>& lines, const QColor& colour) {
    // Inserted bottom line first, so that it reads downwards in order.
    for (auto it = lines.rbegin(); it != lines.rend(); ++it) insertTop(Q(*it), colour);
}

void HistoryView::insertSeparator() {
    insertTop(QString(), palette().color(QPalette::Mid));
    QTextCursor c(document());
    c.movePosition(QTextCursor::Start);
    QTextBlockFormat rule = c.blockFormat();
    rule.setProperty(QTextFormat::BlockTrailingHorizontalRulerWidth, QTextLength(QTextLength::PercentageLength, 100));
    c.setBlockFormat(rule);
}

void HistoryView::clearLines() {
    clear();
    lines_ = 0;
}

} // namespace drovane::ui
