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

    // The widgets, named by their role; public for the tests that drive them.
    QComboBox* examplesList_;
    QLineEdit* formulaEdit_;
    QLineEdit* fromEdit_;
    QLineEdit* toEdit_;
    QLineEdit* divisionsEdit_;
    QComboBox* decimalsList_;
    QTextEdit* rootsText_;
    QCheckBox* signChangeRootsBox_;
    QCheckBox* discontinuityRootsBox_;
    QCheckBox* stationaryRootsBox_;
    QCheckBox* extremumRootsBox_;
    QPushButton* findRootsButton_;
    QPushButton* closeButton_;
    QPushButton* plotButton_;

    static const QStringList& Examples();

public slots:
    void FindRoots(); // "Tìm nghiệm"
    void Plot();      // "Vẽ"
    void ChooseDecimals(int index);
    void SyncDecimals();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
};

} // namespace drovane::ui
