// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QPainter>

#include "engine/plot/plot.h"

namespace drovane::ui {

// The plotter's surface over a painter on the window's picture.
class PainterSurface : public Surface {
public:
    explicit PainterSurface(QImage& image) : image_(image), painter_(&image) {}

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
    QImage& image_;
    QPainter painter_;
    QPoint pos_;
};

} // namespace drovane::ui
