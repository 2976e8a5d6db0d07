// SPDX-License-Identifier: GPL-3.0-or-later
#include <climits>
#include <cmath>
#include <set>
#include <sstream>

#include <png.h>

#include "cli/commands.h"
#include "engine/core/stop.h"
#include "engine/plot/plot.h"
#include "engine/plot/raster.h"
#include "tests/plot_checks.h"
#include "tests/test_support.h"

namespace drovane::test {
namespace {

class PlotTest : public EngineTest {
protected:
    // Draws on a fresh raster; mode 2 draws only background, grid and axes.
    RasterSurface Draw(PlotRequest r, int w = 700, int h = 560, Pen* last = nullptr) {
        RasterSurface s(w, h);
        PlotGraph(s, r, last);
        return s;
    }
    static int Count(const RasterSurface& s, Rgb c, int x0, int x1, int y0, int y1) {
        int n = 0;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) n += s.Pixel(x, y) == c;
        return n;
    }
};

// Columns with a black pixel in two neighbouring rows (dotted lines leave every other pixel out),
// without the picture's border.
std::set<int> BlackColumns(const RasterSurface& s, int row) {
    std::set<int> cols;
    for (int x = 1; x < s.Width() - 1; ++x)
        if (s.Pixel(x, row) == colour::Black || s.Pixel(x, row + 1) == colour::Black) cols.insert(x);
    return cols;
}

struct GridCase {
    double x1, x2;
    int spacing; // pixels between vertical grid lines on a 700-pixel width, the first at column 0
};

class GridTest : public PlotTest, public ::testing::WithParamInterface<GridCase> {};

TEST_P(GridTest, VerticalLinesOnTheTicks) {
    const GridCase c = GetParam();
    PlotRequest r;
    r.mode = 2;
    r.x1 = c.x1;
    r.x2 = c.x2;
    const RasterSurface s = Draw(r);
    std::set<int> expected;
    for (int x = c.spacing; x < 699; x += c.spacing) expected.insert(x);
    const int axis = static_cast<int>(std::lround(700 * (0 - c.x1) / (c.x2 - c.x1)));
    for (int x : {axis, axis + 1})
        if (x > 0 && x < 699) expected.insert(x);
    EXPECT_EQ(BlackColumns(s, 14), expected) << c.x1 << ".." << c.x2;
}

// Steps of 2, 20, 0.2, 0.02, 5 and 0.5 are 70 pixels apart; 1 and 0.2 over 7 and 1.4, 100.
INSTANTIATE_TEST_SUITE_P(Widths, GridTest,
                         ::testing::Values(GridCase{-10, 10, 70}, GridCase{0, 200, 70}, GridCase{0, 2, 70},
                                           GridCase{0, 0.2, 70}, GridCase{0, 50, 70}, GridCase{0, 5, 70},
                                           GridCase{0, 7, 100}, GridCase{0, 1.4, 100}));

TEST(PlotTicks, StepIsTheLeastOneTwoFiveThatLeavesRoom) {
    struct Case {
        double low, high;
        int pixels, spacing;
        double step;
    } cases[] = {
        {-10, 10, 700, 64, 2},
        {-10, 10, 560, 40, 2},
        {-10, 10, 300, 40, 5},
        {0, 1, 700, 64, 0.1},
        {0, 100, 700, 64, 10},
        {0, 3, 700, 64, 0.5},
        {0, 7, 700, 64, 1},
        {0, 0.2, 700, 64, 0.02},
        {0, 1e-12, 700, 64, 1e-13},
        {-1e20, 1e20, 700, 64, 2e19},
        {5, 5.000001, 700, 64, 1e-7},
        {0, 64, 64, 64, 100},  // exactly one step's worth of room needs the next step up: 64 fits
        {-10, 10, 40, 64, 50}, // a picture too small for two labels: one step across it
    };
    for (const Case& c : cases) {
        const double step = static_cast<double>(TickStep(c.low, c.high, c.pixels, c.spacing));
        EXPECT_NEAR(step, c.step, c.step * 1e-12) << c.low << ".." << c.high << " over " << c.pixels;
    }
    EXPECT_THROW(TickStep(1, 1, 700, 64), EngineError);
    EXPECT_THROW(TickStep(2, 1, 700, 64), EngineError);
}

TEST(PlotTicks, LabelsCarryTheDigitsTheStepNeeds) {
    struct Case {
        Extended value, step;
        const char* text;
    } cases[] = {
        {2, 2, "2"},
        {-0.5L, 0.1L, "-0.5"},
        {3 * 0.1L, 0.1L, "0.3"},
        {0.25L, 0.05L, "0.25"},
        {-1e-17L, 0.1L, "0"},
        {1000000, 200000, "1000000"},
        {3e-13L, 1e-13L, "3E-13"},
        {1.5e-6L, 5e-7L, "1.5E-6"},
        {1.5e-7L, 5e-8L, "1.5E-7"},
        {-2e19L, 1e19L, "-2E19"},
        {5.0000002L, 1e-7L, "5.0000002"},
    };
    for (const Case& c : cases) EXPECT_EQ(TickLabel(c.value, c.step), c.text) << c.text;
}

// Where the label of a tick at about (cx, top) reads text: its pixels of the label colour there are those
// the font draws for it, within a few columns.
bool LabelAt(const RasterSurface& s, int cx, int top, const std::string& text) {
    RasterSurface ref(TextWidth(text), kGlyphHeight);
    DrawText(ref, 0, 0, text, kLabelColour);
    for (int left = cx - ref.Width() / 2 - 3; left <= cx - ref.Width() / 2 + 3; ++left) {
        bool same = true;
        for (int y = -1; y <= kGlyphHeight && same; ++y)
            for (int x = -1; x <= ref.Width() && same; ++x)
                same = (s.Pixel(left + x, top + y) == kLabelColour) == (ref.Pixel(x, y) == kLabelColour);
        if (same) return true;
    }
    return false;
}

int LabelPixels(const RasterSurface& s, int x0, int x1, int y0, int y1) {
    int n = 0;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) n += s.Pixel(x, y) == kLabelColour;
    return n;
}

