// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QMainWindow>
#include <QPoint>
#include <QRect>

#include <string_view>

#include "engine/plot/plot.h"

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;
class QToolButton;

namespace drovane::ui {

class GraphWindow;

// The drawing below the control panel: shows the last picture and passes the mouse to the window.
class GraphArea : public QWidget {
public:
    explicit GraphArea(GraphWindow* owner);
    QRect band; // the rubber band of a right-button drag, empty when none

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    GraphWindow* owner_;
};

// The plotting window: formulas or a parametric pair drawn by the engine's plotter over the visible
// rectangle, with panning, zooming, live pointer coordinates and saving of the picture.
class GraphWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit GraphWindow(QWidget* parent = nullptr);

    // Components, named as the window's design names them.
    QWidget* Panel1;
    QTabWidget* PageControl1;
    QLineEdit* LabeledEdit1; // formulas
    QLineEdit* LabeledEdit2; // x1
    QLineEdit* LabeledEdit3; // x2
    QLineEdit* LabeledEdit4; // y1
    QLineEdit* LabeledEdit5; // y2
    QLineEdit* LabeledEdit6; // divisions
    QComboBox* ComboBox1;
    QLineEdit* Edit1; // t1
    QLineEdit* Edit2; // t2
    QLineEdit* Edit3; // parametric formulas
    QPushButton* Button1;
    QPushButton* Button2;
    QToolButton* Button3; // right
    QToolButton* Button4; // left
    QToolButton* Button5; // down
    QToolButton* Button6; // up
    GraphArea* Image1;
    QLabel* StatusPanel0;
    QLabel* StatusPanel1;
    QMenu* PopupMenu1;
    QAction* actJoinAll;

    // For the other windows: draw a formula text as "Vẽ" would; circle a point of the current picture.
    void PlotFromText(const QString& text);
    void MarkPoint(Extended x, Extended y);

    // State, readable by tests.
    const PlotLimits& limits() const { return limits_; }
    const QImage& picture() const { return picture_; }
    int zoomFactor() const { return zoomFactor_; }
    bool hasDrawn() const { return drawn_; }
    QPoint clickPoint() const { return click_; }

    // Mouse actions of the drawing area, in its pixel coordinates.
    void PressLeft(QPoint at, QPoint global);
    void PressRight(QPoint at);
    void DragRight(QPoint at);
    void ReleaseRight(QPoint at);
    void MovePointer(QPoint at);
    void Wheel(QPoint at, int steps);
    void AreaResized();

public slots:
    void Draw();
    void ResetLimits();
    void ZoomInClick();
    void ZoomOutClick();
    void ChangeZoomFactor();
    void TogglePanel();
    void SavePicture();
    void PanRight() { PanBy(PanDirection::Right); }
    void PanLeft() { PanBy(PanDirection::Left); }
    void PanDown() { PanBy(PanDirection::Down); }
    void PanUp() { PanBy(PanDirection::Up); }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildPanel();
    void BuildMenus();
    void DrawText(const QString& source);
    void PanBy(PanDirection direction);
    PlotLimits EditLimits() const;
    double BoxValue(QLineEdit* box, std::string_view field) const;
    void WriteBox(QLineEdit* box, double value);
    void WriteLimits(const PlotLimits& limits);
    PlotView View() const;

    PlotLimits limits_{0, 0, 0, 0};
    QImage picture_;
    Pen lastPen_;
    QPoint click_;
    int zoomFactor_ = 2;
    bool drawn_ = false;
    bool drawing_ = false;
    bool redrawPending_ = false;
    bool resizePending_ = false;
    bool dragging_ = false;
};

// The one graph window, created with the other tool windows.
GraphWindow* TheGraphWindow();

} // namespace drovane::ui
