// SPDX-License-Identifier: GPL-3.0-or-later
// Run on a screen at scale 2 (QT_SCALE_FACTOR=2).
#include <QLineEdit>
#include <QPushButton>

#include <set>
#include <utility>

#include "tests/ui/graph_reference.h"
#include "tests/ui/tool_test_support.h"

namespace drovane::test {
namespace {

std::set<std::pair<int, int>> LabelPixels(const QImage& image) {
    std::set<std::pair<int, int>> set;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (SameColour(image.pixel(x, y), kLabelColour.r, kLabelColour.g, kLabelColour.b)) set.insert({x, y});
    return set;
}

class GraphAtScaleTwoTest : public GraphWindowTestBase {
protected:
    void SetUp() override {
        ToolWindowTest::SetUp();
        // 500 by 320 in the window's units: ticks every 5 fall on whole pixels at both scales.
        ASSERT_NO_FATAL_FAILURE(ShowGraph(QSize(500, 320)));
        ASSERT_EQ(w->area_->devicePixelRatioF(), 2.0) << "a screen at scale 2";
    }
    void DrawFormulas(const char* formulas) {
        w->formulaEdit_->setText(formulas);
        w->drawButton_->click();
        ASSERT_EQ(w->picture().size(), QSize(1000, 640)) << "the screen's pixels";
        EXPECT_EQ(w->picture().devicePixelRatio(), 2.0);
    }
};

// Sharp: each label pixel of the drawing at scale 1 is a square of two by two at twice its place, not one
// pixel stretched over four by the screen. A formula off the visible range leaves the labels uncovered.
TEST_F(GraphAtScaleTwoTest, LabelsAreDrawnInTheScreensPixels) {
    DrawFormulas("20");
    std::set<std::pair<int, int>> doubled;
    for (const auto& [x, y] : LabelPixels(ScaleOneDrawing(*w)))
        for (int d = 0; d < 4; ++d) doubled.insert({2 * x + d % 2, 2 * y + d / 2});
    EXPECT_GT(doubled.size(), 200u);
    EXPECT_EQ(LabelPixels(w->picture()), doubled);
}

// A saved picture has the size the window shows and is the drawing at scale 1, circled points included.
TEST_F(GraphAtScaleTwoTest, SavedPictureIsTheWindowsSizeAtScaleOne) {
    DrawFormulas("Sin(x); x/2");
    w->MarkPoint(2, 1);
    host.saveFilter = 2;
    host.saveName = QString::fromStdString(dir.file("p"));
    w->SavePicture();
    const QImage saved(QString::fromStdString(dir.file("p.PNG")));
    ASSERT_EQ(saved.size(), QSize(500, 320));
    const QImage expected = ScaleOneDrawing(*w, true, 2, 1);
    EXPECT_EQ(saved.convertToFormat(QImage::Format_RGB32), expected);
    EXPECT_NE(saved.convertToFormat(QImage::Format_RGB32), ScaleOneDrawing(*w)) << "the circle is kept";
    EXPECT_TRUE(host.messages.empty());
}

} // namespace
} // namespace drovane::test
