// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMainWindow>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace drovane::ui {

// "Hệ tuyến tính": a system of linear equations typed as bracketed rows or in a grid, and its general
// solution, one line per variable.
class LinearSystemWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit LinearSystemWindow(QWidget* parent = nullptr);

    // The widgets, named by their role; public for the tests that drive them.
    QTabWidget* tabs_;
    QLineEdit* systemEdit_;
    QPlainTextEdit* solutionText_;
    QPlainTextEdit* helpText_;
    QPushButton* solveButton_;
    QPushButton* closeButton_;
    QComboBox* samplesList_;
    QLineEdit* unknownsEdit_;  // n=
    QLineEdit* equationsEdit_; // m=
    QTableWidget* coefficientGrid_;
    QTableWidget* solutionGrid_;
    QPushButton* solveGridButton_;

    static const QStringList& Samples();
    static const QStringList& HelpLines();

public slots:
    void SolveText();
    void SolveGrid();
    void ResizeUnknowns();
    void ResizeEquations();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QWidget* BuildTextPage();
    QWidget* BuildGridPage();
};

} // namespace drovane::ui
