// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

#include "engine/core/number_text.h"
#include "engine/core/state.h"
#include "tests/plot_checks.h"
#include "tests/ui/graph_reference.h"
#include "tests/ui/tool_test_support.h"
#include "ui/common/quit.h"
#include "ui/graph/graph_window.h"

namespace drovane::test {
namespace {

// Tests the graph window at scale 1 on a drawing area of known size, so that world points and
// pixels can be worked out by hand. Helpers read the four limit boxes as one line and look for a
// colour near a world point. The tests then send clicks, keys, drags and wheel turns, or call the
// window's own handlers, and compare its exact limits, the limit boxes and the picture. Saving,
// questions and messages go through the host, where a test puts the answers beforehand and reads
// what was asked afterwards.
class GraphWindowTest : public GraphWindowTestBase {
protected:
    void SetUp() override {
        ToolWindowTest::SetUp();
        // With the limits -10..10 this size gives 35 pixels to a unit across and 24 down, so the
        // world point (x, y) lies at column 350 + 35x and row 240 - 24y. The pixel numbers in the
        // tests below depend on it.
        ASSERT_NO_FATAL_FAILURE(ShowGraph(QSize(700, 480))); // a drawing area 700 pixels wide and 480 high
    }
    // The order is x from, x to, y from, y to, with one space between, the same as in Shown, so
    // that the two can be compared as text.
    QString Edits() const {
        return QStringList{w->xFromEdit_->text(), w->xToEdit_->text(), w->yFromEdit_->text(), w->yToEdit_->text()}.join(
            " ");
    }
    // The limit boxes show the display form, from its start.
    static QString Shown(double a, double b, double c, double d) {
        QStringList list;
        for (double x : {a, b, c, d}) list << QString::fromStdString(FormatNumber(true, x));
        return list.join(" ");
    }
    // Whether a pixel of this colour lies within one pixel of the world point.
    bool ColourNear(double x, double y, int r, int g, int b) const {
        // The view is built from the limits and picture of this moment, so the check also holds
        // after a zoom or a resize.
        const PlotView view{w->limits().x1, w->limits().x2,       w->limits().y1,
                            w->limits().y2, w->picture().width(), w->picture().height()};
        // The cast cuts off the fraction, so adding a half first rounds to the nearest pixel.
        const int px = static_cast<int>(PixelXf(view, x) + 0.5L), py = static_cast<int>(PixelYf(view, y) + 0.5L);
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                if (w->picture().valid(px + dx, py + dy) && SameColour(w->picture().pixel(px + dx, py + dy), r, g, b))
                    return true;
        // Reached when none of the nine pixels has the colour; pixels outside the picture are
        // skipped, so a point far off it gives false.
        return false;
    }
};

TEST_F(GraphWindowTest, MenusCarryTheirCaptions) {
    QStringList main, context;
    for (QAction* a : w->menuBar()->actions().first()->menu()->actions()) main << a->text();
    // A separator has no caption, so a dash marks its place in the order.
    for (QAction* a : w->areaMenu_->actions()) context << (a->isSeparator() ? "-" : a->text());
    EXPECT_EQ(w->menuBar()->actions().first()->text(), QString::fromUtf8("Thực đơn"));
    EXPECT_EQ(main.join("|"), QString::fromUtf8("Vẽ|Đặt lại cở|Ẩn/ Hiện Panel|Lưu thành hình|Đóng"));
    EXPECT_EQ(context.join("|"), QString::fromUtf8("Phóng to|Thu nhỏ|Đặt mặc định|Đặt lại hệ số phóng to thu nhỏ|Vẽ "
                                                   "lại|Nối tất cả các điểm|-|Đóng lại|-|Thoát chương trình"));
    EXPECT_EQ(w->samplesList_->count(), 15);
    EXPECT_EQ(w->samplesList_->currentText(), QString::fromUtf8("Hàm mẩu:"));
}

TEST_F(GraphWindowTest, DefaultDrawingHasThreeCurvesInTheirColours) {
    // Drawn as the window opened, without a click.
    ASSERT_TRUE(w->hasDrawn());
    ASSERT_EQ(w->picture().size(), QSize(700, 480));
    EXPECT_TRUE(host.messages.empty());
    // At x = 0 the curves pass through 0 and 1 only, so black at height 7 can come from the axis
    // alone.
    EXPECT_TRUE(ColourNear(0, 7, 0, 0, 0));               // the y-axis
    EXPECT_TRUE(ColourNear(1.5, std::sin(1.5), 0, 0, 0)); // sine: black
    EXPECT_TRUE(ColourNear(3, std::cos(3.0), 255, 0, 0)); // cosine: red
    EXPECT_TRUE(ColourNear(6, 6, 0, 0, 255));             // x: blue
    // At x = -5.5 the straight line is at -5.5 and sine and cosine stay within -1..1, so no curve
    // comes near 5.5.
    EXPECT_TRUE(ColourNear(-5.5, 5.5, 255, 255, 255));    // nothing there
}

// On a screen at scale 1 the picture is the plain drawing over the area's pixels (test_graph_sharp tries scale 2).
TEST_F(GraphWindowTest, AtScaleOneThePictureIsTheAreasOwnDrawing) {
    w->formulaEdit_->setText("Sin(x); x/2");
    w->drawButton_->click();
    EXPECT_EQ(w->picture().devicePixelRatio(), 1.0);
    EXPECT_EQ(w->picture(), ScaleOneDrawing(*w));
}

TEST_F(GraphWindowTest, WindowPictureCarriesTickLabels) {
    // -10..10 over 700 by 480: ticks every 2 on both axes; each label in the label colour just below the x
    // axis (row 240) under its tick, none between ticks.
    auto labelPixels = [&](int x0, int x1, int y0, int y1) {
        // Both ends of each range are included, and each comparison that holds adds one to the
        // count.
        int n = 0;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                n += SameColour(w->picture().pixel(x, y), kLabelColour.r, kLabelColour.g, kLabelColour.b);
        return n;
    };
    // For k = 2 the tick is at column 420: the label is sought in 413..427 and the gap checked is
    // 432..478, which ends before the next label's range starts at 483. Zero is left out, as the y
    // axis runs through that column.
    for (int k : {-8, -4, 2, 6}) {
        const int column = 350 + 35 * k;
        EXPECT_GT(labelPixels(column - 7, column + 7, 245, 254), 4) << k;
        EXPECT_EQ(labelPixels(column + 12, column + 58, 245, 254), 0) << k;
    }
    // The y labels left of the y axis (column 350), at rows 240 - 24 k.
    for (int k : {-6, 4}) EXPECT_GT(labelPixels(330, 346, 240 - 24 * k - 4, 240 - 24 * k + 4), 4) << k;
}

TEST_F(GraphWindowTest, FitsTheScreenAndCanBeMadeSmaller) {
    // A second window is used because the fixture has already given its own a size.
    ui::GraphWindow fresh;
    fresh.show();
    // Lets the pending show and layout events run, without which the sizes and the first drawing
    // would not be settled.
    QApplication::processEvents();
    const QRect room = fresh.screen()->availableGeometry();
    EXPECT_LE(fresh.frameGeometry().height(), room.height());
    EXPECT_LE(fresh.frameGeometry().width(), room.width());
    EXPECT_TRUE(fresh.hasDrawn());
    fresh.resize(500, 380);
    QApplication::processEvents();
    // The size is taken over exactly only if the window's minimum size is no larger.
    EXPECT_EQ(fresh.size(), QSize(500, 380));
    EXPECT_EQ(fresh.picture().size(), fresh.area_->size());
}

TEST_F(GraphWindowTest, ArrowButtonsAndKeysPanByAQuarter) {
    // A quarter of the visible 20 units is 5, so the right button turns -10..10 into -5..15 and
    // leaves y alone.
    struct Case {
        QToolButton* button;
        Qt::Key key;
        double x1, x2, y1, y2;
    } cases[] = {{w->panRightButton_, Qt::Key_Right, -5, 15, -10, 10},
                 {w->panLeftButton_, Qt::Key_Left, -15, 5, -10, 10},
                 {w->panUpButton_, Qt::Key_Up, -10, 10, -5, 15},
                 {w->panDownButton_, Qt::Key_Down, -10, 10, -15, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button->arrowType());
        // Panning moves on from the current limits, so without the reset the steps of the rows
        // would add up.
        w->ResetLimits();
        c.button->click();
        EXPECT_EQ(Edits(), Shown(c.x1, c.x2, c.y1, c.y2));
        EXPECT_EQ(w->limits(), (PlotLimits{c.x1, c.x2, c.y1, c.y2}));
        // The same step from the keyboard, with the drawing focused; in a limit box the key moves the cursor.
        w->ResetLimits();
        w->area_->setFocus();
        QTest::keyClick(w->area_, c.key);
        EXPECT_EQ(w->limits(), (PlotLimits{c.x1, c.x2, c.y1, c.y2}));
    }
    w->ResetLimits();
    w->xFromEdit_->setFocus();
    QTest::keyClick(w->xFromEdit_, Qt::Key_Left);
    EXPECT_EQ(w->limits(), (PlotLimits{-10, 10, -10, 10}));
}

TEST_F(GraphWindowTest, LeftDragPansWithThePointer) {
    // Through real mouse events on the drawing: 70 pixels right and 48 down move the world 2 left and 2 up.
    QTest::mousePress(w->area_, Qt::LeftButton, Qt::NoModifier, QPoint(300, 200));
    QTest::mouseMove(w->area_, QPoint(335, 224));
    // 35 pixels to the right are one unit, so x1 goes from -10 to -11, and 24 down move y1 from
    // -10 to -9. The limits follow during the drag, before the button is released.
    EXPECT_EQ(w->limits(), (PlotLimits{-11, 9, -9, 11}));
    QTest::mouseMove(w->area_, QPoint(370, 248));
    QTest::mouseRelease(w->area_, Qt::LeftButton, Qt::NoModifier, QPoint(370, 248));
    EXPECT_EQ(w->limits(), (PlotLimits{-12, 8, -8, 12}));
    EXPECT_EQ(Edits(), "-12 8 -8 12");
    EXPECT_FALSE(w->areaMenu_->isVisible()); // a left click opens no menu
    // Press and release on the same spot is a drag of no length and must leave the limits alone.
    QTest::mouseClick(w->area_, Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
    EXPECT_FALSE(w->areaMenu_->isVisible());
    EXPECT_EQ(w->limits(), (PlotLimits{-12, 8, -8, 12}));
}

TEST_F(GraphWindowTest, RightClickOpensTheMenuAndItsZooms) {
    QTest::mouseClick(w->area_, Qt::RightButton, Qt::NoModifier, QPoint(350, 240));
    // The test gets here only because the menu opens without waiting for a choice.
    EXPECT_TRUE(w->areaMenu_->isVisible());
    w->areaMenu_->hide();
    // The zoom uses the spot of the right click that opened the menu. Pixel (350, 240) is the
    // world point (0, 0), so with the starting factor 2 the limits halve evenly to -5..5.
    w->ZoomInAtClick();
    EXPECT_EQ(w->limits(), (PlotLimits{-5, 5, -5, 5}));
    EXPECT_EQ(Edits(), Shown(-5, 5, -5, 5));

    w->ResetLimits();
    // The first point is in the area's own pixels and is the centre of the zoom; the second is the
    // same spot on the whole screen.
    w->OpenMenu(QPoint(350, 240), w->area_->mapToGlobal(QPoint(350, 240)));
    w->areaMenu_->hide();
    w->ZoomOutAtClick();
    EXPECT_EQ(w->limits(), (PlotLimits{-20, 20, -20, 20}));
}

TEST_F(GraphWindowTest, QuittingFromTheMenuAsksFirst) {
    bool quit = false;
    ui::SetQuitHandler([&] { quit = true; });
    QAction* item = w->areaMenu_->actions().last();
    // The item is taken by position, so its caption is checked before it is triggered.
    ASSERT_EQ(item->text(), QString::fromUtf8("Thoát chương trình"));
    host.yesNoAnswers = {ui::Answer::No};
    item->trigger();
    EXPECT_EQ(host.questions, QStringList{QString::fromUtf8("Thoát khỏi chương trình Drovane?")});
    EXPECT_FALSE(quit);
    host.yesNoAnswers = {ui::Answer::Yes};
    item->trigger();
    EXPECT_TRUE(quit);
    // The handler refers to the local flag, so it must be gone before the test returns.
    ui::SetQuitHandler(nullptr);
}

TEST_F(GraphWindowTest, WheelZoomsAroundThePointerAndBackExactly) {
    // The world point under the pointer stays under it.
    w->Wheel(QPoint(175, 120), 1);
    // Pixel (175, 120) is the world point (-5, 5), a quarter in from the left and from the top.
    // The width halves to 10, and a quarter of that is 2.5, so x runs from -5 - 2.5 to -5 + 7.5,
    // and y2 is 5 + 2.5.
    EXPECT_EQ(w->limits(), (PlotLimits{-7.5, 2.5, -2.5, 7.5}));
    w->ResetLimits();

    // Six notches in and six out at one odd spot, through wheel events: back to the very limits.
    const QPoint spot(117, 80);
    auto notch = [&](int delta) {
        // Qt counts the wheel in eighths of a degree, and one notch of a common mouse is 120; a
        // negative value turns it the other way.
        QWheelEvent e(QPointF(spot), QPointF(w->area_->mapToGlobal(spot)), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(w->area_, &e);
    };
    for (int i = 0; i < 6; ++i) notch(120);
    const PlotLimits deep = w->limits();
    // Six halvings leave 20 / 64 = 0.3125 units.
    EXPECT_LT(deep.x2 - deep.x1, 0.4);
    // A limit the box cannot show exactly is kept exactly while the box is left alone.
    w->Draw();
    EXPECT_EQ(w->limits(), deep);
    for (int i = 0; i < 6; ++i) notch(-120);
    EXPECT_EQ(w->limits(), (PlotLimits{-10, 10, -10, 10}));
    EXPECT_EQ(Edits(), "-10 10 -10 10");

    // Each box shows the digits the visible size needs, from its start.
    w->Wheel(spot, 3);
    for (QLineEdit* box : {w->xFromEdit_, w->xToEdit_, w->yFromEdit_, w->yToEdit_}) {
        EXPECT_LE(box->text().size(), 8) << box->text().toStdString();
        EXPECT_EQ(box->cursorPosition(), 0) << "the start shows, not the tail";
    }
    const double shownX1 = w->xFromEdit_->text().toDouble();
    // The shortened text may be off by a thousandth of the visible width. Three steps in leave 20
    // / 8 = 2.5 units, so by 0.0025 here.
    EXPECT_NEAR(shownX1, w->limits().x1, (w->limits().x2 - w->limits().x1) / 1000);
}

TEST_F(GraphWindowTest, RightDragZoomsToTheRectangleWhicheverWayItGoes) {
    // The corners are turned into world points: (525, 120) is (5, 5) and (350, 480) is (0, -10),
    // which gives x 0..5 and y -10..5. The smaller value has to come first whichever corner the
    // drag began at.
    struct Case {
        QPoint from, to;
        PlotLimits expected;
    } cases[] = {
        {{175, 120}, {525, 360}, {-5, 5, -5, 5}},     // top-left to bottom-right
        {{525, 360}, {175, 120}, {-5, 5, -5, 5}},     // bottom-right to top-left
        {{525, 120}, {350, 480}, {0, 5, -10, 5}},     // top-right to bottom-left
        {{175, 240}, {525, 240}, {-10, 10, -10, 10}}, // purely horizontal: unchanged
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from.x() << "," << c.from.y() << " to " << c.to.x() << "," << c.to.y());
        w->ResetLimits();
        w->PressRight(c.from);
        w->DragRight((c.from + c.to) / 2);
        EXPECT_FALSE(w->area_->band.isNull()); // the rubber band shows while dragging
        // The zoom takes its corner from the release: the drag above went only halfway, yet the
        // expected limits reach c.to.
        w->ReleaseRight(c.to, w->area_->mapToGlobal(c.to));
        EXPECT_TRUE(w->area_->band.isNull());
        EXPECT_EQ(w->limits(), c.expected);
        EXPECT_EQ(Edits(), Shown(c.expected.x1, c.expected.x2, c.expected.y1, c.expected.y2));
        // The right button also opens the menu, but only for a click, not after a drag.
        EXPECT_FALSE(w->areaMenu_->isVisible());
    }
}

TEST_F(GraphWindowTest, SavesThePictureInTheChosenFormat) {
    host.saveName = dir.file("graph").c_str();
    w->divisionsEdit_->setText(""); // a drawing that fails leaves no picture
    w->drawButton_->click();
    // Drops the message of the failed drawing, so that the list below holds only the one from
    // saving.
    host.messages.clear();
    w->SavePicture();
    EXPECT_EQ(host.messages, std::vector<std::string>{"Bạn vẽ hình đi đã rồi lưu nhé"});
    w->divisionsEdit_->setText("500");
    EXPECT_FALSE(QFile::exists(host.saveName + ".JPG"));
    // The position in this list is the number that host.saveFilter stands for: 0 is JPEG, 1 is BMP
    // and 2 is PNG.
    EXPECT_EQ(host.saveFilters,
              QStringList({QString::fromUtf8("Hình JPEG (*.jpg)"), QString::fromUtf8("Hình Bít mép (*.bmp)"),
                           QString::fromUtf8("Hình PNG (*.png)")}));

    w->drawButton_->click();
    // The chosen format's extension is added in capitals whatever was typed, so "a.bmp" becomes
    // "a.bmp.BMP". JPEG loses detail, so only its size is compared and not its pixels.
    struct Case {
        int filter;
        const char* typed;
        const char* written;
        bool exact;
    } cases[] = {{0, "graph", "graph.JPG", false}, {1, "a.bmp", "a.bmp.BMP", true}, {2, "p", "p.PNG", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.written);
        host.saveFilter = c.filter;
        host.saveName = QString::fromStdString(dir.file(c.typed));
        w->SavePicture();
        QImage saved(QString::fromStdString(dir.file(c.written)));
        ASSERT_FALSE(saved.isNull());
        EXPECT_EQ(saved.size(), w->picture().size());
        if (c.exact) {
            // Images of different formats do not compare equal in Qt, so the loaded file is first
            // brought to RGB32.
            EXPECT_EQ(saved.convertToFormat(QImage::Format_RGB32), w->picture());
        }
    }
    // The one message is still that of the refused save; a save that works says nothing.
    EXPECT_EQ(host.messages.size(), 1u);

    host.saveName.clear(); // cancelled: nothing written, nothing said
    w->SavePicture();
    EXPECT_EQ(host.messages.size(), 1u);
}

TEST_F(GraphWindowTest, AsksBeforeOverwritingTheFileActuallyWritten) {
    w->drawButton_->click();
    // The name typed is "graph", which does not exist. The question has to be about the name with
    // its extension, or the old file would be lost without asking.
    const std::string target = dir.file("graph.PNG");
    WriteAll(target, "old");
    host.saveFilter = 2;
    host.saveName = QString::fromStdString(dir.file("graph"));
    // The first save is answered with no and must leave the file alone; the second is answered
    // with yes.
    host.overwrite = {false, true};
    w->SavePicture();
    EXPECT_EQ(host.overwriteAsked, QStringList{QString::fromStdString(target)});
    EXPECT_EQ(ReadAll(target), "old");
    w->SavePicture();
    // The old content was plain text, so a file that loads as an image must have been replaced.
    EXPECT_FALSE(QImage(QString::fromStdString(target)).isNull());
}

TEST_F(GraphWindowTest, ZoomFactorTakesOnlyWholeNumbersAboveOne) {
    // The factor carries over from row to row: "1" and "abc" both leave the 3 set before them, but
    // only "abc" brings a message.
    struct Case {
        const char* answer;
        int factor;
        bool error;
    } cases[] = {{"3", 3, false}, {"1", 3, false}, {"abc", 3, true}, {"5", 5, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        host.messages.clear();
        host.answers.push_back(c.answer);
        w->ChangeZoomFactor();
        EXPECT_EQ(w->zoomFactor(), c.factor);
        EXPECT_EQ(host.messages.size(), c.error ? 1u : 0u);
    }
    ASSERT_FALSE(host.asked.empty());
    EXPECT_EQ(host.asked[0].caption, "Thay đổi hệ số thu phóng khi theo dõi đồ thị");
    EXPECT_EQ(host.asked[0].prompt, "Nhập hệ số thu/ phóng mới");
    // The first question offers the factor in force at that time, 2, before any row has changed
    // it.
    EXPECT_EQ(host.asked[0].defaultText, "2");
}

TEST_F(GraphWindowTest, ResizeRedraws) {
    w->resize(w->width() + 150, w->height() + 70);
    QApplication::processEvents();
    EXPECT_EQ(w->picture().size(), w->area_->size());
    // The panel keeps its height, so the drawing gets all of the growth: 700 + 150 by 480 + 70.
    EXPECT_EQ(w->picture().size(), QSize(850, 550));

    // Hiding the panel gives the drawing its room.
    w->TogglePanel();
    // The layout gives the freed room to the drawing only once its events have run.
    QApplication::processEvents();
    EXPECT_FALSE(w->controlPanel_->isVisible());
    EXPECT_GT(w->picture().height(), 550);
    EXPECT_EQ(w->picture().size(), w->area_->size());
}

TEST_F(GraphWindowTest, ErrorsAreShownAndStopTheDrawing) {
    struct Case {
        // The second row sets x2 back to 10, so that only the divisions are at fault there.
        const char* x2;
        const char* divisions;
        bool pictureLeft;
    } cases[] = {{"-10", "500", true}, // x2 <= x1: the cleared picture stays
                 {"10", "", false}};   // no whole number of divisions: nothing drawn
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x2);
        host.messages.clear();
        w->xToEdit_->setText(c.x2);
        w->divisionsEdit_->setText(c.divisions);
        w->drawButton_->click();
        EXPECT_EQ(host.messages.size(), 1u);
        EXPECT_EQ(w->picture().isNull(), !c.pictureLeft);
    }
}

TEST_F(GraphWindowTest, ParametricTabDrawsPairs) {
    w->tabs_->setCurrentIndex(1);
    // Each pair gives x and then y: t = 0 is the point (0, 1). The white point (0.5, 0.5) is about
    // 0.71 from the centre, well inside the circle.
    w->parametricFormulaEdit_->setText("Sin(t); Cos(t)");
    w->drawButton_->click();
    EXPECT_TRUE(host.messages.empty());
    EXPECT_TRUE(ColourNear(1, 0, 0, 0, 0)); // a black unit circle
    EXPECT_TRUE(ColourNear(0, -1, 0, 0, 0));
    EXPECT_TRUE(ColourNear(0.5, 0.5, 255, 255, 255));

    host.messages.clear();
    w->tFromEdit_->setText("zero");
    w->drawButton_->click();
    EXPECT_EQ(host.messages.size(), 1u);
}

// The saved picture shows each curve wherever it is defined, up to the edges, and nothing across its breaks;
// the parametric tab's curves likewise.
TEST_F(GraphWindowTest, SavedPictureShowsCurvesUpToTheirBreaks) {
    host.saveFilter = 2; // PNG
    int n = 0;
    for (const CurveCase& c : BreakingCurves()) {
        // A new number for each curve keeps the file names apart, so no save meets an existing
        // file and asks about it.
        const std::string name = dir.file("curve" + std::to_string(++n));
        // The button draws the tab that is active, so the tab has to be chosen before the click.
        w->tabs_->setCurrentIndex(c.parametric ? 1 : 0);
        (c.parametric ? w->parametricFormulaEdit_ : w->formulaEdit_)->setText(QString::fromStdString(AsSecondCurve(c)));
        w->drawButton_->click();
        host.saveName = QString::fromStdString(name);
        w->SavePicture();
        const QImage saved = QImage(QString::fromStdString(name + ".PNG")).convertToFormat(QImage::Format_RGB32);
        ASSERT_FALSE(saved.isNull()) << c.formula;
        SavedPicture picture{saved.width(), saved.height(), {}};
        for (int y = 0; y < saved.height(); ++y)
            for (int x = 0; x < saved.width(); ++x) {
                const QRgb p = saved.pixel(x, y);
                // The pixels go in row by row from the top, each row from the left, so (x, y) is
                // at y * width + x.
                picture.pixels.push_back(
                    {static_cast<uint8_t>(qRed(p)), static_cast<uint8_t>(qGreen(p)), static_cast<uint8_t>(qBlue(p))});
            }
        // Red is the colour of the second curve, as with the cosine in the default drawing.
        ExpectCurve(picture, c, colour::Red);
    }
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(GraphWindowTest, SampleListCopiesAndDraws) {
    // Choosing a sample both copies and draws it; no button is clicked here.
    emit w->samplesList_->textActivated("Tan(x)");
    EXPECT_EQ(w->formulaEdit_->text(), "Tan(x)");
    EXPECT_TRUE(w->hasDrawn());
    EXPECT_TRUE(ColourNear(0.5, std::tan(0.5), 0, 0, 0));
}

TEST_F(GraphWindowTest, MarkPointCirclesWithTheNextCurvesColour) {
    w->formulaEdit_->setText("x^2; x");
    w->drawButton_->click();
    // After a black and a red curve the pen has turned blue.
    w->MarkPoint(2, 4);
    EXPECT_TRUE(ColourNear(2, 4, 255, 255, 255));
    // One pixel is 20 / 700 of a unit across, so five are about 0.143. The circle is sought that
    // far to the right of the marked point.
    const double fivePixels = 5 * 20.0 / 700;
    EXPECT_TRUE(ColourNear(2 + fivePixels, 4, 0, 0, 255));
}

TEST_F(GraphWindowTest, PointerCoordinatesInTheStatusBar) {
    w->drawButton_->click();
    w->MovePointer(QPoint(175, 360));
    // Column 175 is (175 - 350) / 35 = -5, and row 360 is (240 - 360) / 24 = -5, as rows count
    // downwards.
    EXPECT_EQ(w->xPanel_->text(), "-5");
    EXPECT_EQ(w->yPanel_->text(), "-5");
}

} // namespace
} // namespace drovane::test