// Read back from the PNG the terminal command saves, as the window saves it.
TEST_F(PlotTest, SavedPictureCarriesTickLabels) {
    TempDir dir;
    std::istringstream in;
    std::ostringstream o, e;
    cli::Io io{in, o, e};
    ASSERT_EQ(cli::CmdPlot({"x", "--output", "t.png", "--x1=-1", "--x2=2.5"}, io), cli::kOk) << e.str();
    png_image img{};
    img.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&img, "t.png"));
    img.format = PNG_FORMAT_RGB;
    std::vector<unsigned char> bytes(PNG_IMAGE_SIZE(img));
    ASSERT_TRUE(png_image_finish_read(&img, nullptr, bytes.data(), 0, nullptr));
    RasterSurface s(static_cast<int>(img.width), static_cast<int>(img.height));
    for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x < s.Width(); ++x) {
            const unsigned char* p = &bytes[(static_cast<std::size_t>(y) * s.Width() + x) * 3];
            s.Fill(x, y, x + 1, y + 1, {p[0], p[1], p[2]});
        }
    ASSERT_EQ(s.Width(), 700);
    // x from -1 to 2.5 over 700 pixels: ticks every 0.5 (100 pixels), the y axis at column 200; y from -10 to
    // 10 over 560: every 2 (56 pixels), the x axis at row 280.
    for (const auto& [value, text] :
         std::vector<std::pair<double, std::string>>{{-0.5, "-0.5"}, {0.5, "0.5"}, {1, "1"}, {1.5, "1.5"}, {2, "2"}}) {
        const int column = static_cast<int>(std::lround((value + 1) * 200));
        EXPECT_TRUE(LabelAt(s, column, 286, text)) << text;
        EXPECT_EQ(LabelPixels(s, column + 25, column + 75, 282, 296), 0) << "between " << text; // nothing between
    }
    for (int k : {-8, -6, -4, -2, 2, 4, 6, 8}) {
        const std::string text = std::to_string(k);
        const int row = 280 - 28 * k;
        const int right = 200 - 3 - 3; // the label ends left of the tick
        EXPECT_TRUE(LabelAt(s, right - TextWidth(text) / 2, row - kGlyphHeight / 2, text)) << text;
    }
    EXPECT_EQ(LabelPixels(s, 0, 699, 0, 2), 0); // nothing cut at the edges: -1 at the left one has no label
    EXPECT_EQ(LabelPixels(s, 0, 2, 0, 559), 0);
}

