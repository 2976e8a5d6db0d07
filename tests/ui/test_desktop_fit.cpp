// SPDX-License-Identifier: GPL-3.0-or-later
// What every window shares on a desktop: boxes wide enough for their titles, tool windows placed off the
// main window's work, and windows that fit small screens whatever fonts are installed.
#include <QApplication>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QTest>

#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "tests/ui/tool_test_support.h"
#include "ui/base/base_window.h"
#include "ui/common/dialogs.h"
#include "ui/common/translation.h"
#include "ui/equation/equation_window.h"
#include "ui/graph/graph_window.h"
#include "ui/help/help_window.h"
#include "ui/linear_system/linear_system_window.h"
#include "ui/main/main_window.h"
#include "ui/script/script_window.h"
#include "ui/tools/tools_window.h"

namespace drovane::test {
namespace {

class DesktopFitTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // The running program appends its name to every title, as the window manager then shows it.
        QGuiApplication::setApplicationDisplayName(ui::ProgramTitle());
    }
    void TearDown() override {
        QGuiApplication::setApplicationDisplayName(QString());
        UiTest::TearDown();
    }
};

// The width of a title in the bold face title bars use; the frame's buttons come on top of it.
int TitleAdvance(const QString& title) {
    QFont font = QApplication::font();
    font.setBold(true);
    return QFontMetrics(font).horizontalAdvance(title);
}

TEST_F(DesktopFitTest, BoxesAreWideEnoughForTheirTitles) {
    struct Row {
        const char* kind;
        std::function<QDialog*()> make;
        QString shown; // the whole title as the title bar shows it
    };
    const QString program = ui::ProgramTitle();
    const QString question = QString::fromUtf8("Biến qq1 chưa nhập giá trị");
    const QString longCaption = QString::fromUtf8("Nhập giá trị cho biến có tên rất dài abcdefghijklmnopq");
    const Row rows[] = {
        {"question", [&] { return new ui::InputBoxDialog(question, "qq1 =", "0"); },
         question + QString::fromUtf8(" — ") + program},
        {"long question", [&] { return new ui::InputBoxDialog(longCaption, "x =", "0"); },
         longCaption + QString::fromUtf8(" — ") + program},
        {"choice",
         [&] {
             return new ui::ChoiceDialog(longCaption, "t", "x", {"a", "b"}, ui::ChoiceDialog::Buttons::OkCancel, false);
         },
         longCaption + QString::fromUtf8(" — ") + program},
        {"message", [&] { return new ui::MessageBox(QMessageBox::Information, program, "1", QMessageBox::Ok); },
         program},
        {"message with a long title",
         [&] { return new ui::MessageBox(QMessageBox::Warning, longCaption, "?", QMessageBox::Yes); },
         longCaption + QString::fromUtf8(" — ") + program},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.kind);
        std::unique_ptr<QDialog> box(row.make());
        EXPECT_EQ(ui::ShownTitle(box.get()), row.shown);
        box->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(box.get()));
        EXPECT_GE(box->width(), TitleAdvance(row.shown));
        EXPECT_LE(box->width(), box->screen()->availableGeometry().width());
    }
}

TEST_F(DesktopFitTest, AnEndlessTitleStopsAtTheScreensWidth) {
    const QString title(400, QLatin1Char('W'));
    ui::MessageBox box(QMessageBox::Information, title, "1", QMessageBox::Ok);
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    EXPECT_EQ(box.width(), box.screen()->availableGeometry().width());
}

