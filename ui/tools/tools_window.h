// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMainWindow>

#include "engine/core/text_stack.h"

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTextEdit;

namespace drovane::ui {

// "Các công cụ Toán học": extremum search, derivative, limit and definite integral on four tabs.
class ToolsWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit ToolsWindow(QWidget* parent = nullptr);

    // Components, named as the window's design names them.
    QTabWidget* PageControl1;
    // "Cực trị"
    QLineEdit* edFUNCTION;
    QRadioButton* RadioMAX;
    QRadioButton* RadioMIN;
    QLineEdit* EdA;
    QLineEdit* EdB;
    QLineEdit* EdN;
    QLineEdit* EdANSWER;
    QPushButton* BtSearch;
    QPushButton* Button2;
    // "Biểu thức Đạo hàm"
    QLineEdit* edFUN;
    QTextEdit* RichEditDaoHam;
    QPushButton* btOK;
    QPushButton* Button1;
    QComboBox* ComboBox1;
    // "Giới hạn"
    QLineEdit* LEdFX;
    QLineEdit* LabeledEditX0;
    QGroupBox* RadioGroup1;
    QButtonGroup* RadioGroup1Items;
    QGroupBox* RadioGroupXo;
    QButtonGroup* RadioGroupXoItems;
    QLineEdit* LabeledEditResult;
    QPushButton* Button7;
    QPushButton* Button4;
    // "Tích phân xác định"
    QLineEdit* leFX;
    QLineEdit* leA;
    QLineEdit* leB;
    QLineEdit* leN;
    QLineEdit* leRESULT;
    QPushButton* Button3;
    QPushButton* Button6;
    QPushButton* Button5; // "Đóng"

    // The extrema last found by "Tìm".
    const TextStack& abscissas() const { return abscissas_; }
    const TextStack& values() const { return values_; }

public slots:
    void BtSearchClick();
    void Button2Click();
    void btOKClick();
    void Button1Click();
    void ComboBox1Change(const QString& text);
    void Button7Click();
    void Button4Click();
    void Button3Click();
    void Button6Click();
    void RadioGroup1Click();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QWidget* BuildExtremumTab();
    QWidget* BuildDerivativeTab();
    QWidget* BuildLimitTab();
    QWidget* BuildIntegralTab();
    void SearchExtrema();
    void Plot(const QString& text);

    TextStack abscissas_;
    TextStack values_;
};

} // namespace drovane::ui
