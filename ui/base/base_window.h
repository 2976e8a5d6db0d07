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

    // Components, named as the window's design names them.
    QLineEdit* EdOldNumber;
    QComboBox* CbOldBase;
    QComboBox* CbNewBase;
    QPushButton* Button2;
    QPushButton* BtConvert;
    QLineEdit* EdNewBase;

public slots:
    void BtConvertClick();
    void Button2Click();

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace drovane::ui
