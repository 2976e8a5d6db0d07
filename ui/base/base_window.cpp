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

BaseWindow::BaseWindow(QWidget* parent) : QWidget(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint) {
    setWindowTitle(QString::fromUtf8("Chuyển đổi cơ số"));
    setFont(DesignFont("Tahoma", 13));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(6, 6, 6, 6);
    EdOldNumber = new QLineEdit("12.34");
    grid->addWidget(EdOldNumber, 0, 0, 1, 6);
    CbOldBase = new QComboBox;
    CbNewBase = new QComboBox;
    for (int base = 2; base <= 16; ++base) {
        CbOldBase->addItem(QString::number(base));
        CbNewBase->addItem(QString::number(base));
    }
    CbOldBase->setCurrentIndex(10 - 2);
    CbNewBase->setCurrentIndex(0);
    grid->addWidget(new QLabel(QString::fromUtf8("Từ hệ")), 1, 0);
    grid->addWidget(CbOldBase, 1, 1);
    grid->addWidget(new QLabel(QString::fromUtf8("Đến hệ")), 1, 2);
    grid->addWidget(CbNewBase, 1, 3);
    Button2 = new QPushButton(QString::fromUtf8("Đổi 2 hệ cho nhau"));
    BtConvert = new QPushButton(QString::fromUtf8("Chuyển đổi"));
    BtConvert->setDefault(true);
    grid->addWidget(Button2, 1, 4);
    grid->addWidget(BtConvert, 1, 5);
    EdNewBase = new QLineEdit;
    grid->addWidget(EdNewBase, 2, 0, 1, 6);
    connect(BtConvert, &QPushButton::clicked, this, &BaseWindow::BtConvertClick);
    connect(Button2, &QPushButton::clicked, this, &BaseWindow::Button2Click);
    connect(CbOldBase, &QComboBox::activated, this, &BaseWindow::BtConvertClick);
    connect(CbNewBase, &QComboBox::activated, this, &BaseWindow::BtConvertClick);
    setFixedSize(502, 101);
}

void BaseWindow::BtConvertClick() {
    RunCommand([&] {
        EdNewBase->setText(Q(BaseConversionText(S(EdOldNumber->text()), CbOldBase->currentText().toInt(),
                                                CbNewBase->currentText().toInt())));
    });
}

void BaseWindow::Button2Click() {
    const int old = CbOldBase->currentIndex();
    CbOldBase->setCurrentIndex(CbNewBase->currentIndex());
    CbNewBase->setCurrentIndex(old);
}

void BaseWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        BtConvert->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace drovane::ui
