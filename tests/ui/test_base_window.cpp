// SPDX-License-Identifier: GPL-3.0-or-later
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "tests/ui/tool_test_support.h"
#include "ui/base/base_window.h"

namespace drovane::test {
namespace {

// Drives the base conversion window through its own widgets: a test fills in the number and the
// two bases, clicks the button and reads the result box. The fixture finds and shows the window
// before each test, and a helper sets both bases in one step. Messages land in the host's list,
// which stays empty unless an input is refused.
class BaseWindowTest : public ToolWindowTest {
protected:
    void SetUp() override {
        ToolWindowTest::SetUp();
        w = FindWindow<ui::BaseWindow>();
        ASSERT_NE(w, nullptr);
        ui::ShowToolWindow(ui::ToolWindow::Base);
    }
    void Bases(int from, int to) {
        w->fromBaseList_->setCurrentText(QString::number(from));
        w->toBaseList_->setCurrentText(QString::number(to));
    }
    ui::BaseWindow* w = nullptr;
};

TEST_F(BaseWindowTest, Conversions) {
    EXPECT_EQ(w->fromBaseList_->currentText(), "10");
    EXPECT_EQ(w->toBaseList_->currentText(), "2");
    struct Case {
        const char* number;
        int from, to;
        const char* result;
    } cases[] = {{"12.34", 10, 2, "1100.0101011100001010001111010111"},
                 {"1100.01", 2, 10, "12.25"},
                 {"FF", 16, 10, "255"},
                 {"14", 10, 16, "E"},
                 {"-10", 10, 2, "-1010"},
                 {"-FF", 16, 10, "-255"},
                 {"0.1", 3, 10, "0.333333333333333"},
                 {"not a number", 7, 7, "not a number"}};
    // Each row sets all the inputs itself, so the order of the rows is free. "0.1" in base 3 is
    // 1/3, hence 0.333333333333333; with equal bases even a text that is no number comes back as
    // it stands.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        w->numberEdit_->setText(c.number);
        Bases(c.from, c.to);
        w->convertButton_->click();
        EXPECT_EQ(w->resultEdit_->text(), c.result);
    }
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(BaseWindowTest, AnInvalidDigitKeepsThePreviousResult) {
    // Whatever this first conversion leaves in the box is what each refused input below must keep.
    w->convertButton_->click();
    const QString before = w->resultEdit_->text();
    struct Case {
        const char* number;
        int from;
        const char* message;
    } cases[] = {{"fg", 16, "Chuỗi vào không đúng với cơ số 16"},
                 {"1.2", 2, "Chuỗi vào không đúng với cơ số 2"},
                 {"5-", 10, "Chuỗi vào không đúng với cơ số 10"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        // The list is compared whole, so the message of the row before has to go first.
        host.messages.clear();
        w->numberEdit_->setText(c.number);
        Bases(c.from, 8);
        w->convertButton_->click();
        EXPECT_EQ(w->resultEdit_->text(), before);
        EXPECT_EQ(host.messages, std::vector<std::string>{c.message});
    }
}

TEST_F(BaseWindowTest, SwapExchangesTheBasesOnlyAndChoosingABaseConverts) {
    w->resultEdit_->setText("untouched");
    w->swapButton_->click();
    EXPECT_EQ(w->fromBaseList_->currentText(), "2");
    EXPECT_EQ(w->toBaseList_->currentText(), "10");
    EXPECT_EQ(w->resultEdit_->text(), "untouched");

    w->numberEdit_->setText("255");
    w->fromBaseList_->setCurrentText("10");
    w->toBaseList_->setCurrentText("16");
    // Qt sends activated only for a choice by the user, not for setCurrentText, so the test sends
    // it itself.
    emit w->toBaseList_->activated(w->toBaseList_->currentIndex());
    EXPECT_EQ(w->resultEdit_->text(), "FF");
}

} // namespace
} // namespace drovane::test
