// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace drovane::ui {

// "Chuyển đổi cơ số": a number converted between bases 2 to 16.
class BaseWindow : public QWidget {
    Q_OBJECT
public:
    explicit BaseWindow(QWidget* parent = nullptr);

    // The widgets, named by their role; public for the tests that drive them.
    QLineEdit* numberEdit_;
    QComboBox* fromBaseList_;
    QComboBox* toBaseList_;
    QPushButton* swapButton_;
    QPushButton* convertButton_;
    QLineEdit* resultEdit_;

public slots:
    void Convert();
    void SwapBases();

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace drovane::ui
