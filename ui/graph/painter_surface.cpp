// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/graph/painter_surface.h"

#include <QtMath>

#include "ui/common/long_work.h"

namespace drovane::ui {

// Makes white pictures at a screen's pixel ratio, so 100 by 50 at ratio 1.5 becomes 150 by 75
// pixels, and turns a finished plot into one at ratio 1 by replaying its request and marks.
QImage BlankPicture(QSize logical, qreal ratio) {
    QImage image(qRound(logical.width() * ratio), qRound(logical.height() * ratio), QImage::Format_RGB32);
    image.fill(Qt::white);
    image.setDevicePixelRatio(ratio);
    return image;
}

QImage PictureAtScaleOne(const QImage& picture, QSize logical, PlotRequest request,
                         const std::vector<MarkedPoint>& marks, QStatusBar* bar) {
    if (picture.devicePixelRatio() == 1) return picture;
    QImage again = BlankPicture(logical, 1);
    request.scale = 1;
    try {
        PainterSurface surface(again);
        RunLongWork(bar, [&] {
            Pen pen;
            PlotGraph(surface, request, &pen);
            const PlotView view{request.x1, request.x2, request.y1, request.y2, logical.width(), logical.height()};
            for (const MarkedPoint& m : marks) MarkPoint(surface, view, m.x, m.y, m.pen);
        });
    } catch (...) {
        // Any exception lands here, after unwinding has ended the surface's painter on the
        // half-drawn picture, which this assignment then replaces.
        again = picture.scaled(logical, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        again.setDevicePixelRatio(1);
    }
    return again;
}

} // namespace drovane::ui
