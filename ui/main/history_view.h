// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QTextEdit>

#include <string>
#include <vector>

namespace drovane::ui {

// The colours of the history's lines: an input, a result, an error.
inline const QColor kInputColour(0, 0, 0);
inline const QColor kResultColour(0, 128, 0);
inline const QColor kErrorColour(255, 0, 0);

// The main window's history: read-only lines, the newest on top, each with its colour and alignment.
class HistoryView : public QTextEdit {
    Q_OBJECT
public:
    explicit HistoryView(QWidget* parent = nullptr);

    // Lines from the top (0 is the newest).
    int count() const { return lines_; }
    QString line(int index) const;
    QColor colour(int index) const;
    Qt::Alignment alignment(int index) const;

    void insertTop(const QString& text, const QColor& colour, Qt::Alignment alignment = Qt::AlignLeft);
    // A listing reads downwards in order above the older lines.
    void insertListing(const std::vector<std::string>& lines, const QColor& colour);
    void clearLines();
    // An empty line drawn as a thin rule, between the kept history and the new session's lines.
    void insertSeparator();

private:
    int lines_ = 0;
};

} // namespace drovane::ui