// The label pixels of a picture as a set of (x, y).
std::set<std::pair<int, int>> LabelSet(const RasterSurface& s) {
    std::set<std::pair<int, int>> set;
    for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x < s.Width(); ++x)
            if (s.Pixel(x, y) == kLabelColour) set.insert({x, y});
    return set;
}

// For a screen at scale 2 the picture has twice the pixels each way: the same ticks, and every label pixel a
// square of two by two at twice its place. Views whose ticks and axes fall on whole pixels, so that doubling
// is exact: 400 by 300 pixels.
TEST_F(PlotTest, AtScaleTwoLabelsAreTheScaleOneLabelsDoubled) {
    struct Row {
        const char* what;
        double x1, x2, y1, y2;
    };
    const Row rows[] = {
        {"axes through the middle", -10, 10, -10, 10},
        {"the y axis on the left edge, labels right of it", 0, 8, -10, 10},
        {"the x axis on the top edge", -10, 10, -10, 0},
        {"decimals", -0.1, 0.1, -10, 10},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        PlotRequest r;
        r.mode = 2;
        r.x1 = row.x1, r.x2 = row.x2, r.y1 = row.y1, r.y2 = row.y2;
        const auto one = LabelSet(Draw(r, 400, 300));
        r.scale = 2;
        const auto two = LabelSet(Draw(r, 800, 600));
        std::set<std::pair<int, int>> doubled;
        for (const auto& [x, y] : one)
            for (int d = 0; d < 4; ++d) doubled.insert({2 * x + d % 2, 2 * y + d / 2});
        EXPECT_GT(one.size(), 60u) << "labels on both axes";
        EXPECT_EQ(two, doubled);
    }
}

// Pens are as many pixels wide as the scale: the curve y = 1 and the x axis, down the column of x = -8.5.
TEST_F(PlotTest, AtScaleTwoPensAreTwiceAsWide) {
    const auto blackRun = [](const RasterSurface& s, int x, int y) {
        int top = y, bottom = y;
        while (s.Pixel(x, top - 1) == colour::Black) --top;
        while (s.Pixel(x, bottom + 1) == colour::Black) ++bottom;
        return s.Pixel(x, y) == colour::Black ? bottom - top + 1 : 0;
    };
    PlotRequest r;
    r.formulas = "1";
    const RasterSurface one = Draw(r, 400, 300);
    r.scale = 2;
    const RasterSurface two = Draw(r, 800, 600);
    // y = 1 at row 135 (300 × 9 / 20), the axis from row 150; column 30 for x = -8.5.
    EXPECT_EQ(blackRun(one, 30, 135), 1);
    EXPECT_EQ(blackRun(two, 60, 270), 2);
    EXPECT_EQ(blackRun(one, 30, 150), 2);
    EXPECT_EQ(blackRun(two, 60, 300), 4);
}

TEST_F(PlotTest, DefaultWindowAxesThroughCentre) {
    PlotRequest r;
    r.mode = 2;
    const RasterSurface s = Draw(r);
    // Solid, two pixels wide: every pixel of the axis rows and columns is black.
    EXPECT_EQ(Count(s, colour::Black, 1, 698, 280, 281), 2 * 698);
    EXPECT_EQ(Count(s, colour::Black, 350, 351, 1, 558), 2 * 558);
    // Horizontal grid rows every 56 pixels, dotted: half their pixels.
    EXPECT_NEAR(Count(s, colour::Black, 1, 698, 56, 56), 349, 30);
    EXPECT_EQ(Count(s, colour::Black, 100, 104, 28, 28), 0);
    EXPECT_EQ(Count(s, colour::Black, 100, 104, 40, 44), 0);
}