// Each row: the screen's available area, the main window's frame and its work (input line with preview, and
// history), the tool window's frame size, and where it goes. Worked out by hand from the overlaps of the four
// candidates (right of, left of, below, above the main window, each moved onto the screen).
TEST(PlaceBeside, KeepsOffTheInputLineFirstThenTheHistory) {
    struct Row {
        const char* what;
        QRect avail, main;
        ui::MainWork keep;
        QSize outer;
        QPoint at;
    };
    // A main window of 458×430: its line x+12..x+324, y+59..y+120; its history x+4..x+453, y+128..y+375.
    const auto main = [](int x, int y) { return QRect(x, y, 458, 430); };
    const auto keep = [](int x, int y) {
        return ui::MainWork{QRect(x + 12, y + 59, 313, 62), QRect(x + 4, y + 128, 450, 248)};
    };
    const Row rows[] = {
        {"room on the right", {0, 0, 1366, 768}, main(0, 0), keep(0, 0), {544, 334}, {458, 0}},
        {"room on the left only", {0, 0, 1366, 768}, main(900, 100), keep(900, 100), {544, 334}, {356, 100}},
        // Right: x pushed back to 659 (659..1365) covers 120 px of the line's 466..778; left: 0..706, 241 px;
        // below and above, moved onto the screen, cover all of it.
        {"graph window beside a centred main window",
         {0, 0, 1366, 768},
         main(454, 169),
         keep(454, 169),
         {707, 743},
         {659, 25}},
        // 1024×768 with the main window in the middle: right (317..1023) covers 308 px of the line's 312..624,
        // left all 313, though right covers more of the history (437 px against 403): right.
        {"too wide for either side", {0, 0, 1024, 768}, main(300, 100), keep(300, 100), {707, 743}, {317, 25}},
        // A short window fits below the main window on 1024×768, covering none of its work.
        {"below when both sides are full", {0, 0, 1024, 768}, main(283, 0), keep(283, 0), {544, 334}, {283, 430}},
        // Main window at the bottom: above covers nothing.
        {"above", {0, 0, 1024, 768}, main(283, 338), keep(283, 338), {544, 334}, {283, 4}},
        // The linear-system window at 1366×768: both sides and above (pushed down to 0..393) cover the line at
        // 228..289; below, pushed up to 374..767, covers 171 rows of the history and none of the line. By area
        // alone above would win: 169 rows of the work against 171.
        {"the history before the line", {0, 0, 1366, 768}, main(454, 169), keep(454, 169), {733, 394}, {454, 374}},
        // The 1280×720 logical screen of 2560×1440 at scale 2, with a 28 px panel at the top: the graph window
        // cannot avoid the line; the left side covers 0..707, all of the line's 312..624, the right 573..1280,
        // 52 px of it: right.
        {"scale 2 with a panel", {0, 28, 1280, 692}, main(300, 28), keep(300, 28), {707, 692}, {573, 28}},
        // Right 500..999 and left 0..499 each cover 200 px of the line 300..699; below and above all of it.
        {"a tie goes right",
         {0, 0, 1000, 700},
         QRect(300, 0, 400, 300),
         {QRect(300, 0, 400, 300), {}},
         {500, 700},
         {500, 0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(ui::PlaceBeside(row.avail, row.main, row.keep, row.outer), row.at);
        EXPECT_TRUE(row.avail.contains(QRect(row.at, row.outer))) << "on the screen";
    }
}

// On the 1024×768 test screen a main window in the top-left corner leaves room on its right for the narrower
// tool windows and below it for the equation window: none of them needs to cover it.
TEST_F(DesktopFitTest, ToolWindowsOpenOffTheMainWindowWhereThereIsRoom) {
    ui::CreateToolWindows();
    {
        ui::MainWindow main(false);
        main.move(0, 0);
        main.show();
        main.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
        const std::pair<ui::ToolWindow, QWidget*> tools[] = {
            {ui::ToolWindow::Base, FindWindow<ui::BaseWindow>()},
            {ui::ToolWindow::Tools, FindWindow<ui::ToolsWindow>()},
            {ui::ToolWindow::Script, FindWindow<ui::ScriptWindow>()},
            {ui::ToolWindow::Equation, FindWindow<ui::EquationWindow>()}};
        for (const auto& [which, tool] : tools) {
            SCOPED_TRACE(tool->windowTitle().toStdString());
            QApplication::setActiveWindow(&main);
            ui::ShowToolWindow(which);
            ASSERT_TRUE(QTest::qWaitForWindowExposed(tool));
            const QRect placed(tool->pos(), tool->size() + QSize(8, 34));
            EXPECT_FALSE(placed.intersects(main.frameGeometry()))
                << placed.x() << "," << placed.y() << " " << placed.width() << "x" << placed.height();
            EXPECT_TRUE(main.screen()->availableGeometry().contains(placed));
            tool->hide();
        }
    }
    ui::DestroyToolWindows();
}

// In the middle of the 1024×768 test screen no side has room for the linear-system window: it covers some of
// the history rather than the line the user types in.
TEST_F(DesktopFitTest, AWindowWithNoRoomBesideCoversTheHistoryBeforeTheInputLine) {
    ui::CreateToolWindows();
    {
        ui::MainWindow main(false);
        main.show();
        const QRect avail = main.screen()->availableGeometry();
        main.move(avail.center() - QPoint(main.width() / 2, main.height() / 2));
        main.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
        auto* system = FindWindow<ui::LinearSystemWindow>();
        QApplication::setActiveWindow(&main);
        ui::ShowToolWindow(ui::ToolWindow::LinearSystem);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(system));
        const QRect placed(system->pos(), system->size() + QSize(8, 34));
        const ui::MainWork work = main.WorkArea();
        EXPECT_TRUE(placed.intersects(main.frameGeometry())) << "the case needs a window that cannot stay off";
        EXPECT_FALSE(placed.intersects(work.line))
            << placed.x() << "," << placed.y() << " " << placed.width() << "x" << placed.height();
        EXPECT_TRUE(avail.contains(placed));
        system->hide();
    }
    ui::DestroyToolWindows();
}

struct ShownWindow {
    const char* name;
    QWidget* window;
};

// Every window of the program, shown the way its menu item shows it.
std::vector<ShownWindow> ShowEveryWindow(ui::MainWindow& main) {
    main.show();
    std::vector<ShownWindow> shown{{"main", &main}};
    const std::tuple<const char*, ui::ToolWindow, QWidget*> tools[] = {
        {"tools", ui::ToolWindow::Tools, FindWindow<ui::ToolsWindow>()},
        {"graph", ui::ToolWindow::Graph, FindWindow<ui::GraphWindow>()},
        {"linear system", ui::ToolWindow::LinearSystem, FindWindow<ui::LinearSystemWindow>()},
        {"equation", ui::ToolWindow::Equation, FindWindow<ui::EquationWindow>()},
        {"base", ui::ToolWindow::Base, FindWindow<ui::BaseWindow>()},
        {"script", ui::ToolWindow::Script, FindWindow<ui::ScriptWindow>()}};
    for (const auto& [name, which, window] : tools) {
        ui::ShowToolWindow(which);
        shown.push_back({name, window});
    }
    ui::ShowHelpWindow();
    shown.push_back({"help", ui::TheHelpWindow()});
    return shown;
}

// Each row: the desktop's font size in points, 0 for the platform's own.
class EveryWindow : public DesktopFitTest, public testing::WithParamInterface<double> {
protected:
    void SetUp() override {
        DesktopFitTest::SetUp();
        if (GetParam() > 0) {
            QFont font = QApplication::font();
            font.setPointSizeF(GetParam());
            QApplication::setFont(font);
        }
        ui::CreateToolWindows();
        ui::CreateHelpWindow();
        main = std::make_unique<ui::MainWindow>(false);
    }
    void TearDown() override {
        ui::DestroyHelpWindow();
        ui::DestroyToolWindows();
        main.reset();
        QApplication::setFont(platformFont);
        DesktopFitTest::TearDown();
    }
    std::unique_ptr<ui::MainWindow> main;
    const QFont platformFont = QApplication::font();
};

TEST_P(EveryWindow, FitsA1024By768ScreenAndItsContent) {
    if (!qEnvironmentVariable("FONTCONFIG_FILE").isEmpty()) {
        for (const QString& family : QFontDatabase::families())
            ASSERT_FALSE(family.startsWith(QStringLiteral("Liberation"))) << "the fonts were to be left out";
    }
    const QSize screen(1024, 768);
    for (const ShownWindow& w : ShowEveryWindow(*main)) {
        SCOPED_TRACE(w.name);
        ASSERT_NE(w.window, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.window));
        // A window manager's title bar and borders come around the window.
        const QSize framed = w.window->size() + QSize(8, 34);
        EXPECT_LE(framed.width(), screen.width()) << w.window->width();
        EXPECT_LE(framed.height(), screen.height()) << w.window->height();
        // In a larger face than the platform's a window may wish for more than the screen, but gets what fits.
        const QSize hint = w.window->sizeHint() + QSize(8, 34);
        if (GetParam() == 0) {
            EXPECT_TRUE(hint.width() <= screen.width() && hint.height() <= screen.height())
                << hint.width() << "x" << hint.height();
        }
        // What its layout needs, it has.
        const QSize needs = w.window->minimumSizeHint();
        EXPECT_GE(w.window->width(), needs.width());
        EXPECT_GE(w.window->height(), needs.height());
    }
    // The main window places its top strip itself: the input line, the preview and the decimals stay apart
    // and inside the window.
    const QRect input = main->inputList_->geometry();
    const QRect preview = main->previewEdit_->geometry();
    const QRect decimals = main->decimalsList_->geometry();
    EXPECT_LE(input.bottom(), preview.top());
    EXPECT_LE(input.bottom(), decimals.top());
    EXPECT_FALSE(preview.intersects(decimals));
    EXPECT_LE(decimals.right(), main->width());
    EXPECT_LE(main->inputList_->sizeHint().height(), input.height());
}

TEST_P(EveryWindow, SpeaksInTheDesktopsFontAtPointSizes) {
    const QString desktop = QFontInfo(QApplication::font()).family();
    const QString fixed = QFontInfo(QFontDatabase::systemFont(QFontDatabase::FixedFont)).family();
    for (const ShownWindow& w : ShowEveryWindow(*main)) {
        SCOPED_TRACE(w.name);
        int wrong = 0;
        QString first;
        for (QWidget* child : w.window->findChildren<QWidget*>()) {
            const QFont font = child->font();
            const QString family = QFontInfo(font).family();
            if ((family == desktop || family == fixed) && font.pointSizeF() > 0) continue;
            if (wrong++ == 0)
                first = QStringLiteral("%1 in %2 at %3 pt")
                            .arg(child->metaObject()->className(), family)
                            .arg(font.pointSizeF());
        }
        EXPECT_EQ(wrong, 0) << "widgets in another face or at a pixel size, the first: " << first.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(DesktopFonts, EveryWindow, testing::Values(0.0, 11.0, 13.0),
                         [](const testing::TestParamInfo<double>& info) {
                             return info.param > 0 ? "at_" + std::to_string(int(info.param)) + "_points" : "as_it_is";
                         });

} // namespace
} // namespace drovane::test
