// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>

#include "engine/plot/plot.h"
#include "tests/ui/tool_test_support.h"
#include "ui/graph/graph_window.h"
#include "ui/graph/painter_surface.h"

namespace drovane::test {

// What the graph window's formulas at its limits look like drawn at scale 1 over its drawing area, with a
// circle at (mx, my) when asked: the picture a screen at scale 1 shows and every saved picture.
inline QImage ScaleOneDrawing(const ui::GraphWindow& w, bool mark = false, Extended mx = 0, Extended my = 0) {
    PlotRequest r;
    r.formulas = w.formulaEdit_->text().toStdString();
    r.divisions = w.divisionsEdit_->text().toInt();
    r.x1 = w.limits().x1, r.x2 = w.limits().x2, r.y1 = w.limits().y1, r.y2 = w.limits().y2;
    r.t1 = 0, r.t2 = 100;
    QImage image = ui::BlankPicture(w.area_->size(), 1);
    ui::PainterSurface surface(image);
    Pen last;
    PlotGraph(surface, r, &last);
    last.width = 1;
    last.style = PenStyle::Solid;
    if (mark) MarkPoint(surface, {r.x1, r.x2, r.y1, r.y2, image.width(), image.height()}, mx, my, last);
    return image;
}

// The graph window shown with its drawing area of the given size in the window's units.
class GraphWindowTestBase : public ToolWindowTest {
protected:
    void ShowGraph(QSize area) {
        w = FindWindow<ui::GraphWindow>();
        ASSERT_NE(w, nullptr);
        ui::ShowToolWindow(ui::ToolWindow::Graph);
        w->resize(w->width() + area.width() - w->area_->width(), w->height() + area.height() - w->area_->height());
        QApplication::processEvents();
        ASSERT_EQ(w->area_->size(), area);
    }
    ui::GraphWindow* w = nullptr;
};

} // namespace drovane::test