TEST_F(PlotTest, CurvesTakeColoursInTurn) {
    PlotRequest r;
    r.formulas = "Sin(x); Cos(x); x";
    const RasterSurface s = Draw(r);
    // At x = 5 (column 525), a sample point of each curve.
    EXPECT_EQ(s.Pixel(525, 307), colour::Black); // Sin 5 = -0.959
    EXPECT_EQ(s.Pixel(525, 272), colour::Red);   // Cos 5 = 0.284
    EXPECT_EQ(s.Pixel(525, 140), colour::Blue);

    // Constant curves y = 1 ... 8: the whole cycle and its wrap-around.
    r.formulas = "1;2;3;4;5;6;7;8";
    const RasterSurface c = Draw(r);
    const Rgb expected[] = {colour::Black,    colour::Red,   colour::Blue, colour::Black,
                            colour::GrayText, colour::Green, colour::Gray, colour::Red};
    for (int k = 1; k <= 8; ++k) EXPECT_EQ(c.Pixel(200, 28 * (10 - k)), expected[k - 1]) << "curve " << k;
}

// Through the terminal command, as a user saves it: each curve drawn wherever it is defined, up to the
// edges, and nothing across its poles, jumps and the edge of its domain.
TEST_F(PlotTest, SavedPictureShowsCurvesUpToTheirBreaks) {
    TempDir dir;
    std::istringstream in;
    std::ostringstream o, e;
    cli::Io io{in, o, e};
    for (const CurveCase& c : BreakingCurves()) {
        std::vector<std::string> args = {AsSecondCurve(c), "--output", "c.png"};
        if (c.parametric) args.insert(args.begin() + 1, "--parametric");
        ASSERT_EQ(cli::CmdPlot(args, io), cli::kOk) << e.str();
        png_image img{};
        img.version = PNG_IMAGE_VERSION;
        ASSERT_TRUE(png_image_begin_read_from_file(&img, "c.png"));
        img.format = PNG_FORMAT_RGB;
        SavedPicture picture{static_cast<int>(img.width), static_cast<int>(img.height), {}};
        std::vector<unsigned char> bytes(PNG_IMAGE_SIZE(img));
        ASSERT_TRUE(png_image_finish_read(&img, nullptr, bytes.data(), 0, nullptr));
        for (std::size_t i = 0; i + 2 < bytes.size(); i += 3)
            picture.pixels.push_back({bytes[i], bytes[i + 1], bytes[i + 2]});
        ExpectCurve(picture, c, colour::Red);
    }
}

// Steepness alone never lifts the pen: lines y = k (x - 0.01) crossing zero between two samples, up to
// slopes where halving reaches the evaluator's 15 digits, have a pixel beside them in every row.
TEST_F(PlotTest, SteepLinesDrawnWholeAtAnySlope) {
    const struct {
        const char* formula;
        double slope, zero;
    } lines[] = {{"0; 25*(x-0.01)", 25, 0.01},
                 {"0; 10^6*(x-0.01)", 1e6, 0.01},
                 {"0; 10^12*(x-0.01)", 1e12, 0.01},
                 {"0; 10^18*x", 1e18, 0}};
    for (const auto& line : lines) {
        PlotRequest r;
        r.formulas = line.formula;
        const RasterSurface s = Draw(r);
        int missing = 0;
        for (int row = 0; row < 560; ++row) {
            const double y = 10 - 20 * (row + 0.5) / 560, x = y / line.slope + line.zero;
            const int column = static_cast<int>(std::lround(700 * (x + 10) / 20));
            missing += Count(s, colour::Red, column - 2, column + 2, row, row) == 0;
        }
        EXPECT_EQ(missing, 0) << line.formula;
    }
}

// "Nối tất cả các điểm" joins every sample, across the poles too.
TEST_F(PlotTest, JoinAllJoinsAcrossPoles) {
    PlotRequest r;
    r.formulas = "0; Tan(x)"; // the pole at pi/2 lies at column 405
    EXPECT_EQ(Count(Draw(r), colour::Red, 403, 407, 100, 460), 0);
    r.joinAll = true;
    EXPECT_GT(Count(Draw(r), colour::Red, 403, 407, 100, 460), 300);
}

// A curve that waves faster than the samples uses up the refinement budget of each step; a stop request
// still ends it.
TEST_F(PlotTest, StopRequestEndsALongDrawing) {
    SetProgressCallback([] { RequestStop(); });
    PlotRequest r;
    r.formulas = "Sin(100000*x)";
    r.divisions = 20000;
    RasterSurface s(700, 560);
    EXPECT_ENGINE_ERROR(PlotGraph(s, r), "EAbort", "Đã dừng tính toán");
}

