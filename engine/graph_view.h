#pragma once

namespace drovane {

// The visible rectangle of the plane: x1 left, x2 right, y1 bottom, y2 top.
struct GraphLimits {
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    bool operator==(const GraphLimits&) const = default;
};

// World position of a pixel of a W x H picture; the top-left pixel is (x1, y2).
double PixelToWorldX(const GraphLimits& limits, int width, double px);
double PixelToWorldY(const GraphLimits& limits, int height, double py);

// Swaps x1/x2 and y1/y2 where the first is greater.
GraphLimits OrderedLimits(GraphLimits limits);

// The point (mx, my) becomes the centre; the visible size shrinks by factor (in) or grows by it (out).
// Zooming out also puts the limits in order.
GraphLimits ZoomIn(const GraphLimits& limits, double mx, double my, double factor);
GraphLimits ZoomOut(const GraphLimits& limits, double mx, double my, double factor);

enum class PanDirection { Right, Left, Down, Up };
// One arrow press: the edits' values moved by a twentieth of the current width or height.
GraphLimits Pan(const GraphLimits& edits, const GraphLimits& current, PanDirection direction);

} // namespace drovane
