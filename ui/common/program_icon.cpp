// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/common/program_icon.h"

#include <QPainter>
#include <QPixmap>

namespace drovane::ui {

// Paints one calculator picture at seven sizes into a single icon, so that small sizes are drawn
// afresh instead of shrunk from a large bitmap. The shapes are laid out on a 64 by 64 grid.
QIcon ProgramIcon() {
    // Drawn rather than loaded, so the program needs no image plugin or resource file.
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128, 256}) {
        QPixmap pixmap(size, size);
        // A new pixmap has undefined contents until it is filled.
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        // At size 16 the factor is 0.25, so the 48 by 58 body becomes 12 by 14.5 pixels.
        const qreal s = size / 64.0;
        p.scale(s, s);
        p.setPen(QPen(QColor(20, 40, 90), 2));
        p.setBrush(QColor(48, 88, 170));
        p.drawRoundedRect(QRectF(8, 3, 48, 58), 7, 7);
        p.setBrush(QColor(214, 240, 214));
        p.setPen(Qt::NoPen);
        p.drawRoundedRect(QRectF(14, 9, 36, 14), 3, 3);
        p.setBrush(QColor(240, 240, 240));
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c) p.drawRoundedRect(QRectF(14 + c * 13, 28 + r * 10, 10, 7), 2, 2);
        p.setPen(QPen(QColor(0, 110, 0), 3));
        p.drawLine(QPointF(34, 14), QPointF(46, 14));
        p.drawLine(QPointF(34, 18), QPointF(46, 18));
        // Painting has to end before the pixmap is copied into the icon.
        p.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace drovane::ui