TEST_F(PlotTest, FarOffPointsKeepVisiblePart) {
    PlotRequest r;
    r.formulas = "0; 1..300*(x-1)"; // 1E+300
    r.joinAll = true;
    const RasterSurface s = Draw(r);
    // From (0.96, -4e298) through (1, 0) to (1.04, 4e298): a vertical line near column 385.
    EXPECT_GT(Count(s, colour::Red, 383, 387, 0, 559), 540);

    PlotRequest tiny; // a window 1e-12 wide: about 13 grid lines, the curve y = x its diagonal
    tiny.formulas = "0; x";
    tiny.x1 = tiny.y1 = 1;
    tiny.x2 = tiny.y2 = 1 + 1e-12;
    EXPECT_GT(Count(Draw(tiny), colour::Red, 0, 699, 0, 559), 300);
}

TEST_F(PlotTest, ParametricCircleStaysOnRadius) {
    PlotRequest r;
    r.mode = 1;
    r.formulas = "0; 0; Sin(t); Cos(t)"; // the first pair is a point; the circle comes second, in red
    const RasterSurface s = Draw(r, 600, 600);
    int n = 0;
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 600; ++x)
            if (s.Pixel(x, y) == colour::Red) {
                ++n;
                EXPECT_NEAR(std::hypot(x - 300.0, y - 300.0), 30.0, 1.0) << x << "," << y;
            }
    EXPECT_GT(n, 150);
}

TEST_F(PlotTest, ParametricNamesReplacedWhole) {
    PlotRequest r;
    r.mode = 1;
    r.formulas = "0; 0; Sqrt(t); t; 5"; // the odd last formula is ignored
    Pen last;
    const RasterSurface s = Draw(r, 700, 560, &last);
    // x = Sqrt(t), y = t for t in 0..20: at y = 4 (row 168), x = 2 (column 420).
    EXPECT_EQ(s.Pixel(420, 168), colour::Red);
    EXPECT_EQ(last.colour, colour::Blue); // two curves drawn

    const struct {
        const char *in, *out;
    } rows[] = {
        {"Sqrt(t); t", "Sqrt(x); x"}, {"2t+t2+at", "2x+t2+at"}, {"Tan(t)*t(1)", "Tan(x)*t(1)"}, {"&t+t", "&t+x"}};
    for (const auto& row : rows) EXPECT_EQ(ReplaceVariableName(row.in, "t", "x"), row.out) << row.in;
}

TEST_F(PlotTest, EmptyWindowRaisesAfterClearing) {
    const struct {
        double x1, x2, y1, y2;
        const char* kind;
    } rows[] = {{0, 0, -1, 1, "EZeroDivide"},
                {1, 0, -1, 1, "EInvalidOp"},
                {-1, 1, 2, 2, "EZeroDivide"},
                {-1, 1, 3, 2, "EInvalidOp"}};
    for (const auto& row : rows) {
        RasterSurface s(50, 40);
        s.FillRect(0, 0, 50, 40, colour::Red);
        PlotRequest r;
        r.formulas = "x";
        r.x1 = row.x1, r.x2 = row.x2, r.y1 = row.y1, r.y2 = row.y2;
        try {
            PlotGraph(s, r);
            ADD_FAILURE() << "no error for " << row.x1 << " " << row.x2 << " " << row.y1 << " " << row.y2;
        } catch (const EngineError& e) {
            EXPECT_EQ(e.kindName(), row.kind);
        }
        EXPECT_EQ(s.Pixel(25, 20), colour::White); // cleared, nothing else drawn
        EXPECT_EQ(Count(s, colour::Red, 0, 49, 0, 39), 0);
    }
}

TEST_F(PlotTest, CompileErrorStopsAtThatFormula) {
    PlotRequest r;
    r.formulas = "2.5; x); 5";
    RasterSurface s(700, 560);
    EXPECT_THROW(PlotGraph(s, r), EngineError);
    EXPECT_EQ(s.Pixel(100, 210), colour::Black); // y = 2.5 was drawn
    EXPECT_EQ(Count(s, colour::Red, 0, 699, 0, 559), 0);
    EXPECT_EQ(Count(s, colour::Blue, 0, 699, 0, 559), 0);
}

