// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/base/base_window.h"

#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "engine/numtools/base_convert.h"
#include "ui/common/tool_support.h"

namespace drovane::ui {

// Builds a small fixed-size window that converts a typed number between bases 2 to 16. The button,
// Enter and a base picked by the user in either list lead to Convert, which reads the number and
// both lists afresh and writes the result field. Both lists hold the same bases in the same order,
// so an index means the same base in either, which SwapBases relies on.
BaseWindow::BaseWindow(QWidget* parent) : QWidget(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint) {
    setWindowTitle(QString::fromUtf8("Chuyển đổi cơ số"));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(6, 6, 6, 6);
    numberEdit_ = new QLineEdit("12.34");
    grid->addWidget(numberEdit_, 0, 0, 1, 6);
    fromBaseList_ = new QComboBox;
    toBaseList_ = new QComboBox;
    for (int base = 2; base <= 16; ++base) {
        fromBaseList_->addItem(QString::number(base));
        toBaseList_->addItem(QString::number(base));
    }
    // An item's index is its base minus 2: index 8 selects "10", and index 0 below selects "2".
    fromBaseList_->setCurrentIndex(10 - 2);
    toBaseList_->setCurrentIndex(0);
    grid->addWidget(new QLabel(QString::fromUtf8("Từ hệ")), 1, 0);
    grid->addWidget(fromBaseList_, 1, 1);
    grid->addWidget(new QLabel(QString::fromUtf8("Đến hệ")), 1, 2);
    grid->addWidget(toBaseList_, 1, 3);
    swapButton_ = new QPushButton(QString::fromUtf8("Đổi 2 hệ cho nhau"));
    convertButton_ = new QPushButton(QString::fromUtf8("Chuyển đổi"));
    convertButton_->setDefault(true);
    grid->addWidget(swapButton_, 1, 4);
    grid->addWidget(convertButton_, 1, 5);
    resultEdit_ = new QLineEdit;
    grid->addWidget(resultEdit_, 2, 0, 1, 6);
    connect(convertButton_, &QPushButton::clicked, this, &BaseWindow::Convert);
    connect(swapButton_, &QPushButton::clicked, this, &BaseWindow::SwapBases);
    // activated comes only from the user's choice, not from setCurrentIndex, so SwapBases changes
    // the lists without converting.
    connect(fromBaseList_, &QComboBox::activated, this, &BaseWindow::Convert);
    connect(toBaseList_, &QComboBox::activated, this, &BaseWindow::Convert);
    setFixedSize(QSize(502, 101).expandedTo(minimumSizeHint())); // the design's size, or what a larger face needs
}

void BaseWindow::Convert() {
    RunCommand([&] {
        resultEdit_->setText(Q(BaseConversionText(S(numberEdit_->text()), fromBaseList_->currentText().toInt(),
                                                  toBaseList_->currentText().toInt())));
    });
}

void BaseWindow::SwapBases() {
    const int old = fromBaseList_->currentIndex();
    // The old index is saved first because this line overwrites it: 10 to 2 (indexes 8 and 0)
    // becomes 2 to 10.
    fromBaseList_->setCurrentIndex(toBaseList_->currentIndex());
    toBaseList_->setCurrentIndex(old);
}

void BaseWindow::keyPressEvent(QKeyEvent* event) {
    // A default button answers Enter by itself only in a QDialog, and this is a plain QWidget.
    // Key_Enter is the keypad's key.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        convertButton_->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace drovane::ui
