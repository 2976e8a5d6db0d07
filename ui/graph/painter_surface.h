// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QPainter>
#include <QSize>

#include <vector>

#include "engine/plot/plot.h"

class QStatusBar;

namespace drovane::ui {

// The plotter's surface over a painter on the window's picture, in the picture's own pixels: a picture for a
// screen at scale 2 keeps its ratio to the screen, which the painter would otherwise take for its unit.
class PainterSurface : public Surface {
public:
    explicit PainterSurface(QImage& image)
        : image_(image), ratio_(image.devicePixelRatio()), painter_(&Unscaled(image)) {}
    ~PainterSurface() override {
        painter_.end();
        image_.setDevicePixelRatio(ratio_);
    }

    int Width() const override { return image_.width(); }
    int Height() const override { return image_.height(); }
    void SetPen(const Pen& pen) override {
        QPen qpen(QColor(pen.colour.r, pen.colour.g, pen.colour.b));
        qpen.setWidth(pen.width <= 1 ? 0 : pen.width); // width 0: the painter's fast one-pixel lines
        qpen.setCosmetic(true);
        qpen.setStyle(pen.style == PenStyle::Dotted ? Qt::DotLine : Qt::SolidLine);
        qpen.setCapStyle(Qt::FlatCap);
        painter_.setPen(qpen);
    }
    void FillRect(int x1, int y1, int x2, int y2, Rgb fill) override {
        painter_.fillRect(QRect(QPoint(x1, y1), QPoint(x2 - 1, y2 - 1)), QColor(fill.r, fill.g, fill.b));
        painter_.setBrush(Qt::NoBrush);
        painter_.drawRect(QRect(x1, y1, x2 - x1 - 1, y2 - y1 - 1));
    }
    void MoveTo(int x, int y) override { pos_ = QPoint(x, y); }
    void LineTo(int x, int y) override {
        painter_.drawLine(pos_, QPoint(x, y));
        pos_ = QPoint(x, y);
    }
    void Circle(int cx, int cy, int radius, Rgb fill) override {
        painter_.setBrush(QColor(fill.r, fill.g, fill.b));
        painter_.drawEllipse(QRect(cx - radius, cy - radius, 2 * radius, 2 * radius));
        painter_.setBrush(Qt::NoBrush);
    }
    void Fill(int x1, int y1, int x2, int y2, Rgb fill) override {
        painter_.fillRect(QRect(x1, y1, x2 - x1, y2 - y1), QColor(fill.r, fill.g, fill.b));
    }

private:
    static QImage& Unscaled(QImage& image) {
        image.setDevicePixelRatio(1);
        return image;
    }

    QImage& image_;
    qreal ratio_;
    QPainter painter_;
    QPoint pos_;
};

// A white picture that covers logical pixels of a screen at that ratio in the screen's own pixels.
QImage BlankPicture(QSize logical, qreal ratio);

// A point circled on a picture, in world coordinates, with its pen.
struct MarkedPoint {
    Extended x, y;
    Pen pen;
};

// What is saved of a picture of request drawn over logical pixels: the size the window shows, whatever the
// screen's scale. A picture at scale 1 is itself; another is drawn again at scale 1 as long work, its marks
// circled again (the screen's picture made smaller when that is stopped or fails).
QImage PictureAtScaleOne(const QImage& picture, QSize logical, PlotRequest request,
                         const std::vector<MarkedPoint>& marks, QStatusBar* bar);

} // namespace drovane::ui
