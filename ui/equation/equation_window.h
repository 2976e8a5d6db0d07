// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMainWindow>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTextEdit;

namespace drovane::ui {

// The window that solves one equation f(x) = 0 over an interval with the root finder.
class EquationWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit EquationWindow(QWidget* parent = nullptr);

    // Components, named as the window's design names them.
    QComboBox* ComboBox1;
    QLineEdit* txtEQN;
    QLineEdit* txtA;
    QLineEdit* txtB;
    QLineEdit* txtN;
    QComboBox* ComboBoxDecimal;
    QTextEdit* RichEdit1;
    QCheckBox* CheckBox1;
    QCheckBox* CheckBox2;
    QCheckBox* CheckBox3;
    QCheckBox* CheckBox4;
    QPushButton* Button1;
    QPushButton* Button2;
    QPushButton* Button3;

    static const QStringList& Examples();

public slots:
    void Button1Click(); // "Tìm nghiệm"
    void Button3Click(); // "Vẽ"
    void ComboBoxDecimalChange(int index);
    void SyncDecimals();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
};

} // namespace drovane::ui
