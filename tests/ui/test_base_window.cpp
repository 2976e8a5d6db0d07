// SPDX-License-Identifier: GPL-3.0-or-later
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "tests/ui/tool_test_support.h"
#include "ui/base/base_window.h"

namespace drovane::test {
namespace {

class BaseWindowTest : public ToolWindowTest {
protected:
    void SetUp() override {
        ToolWindowTest::SetUp();
        w = FindWindow<ui::BaseWindow>();
        ASSERT_NE(w, nullptr);
        ui::ShowToolWindow(ui::ToolWindow::Base);
    }
    void Bases(int from, int to) {
        w->CbOldBase->setCurrentText(QString::number(from));
        w->CbNewBase->setCurrentText(QString::number(to));
    }
    ui::BaseWindow* w = nullptr;
};

TEST_F(BaseWindowTest, Conversions) {
    EXPECT_EQ(w->CbOldBase->currentText(), "10");
    EXPECT_EQ(w->CbNewBase->currentText(), "2");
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
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        w->EdOldNumber->setText(c.number);
        Bases(c.from, c.to);
        w->BtConvert->click();
        EXPECT_EQ(w->EdNewBase->text(), c.result);
    }
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(BaseWindowTest, AnInvalidDigitKeepsThePreviousResult) {
    w->BtConvert->click();
    const QString before = w->EdNewBase->text();
    struct Case {
        const char* number;
        int from;
        const char* message;
    } cases[] = {{"fg", 16, "Chuỗi vào không đúng với cơ số 16"},
                 {"1.2", 2, "Chuỗi vào không đúng với cơ số 2"},
                 {"5-", 10, "Chuỗi vào không đúng với cơ số 10"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        host.messages.clear();
        w->EdOldNumber->setText(c.number);
        Bases(c.from, 8);
        w->BtConvert->click();
        EXPECT_EQ(w->EdNewBase->text(), before);
        EXPECT_EQ(host.messages, std::vector<std::string>{c.message});
    }
}

TEST_F(BaseWindowTest, SwapExchangesTheBasesOnlyAndChoosingABaseConverts) {
    w->EdNewBase->setText("untouched");
    w->Button2->click();
    EXPECT_EQ(w->CbOldBase->currentText(), "2");
    EXPECT_EQ(w->CbNewBase->currentText(), "10");
    EXPECT_EQ(w->EdNewBase->text(), "untouched");

    w->EdOldNumber->setText("255");
    w->CbOldBase->setCurrentText("10");
    w->CbNewBase->setCurrentText("16");
    emit w->CbNewBase->activated(w->CbNewBase->currentIndex());
    EXPECT_EQ(w->EdNewBase->text(), "FF");
}

} // namespace
} // namespace drovane::test