TEST_F(PlotTest, ZeroDivisionsDrawsOnlyGridAndAxes) {
    PlotRequest r;
    r.formulas = "0; 3";
    r.divisions = 0;
    EXPECT_EQ(Count(Draw(r), colour::Red, 0, 699, 0, 559), 0);
}

TEST_F(PlotTest, MarkPointUsesPenLeftByDrawing) {
    PlotRequest r;
    r.formulas = "Sin(x)";
    Pen last;
    RasterSurface s = Draw(r, 700, 560, &last);
    EXPECT_EQ(last.colour, colour::Red); // the colour the next curve would have
    MarkPoint(s, {r.x1, r.x2, r.y1, r.y2, 700, 560}, 2, -2, last);
    // (2, -2) is pixel (420, 336): a red ring of radius 5, white inside.
    EXPECT_EQ(s.Pixel(425, 336), colour::Red);
    EXPECT_EQ(s.Pixel(420, 331), colour::Red);
    EXPECT_EQ(s.Pixel(420, 336), colour::White);
    EXPECT_EQ(s.Pixel(422, 338), colour::White);
}

TEST(Raster, LinesFarOutsideDrawVisiblePart) {
    const struct {
        int x0, y0, x1, y1;
        int row; // the row fully drawn, or -1 for a diagonal through the picture
    } rows[] = {{INT_MIN, 10, INT_MAX, 10, 10}, {-2000000000, 5, 5, 5, 5}, {INT_MIN, INT_MIN, INT_MAX, INT_MAX, -1}};
    for (const auto& row : rows) {
        RasterSurface s(40, 30);
        s.MoveTo(row.x0, row.y0);
        s.LineTo(row.x1, row.y1);
        int n = 0;
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x) n += s.Pixel(x, y) == colour::Black;
        if (row.row >= 0) {
            for (int x = 0; x < (row.x1 < 40 ? row.x1 : 40); ++x) EXPECT_EQ(s.Pixel(x, row.row), colour::Black) << x;
        } else {
            EXPECT_EQ(s.Pixel(7, 7), colour::Black);
            EXPECT_EQ(n, 30);
        }
    }
}

TEST(Raster, PensDottedAndWide) {
    RasterSurface s(20, 10);
    s.SetPen({colour::Blue, PenStyle::Dotted, 1});
    s.MoveTo(0, 2);
    s.LineTo(20, 2);
    for (int x = 0; x < 20; ++x) EXPECT_EQ(s.Pixel(x, 2) == colour::Blue, x % 2 == 0) << x;
    s.SetPen({colour::Red, PenStyle::Solid, 2});
    s.MoveTo(0, 5);
    s.LineTo(10, 5);
    for (int x = 0; x < 10; ++x) {
        EXPECT_EQ(s.Pixel(x, 5), colour::Red);
        EXPECT_EQ(s.Pixel(x, 6), colour::Red);
        EXPECT_EQ(s.Pixel(x, 7), colour::White);
    }
    EXPECT_EQ(s.Pixel(11, 5), colour::White); // the end point is not drawn, nor past it
}

TEST(Raster, FilledRectangleWithBorder) {
    RasterSurface s(10, 10);
    s.SetPen({colour::Blue, PenStyle::Solid, 1});
    s.FillRect(2, 2, 7, 6, colour::Red);
    EXPECT_EQ(s.Pixel(2, 2), colour::Blue);
    EXPECT_EQ(s.Pixel(6, 5), colour::Blue);
    EXPECT_EQ(s.Pixel(4, 3), colour::Red);
    EXPECT_EQ(s.Pixel(7, 4), colour::White);
    EXPECT_EQ(s.Pixel(4, 6), colour::White);
}

