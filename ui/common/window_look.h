// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <QString>

class QComboBox;
class QLabel;
class QLineEdit;
class QWidget;

namespace drovane::ui {

// The desktop's own face (the platform theme's system font) at scale times its point size: one family in
// every window, at sizes that follow the desktop's.
QFont DesktopFont(qreal scale = 1.0);
// The desktop's fixed-width face, for text that is code, at scale times the desktop's point size.
QFont CodeFont(qreal scale = 1.0);

// A status-bar panel: at least minWidth wide and as wide as its text where the bar has room, always one
// line; the bar and the window never grow for it.
void MakeStatusPanel(QLabel* panel, int minWidth);
// Shows the first line of text in the panel, cut at a length the panel can lay out at once.
void SetPanelText(QLabel* panel, const QString& text);

// The drop-down list is as wide as its longest item, whatever the width of the box.
void WidenListToItems(QComboBox* box);

// Tab and Shift+Tab move the focus out of every text area of the window, and the areas that show results
// take no typing (copying still works).
void TabMovesFocus(QWidget* window);

// A box of numbers: shows the start of its text when not being edited, and is wide enough for "chars"
// characters of digits.
void NumberBox(QLineEdit* edit, int chars);
// Sets the text and shows its start.
void SetNumberText(QLineEdit* edit, const QString& text);

} // namespace drovane::ui
