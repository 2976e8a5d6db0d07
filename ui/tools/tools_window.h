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

    // The widgets, named by their role; public for the tests that drive them.
    QTabWidget* tabs_;
    // "Cực trị"
    QLineEdit* extremumFormulaEdit_;
    QRadioButton* maximumRadio_;
    QRadioButton* minimumRadio_;
    QLineEdit* extremumFromEdit_;
    QLineEdit* extremumToEdit_;
    QLineEdit* extremumDivisionsEdit_;
    QLineEdit* extremumResultEdit_;
    QPushButton* findExtremaButton_;
    QPushButton* plotExtremaButton_;
    // "Biểu thức Đạo hàm"
    QLineEdit* derivativeFormulaEdit_;
    QTextEdit* derivativeText_;
    QPushButton* derivativeButton_;
    QPushButton* plotDerivativeButton_;
    QComboBox* derivativeSamplesList_;
    // "Giới hạn"
    QLineEdit* limitFormulaEdit_;
    QLineEdit* limitPointEdit_;
    QGroupBox* limitTargetGroup_;
    QButtonGroup* limitTargetChoices_;
    QGroupBox* limitSideGroup_;
    QButtonGroup* limitSideChoices_;
    QLineEdit* limitResultEdit_;
    QPushButton* limitButton_;
    QPushButton* plotLimitButton_;
    // "Tích phân xác định"
    QLineEdit* integralFormulaEdit_;
    QLineEdit* integralFromEdit_;
    QLineEdit* integralToEdit_;
    QLineEdit* integralDivisionsEdit_;
    QLineEdit* integralResultEdit_;
    QPushButton* integralButton_;
    QPushButton* plotIntegralButton_;
    QPushButton* closeButton_; // "Đóng"

    // The extrema last found by "Tìm".
    const TextStack& abscissas() const { return abscissas_; }
    const TextStack& values() const { return values_; }

public slots:
    void FindExtrema();
    void PlotExtrema();
    void ComputeDerivative();
    void PlotDerivative();
    void TakeDerivativeSample(const QString& text);
    void ComputeLimit();
    void PlotLimit();
    void ComputeIntegral();
    void PlotIntegral();
    void ChooseLimitTarget();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QWidget* BuildExtremumTab();
    QWidget* BuildDerivativeTab();
    QWidget* BuildLimitTab();
    QWidget* BuildIntegralTab();
    void RunExtremumSearch();
    void Plot(const QString& text);

    TextStack abscissas_;
    TextStack values_;
};

} // namespace drovane::ui
