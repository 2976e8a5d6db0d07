/*
 * Maps between picture pixels and the visible rectangle, and computes the rectangle that follows a
 * zoom or an arrow press. The functions hold no state: each takes limits by value or const
 * reference and returns a new result. Differences are taken in long double and cast back to double
 * at the end, so intermediate rounding stays small where that type is wider.
 */
#include "graph_view.h"

#include <utility>

namespace drovane {

using Wide = long double;

double PixelToWorldX(const GraphLimits& l, int width, double px) {
    return static_cast<double>(l.x1 + (Wide(l.x2) - l.x1) * px / width);
}

double PixelToWorldY(const GraphLimits& l, int height, double py) {
    // Pixel rows grow downwards while y grows upwards, so this starts at y2: with y from 0 to 10
    // and height 100, row 25 gives 7.5.
    return static_cast<double>(l.y2 + (Wide(l.y1) - l.y2) * py / height);
}

GraphLimits OrderedLimits(GraphLimits l) {
    if (l.x1 > l.x2) std::swap(l.x1, l.x2);
    if (l.y1 > l.y2) std::swap(l.y1, l.y2);
    return l;
}

GraphLimits ZoomIn(const GraphLimits& l, double mx, double my, double f) {
    GraphLimits r;
    // Half the old width, divided by f, on each side of mx: 0 to 10 with mx 4 and f 2 gives 1.5 to
    // 6.5. Reversed limits stay reversed.
    r.x1 = static_cast<double>(mx + (Wide(l.x1) - l.x2) / 2 / f);
    r.x2 = static_cast<double>(mx + (Wide(l.x2) - l.x1) / 2 / f);
    r.y1 = static_cast<double>(my + (Wide(l.y1) - l.y2) / 2 / f);
    r.y2 = static_cast<double>(my + (Wide(l.y2) - l.y1) / 2 / f);
    return r;
}

GraphLimits ZoomOut(const GraphLimits& l, double mx, double my, double f) {
    GraphLimits r;
    r.x1 = static_cast<double>(mx + (Wide(l.x1) - l.x2) * f / 2);
    r.x2 = static_cast<double>(mx + (Wide(l.x2) - l.x1) * f / 2);
    r.y1 = static_cast<double>(my + (Wide(l.y1) - l.y2) * f / 2);
    r.y2 = static_cast<double>(my + (Wide(l.y2) - l.y1) * f / 2);
    return OrderedLimits(r);
}

GraphLimits Pan(const GraphLimits& edits, const GraphLimits& current, PanDirection direction) {
    // The step comes from current but is added to edits, so the two may differ; a width of 10
    // moves both x edits by 0.5.
    const Wide dx = (Wide(current.x2) - current.x1) / 20;
    const Wide dy = (Wide(current.y2) - current.y1) / 20;
    GraphLimits r = edits;
    switch (direction) {
    case PanDirection::Right:
        r.x1 = static_cast<double>(edits.x1 + dx);
        r.x2 = static_cast<double>(edits.x2 + dx);
        break;
    case PanDirection::Left:
        r.x1 = static_cast<double>(edits.x1 - dx);
        r.x2 = static_cast<double>(edits.x2 - dx);
        break;
    case PanDirection::Down:
        r.y1 = static_cast<double>(edits.y1 - dy);
        r.y2 = static_cast<double>(edits.y2 - dy);
        break;
    case PanDirection::Up:
        r.y1 = static_cast<double>(edits.y1 + dy);
        r.y2 = static_cast<double>(edits.y2 + dy);
        break;
    }
    return r;
}

} // namespace drovane