TEST(Raster, CirclesFilledAndOutlined) {
    // Centre, radius, and the pixels just inside, on and outside the ring along the row of the centre.
    const struct {
        int cx, cy, r;
        int inside, on, outside;
    } rows[] = {{20, 10, 5, 20, 25, 27}, {-1000000, 10, 1000010, 5, 10, 15}, {INT_MIN, 10, 5, -1, 0, 3}};
    for (const auto& row : rows) {
        RasterSurface s(40, 20);
        s.SetPen({colour::Blue, PenStyle::Solid, 1});
        s.Circle(row.cx, row.cy, row.r, colour::Red);
        if (row.inside >= 0) {
            EXPECT_EQ(s.Pixel(row.inside, 10), colour::Red) << row.r;
            EXPECT_EQ(s.Pixel(row.on, 10), colour::Blue) << row.r;
        }
        EXPECT_EQ(s.Pixel(row.outside, 10), colour::White) << row.r;
    }
}

TEST(PlotArithmetic, PixelsAndWorld) {
    const PlotView v{-10, 10, -10, 10, 600, 400};
    EXPECT_EQ(PixelXf(v, -10), 0);
    EXPECT_EQ(PixelXf(v, 10), 600);
    EXPECT_EQ(PixelYf(v, 10), 0);
    EXPECT_EQ(PixelYf(v, -10), 400);
    EXPECT_NEAR(static_cast<double>(WorldX(v, 450)), 5, 1e-12);
    EXPECT_NEAR(static_cast<double>(WorldY(v, 100)), 5, 1e-12);
}

TEST(PlotArithmetic, ZoomAndPanAsTheWindowDoes) {
    const PlotLimits d{-10, 10, -10, 10};
    EXPECT_EQ(PanLimits(d, d, PanDirection::Right), (PlotLimits{-5, 15, -10, 10}));
    EXPECT_EQ(PanLimits(d, d, PanDirection::Left), (PlotLimits{-15, 5, -10, 10}));
    EXPECT_EQ(PanLimits(d, d, PanDirection::Up), (PlotLimits{-10, 10, -5, 15}));
    EXPECT_EQ(PanLimits(d, d, PanDirection::Down), (PlotLimits{-10, 10, -15, 5}));
    // Before the first drawing the limits are all 0: the edits stay where they are.
    EXPECT_EQ(PanLimits({0, 0, 0, 0}, d, PanDirection::Right), d);

    const PlotView v{-10, 10, -10, 10, 600, 400};
    const Extended mx = WorldX(v, 300), my = WorldY(v, 200);
    EXPECT_EQ(ZoomIn(d, mx, my, 2), (PlotLimits{-5, 5, -5, 5}));
    EXPECT_EQ(ZoomOut(d, mx, my, 2), (PlotLimits{-20, 20, -20, 20}));
    // Around (2, 1) the point keeps its place: a quarter of each distance to the edges is left.
    EXPECT_EQ(ZoomIn(d, 2, 1, 4), (PlotLimits{-1, 4, -1.75, 3.25}));
    EXPECT_EQ(OrderLimits({3, -1, 5, 2}), (PlotLimits{-1, 3, 2, 5}));
    // A drag of 60 pixels right and 40 down over 600x400 moves the world by 2 and 2.
    EXPECT_EQ(DragLimits(v, 60, 40), (PlotLimits{-12, 8, -8, 12}));
}

TEST(PlotArithmetic, WheelZoomReturnsExactly) {
    // Six notches in at an odd spot and six out return to the very limits, at several factors.
    for (int factor : {2, 3, 7}) {
        WheelZoom wheel;
        PlotLimits l{-10, 10, -10, 10};
        std::vector<PlotLimits> seen{l};
        for (int i = 0; i < 6; ++i) {
            l = wheel.Step({l.x1, l.x2, l.y1, l.y2, 700, 480}, 117, 80, factor, true);
            seen.push_back(l);
        }
        for (int i = 6; i > 0; --i) {
            l = wheel.Step({l.x1, l.x2, l.y1, l.y2, 700, 480}, 117, 80, factor, false);
            EXPECT_EQ(l, seen[i - 1]) << "factor " << factor << " step " << i;
        }
    }
    // Limits changed in between (a pan) are not undone: out zooms out from where they are now.
    WheelZoom wheel;
    PlotLimits in = wheel.Step({-10, 10, -10, 10, 700, 480}, 350, 240, 2, true);
    EXPECT_EQ(in, (PlotLimits{-5, 5, -5, 5}));
    PlotLimits out = wheel.Step({-4, 6, -5, 5, 700, 480}, 350, 240, 2, false);
    EXPECT_EQ(out, (PlotLimits{-9, 11, -10, 10}));
    // Another spot: no undo either.
    wheel.Forget();
    in = wheel.Step({-10, 10, -10, 10, 700, 480}, 350, 240, 2, true);
    out = wheel.Step({in.x1, in.x2, in.y1, in.y2, 700, 480}, 175, 240, 2, false);
    EXPECT_EQ(out, (PlotLimits{-7.5, 12.5, -10, 10}));
}

