#include <gtest/gtest.h>

#include "graph_view.h"

namespace drovane {
namespace {

const GraphLimits kDefault{-10, 10, -10, 10};

TEST(GraphView, PixelToWorldMapsCornersAndCentre) {
    struct Case {
        int px, py;
        double x, y;
    } cases[] = {{0, 0, -10, 10}, {600, 480, 10, -10}, {300, 240, 0, 0}, {150, 360, -5, -5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.px << "," << c.py);
        EXPECT_DOUBLE_EQ(PixelToWorldX(kDefault, 600, c.px), c.x);
        EXPECT_DOUBLE_EQ(PixelToWorldY(kDefault, 480, c.py), c.y);
    }
}

TEST(GraphView, ZoomAroundTheCentreOfTheDefaultWindow) {
    // A click at the centre of a 600-pixel-wide drawing: factor 2 halves or doubles the visible width.
    const double mx = PixelToWorldX(kDefault, 600, 300), my = PixelToWorldY(kDefault, 560, 280);
    EXPECT_EQ(ZoomIn(kDefault, mx, my, 2), (GraphLimits{-5, 5, -5, 5}));
    EXPECT_EQ(ZoomOut(kDefault, mx, my, 2), (GraphLimits{-20, 20, -20, 20}));
}

TEST(GraphView, ZoomMovesTheClickPointToTheCentre) {
    const GraphLimits in = ZoomIn(kDefault, 4, -2, 4);
    EXPECT_EQ(in, (GraphLimits{1.5, 6.5, -4.5, 0.5}));
    EXPECT_EQ(ZoomOut(in, 4, -2, 4), (GraphLimits{-6, 14, -12, 8}));
}

TEST(GraphView, ZoomOutOrdersReversedLimits) {
    // Limits typed upside down stay upside down when zooming in, and come out ordered when zooming out.
    const GraphLimits reversed{10, -10, 10, -10};
    EXPECT_EQ(ZoomIn(reversed, 0, 0, 2), (GraphLimits{5, -5, 5, -5}));
    EXPECT_EQ(ZoomOut(reversed, 0, 0, 2), (GraphLimits{-20, 20, -20, 20}));
}

TEST(GraphView, OrderedLimitsSwapsEachAxisOnItsOwn) {
    EXPECT_EQ(OrderedLimits({3, 1, -1, 2}), (GraphLimits{1, 3, -1, 2}));
    EXPECT_EQ(OrderedLimits({1, 3, 2, -1}), (GraphLimits{1, 3, -1, 2}));
    EXPECT_EQ(OrderedLimits({1, 1, 2, 2}), (GraphLimits{1, 1, 2, 2}));
}

TEST(GraphView, PanMovesByATwentiethOfTheCurrentSize) {
    struct Case {
        PanDirection direction;
        GraphLimits expected;
    } cases[] = {{PanDirection::Right, {-9, 11, -10, 10}},
                 {PanDirection::Left, {-11, 9, -10, 10}},
                 {PanDirection::Up, {-10, 10, -9, 11}},
                 {PanDirection::Down, {-10, 10, -11, 9}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.direction));
        EXPECT_EQ(Pan(kDefault, kDefault, c.direction), c.expected);
    }
}

TEST(GraphView, PanBeforeTheFirstDrawingKeepsTheEdits) {
    // The current limits are all 0 until something is drawn: the step is 0.
    const GraphLimits edits{-3, 7, -1, 1};
    EXPECT_EQ(Pan(edits, GraphLimits{}, PanDirection::Right), edits);
    // The step comes from the current limits, not from the edited values.
    EXPECT_EQ(Pan(edits, kDefault, PanDirection::Right), (GraphLimits{-2, 8, -1, 1}));
}

} // namespace
} // namespace drovane
