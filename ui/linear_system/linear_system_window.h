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

    // Components, named as the window's design names them.
    QTabWidget* PageControl1;
    QLineEdit* edSEQUA;
    QPlainTextEdit* mmResult;
    QPlainTextEdit* Memo1;
    QPushButton* Button1;
    QPushButton* Button2;
    QComboBox* ComboBox1;
    QLineEdit* Edit1; // n=
    QLineEdit* Edit2; // m=
    QTableWidget* StringGrid2;
    QTableWidget* StringGrid1;
    QPushButton* BitBtn1;

    static const QStringList& Samples();
    static const QStringList& HelpLines();

public slots:
    void Button1Click();
    void BitBtn1Click();
    void Edit1Change();
    void Edit2Change();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QWidget* BuildTextPage();
    QWidget* BuildGridPage();
};

} // namespace drovane::ui