TEST(PlotArithmetic, LimitsShownWithTheDigitsTheirRangeNeeds) {
    struct Case {
        double value, low, high;
        const char* text;
    } cases[] = {
        {-10, -10, 10, "-10"},
        {-6.6015625, -6.6015625, -6.2890625, "-6.6016"}, // six notches in at a spot: 0.3125 wide
        {0.1 + 0.2, 0, 1, "0.3"},
        {-1e-20, -1e-20, 1, "0"},
        {1234.56789, 1000, 1300, "1234.6"},
        {2e20, 0, 4e20, "2E20"},
        {1.25e-20, 1e-20, 1.5e-20, "1.25E-20"},
    };
    for (const Case& c : cases) EXPECT_EQ(LimitText(c.value, LimitDecimals(c.low, c.high)), c.text) << c.text;
}

// The terminal command writes the window's default picture.
TEST_F(PlotTest, CommandWritesPicture) {
    TempDir dir;
    std::istringstream in;
    std::ostringstream o, e;
    cli::Io io{in, o, e};
    EXPECT_EQ(cli::CmdPlot({"Sin(x); Cos(x); x", "--output", "g.png"}, io), cli::kOk) << e.str();
    png_image img{};
    img.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&img, "g.png"));
    EXPECT_EQ(img.width, 700u);
    EXPECT_EQ(img.height, 560u);
    png_image_free(&img);

    EXPECT_EQ(cli::CmdPlot({"Sin(t); Cos(t)", "--parametric", "--size=300x200", "--output", "p.bmp"}, io), cli::kOk);
    const std::string bmp = ReadAll("p.bmp");
    ASSERT_GE(bmp.size(), 54u);
    EXPECT_EQ(static_cast<unsigned char>(bmp[18]) | static_cast<unsigned char>(bmp[19]) << 8, 300);

    // Every limit, the parameter's range and the count are expressions; a text that is none is named.
    Memory().Reset();
    EXPECT_EQ(cli::CmdPlot({"Sin(x)", "--x1", "-pi", "--x2", "2pi", "--y1=-1/2", "--y2", "Sqrt(2)", "--n", "10*10",
                            "--output", "x.png"},
                           io),
              cli::kOk)
        << e.str();
    EXPECT_EQ(cli::CmdPlot({"Sin(t); Cos(t)", "--parametric", "--t1", "0", "--t2", "2*pi", "--output", "t.png"}, io),
              cli::kOk)
        << e.str();
    std::ostringstream e3;
    cli::Io io3{in, o, e3};
    EXPECT_EQ(cli::CmdPlot({"x", "--x2", "3/", "--output", "y.png"}, io3), cli::kFailed);
    EXPECT_EQ(e3.str(), "EInOutError : x2: '3/' không phải là số thực hợp lệ\n");

    // An empty window: the error on standard error, the cleared picture still written.
    std::ostringstream e2;
    cli::Io io2{in, o, e2};
    EXPECT_EQ(cli::CmdPlot({"x", "--x1", "1", "--x2", "1", "--output", "z.jpg"}, io2), cli::kFailed);
    EXPECT_EQ(e2.str(), "EZeroDivide : Floating point division by zero\n");
    EXPECT_FALSE(ReadAll("z.jpg").empty());

    const std::vector<std::vector<std::string>> bad = {{"x"},
                                                       {"x", "--output", "a.gif"},
                                                       {"--output", "a.png"},
                                                       {"x", "--n", "-3", "--output", "a.png"},
                                                       {"x", "--size", "0x5", "--output", "a.png"},
                                                       {"x", "--bogus", "--output", "a.png"}};
    for (const auto& args : bad) EXPECT_EQ(cli::CmdPlot(args, io), cli::kUsage) << args.size();
}

} // namespace
} // namespace drovane::test
