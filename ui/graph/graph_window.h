// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QMainWindow>
#include <QPoint>
#include <QRect>

#include <string_view>
#include <vector>

#include "engine/plot/plot.h"
#include "ui/graph/painter_surface.h"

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
    void keyPressEvent(QKeyEvent* event) override;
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

    // The widgets, named by their role; public for the tests that drive them.
    QWidget* controlPanel_;
    QTabWidget* tabs_;
    QLineEdit* formulaEdit_;   // formulas
    QLineEdit* xFromEdit_;     // x1
    QLineEdit* xToEdit_;       // x2
    QLineEdit* yFromEdit_;     // y1
    QLineEdit* yToEdit_;       // y2
    QLineEdit* divisionsEdit_; // divisions
    QComboBox* samplesList_;
    QLineEdit* tFromEdit_;             // t1
    QLineEdit* tToEdit_;               // t2
    QLineEdit* parametricFormulaEdit_; // parametric formulas
    QPushButton* drawButton_;
    QPushButton* resetButton_;
    QToolButton* panRightButton_; // right
    QToolButton* panLeftButton_;  // left
    QToolButton* panDownButton_;  // down
    QToolButton* panUpButton_;    // up
    GraphArea* area_;
    QLabel* xPanel_;
    QLabel* yPanel_;
    QMenu* areaMenu_;
    QAction* joinAllAction_;

    // For the other windows: draw a formula text as "Vẽ" would; circle a point of the current picture.
    void PlotFromText(const QString& text);
    void MarkPoint(Extended x, Extended y);

    // State, readable by tests.
    const PlotLimits& limits() const { return limits_; }
    const QImage& picture() const { return picture_; }
    int zoomFactor() const { return zoomFactor_; }
    bool hasDrawn() const { return drawn_; }
    QPoint clickPoint() const { return click_; }

    // Mouse actions of the drawing area, in its pixel coordinates. A left drag pans; a right drag zooms to
    // its rectangle, and a right click without movement opens the menu.
    void PressLeft(QPoint at);
    void DragLeft(QPoint at);
    void ReleaseLeft(QPoint at);
    void PressRight(QPoint at);
    void DragRight(QPoint at);
    void ReleaseRight(QPoint at, QPoint global);
    void OpenMenu(QPoint at, QPoint global);
    void MovePointer(QPoint at);
    void Wheel(QPoint at, int steps);
    void AreaResized();

public slots:
    void Draw();
    void ResetLimits();
    void ZoomInAtClick();
    void ZoomOutAtClick();
    void ChangeZoomFactor();
    void TogglePanel();
    void SavePicture();
    void PanRight() { PanBy(PanDirection::Right); }
    void PanLeft() { PanBy(PanDirection::Left); }
    void PanDown() { PanBy(PanDirection::Down); }
    void PanUp() { PanBy(PanDirection::Up); }
    void AskToQuit();
    // The arrow keys pan; true when the key was one of them.
    bool PanKey(int key);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildPanel();
    void BuildMenus();
    void DrawText(const QString& source);
    void PanBy(PanDirection direction);
    PlotLimits EditLimits() const;
    double BoxValue(QLineEdit* box, std::string_view field) const;
    void WriteBox(QLineEdit* box, double value, int decimals);
    void FitScreen();
    void WriteLimits(const PlotLimits& limits);
    // The limits over the picture's size in the window's units, as the pointer gives them.
    PlotView View() const;

    PlotLimits limits_{0, 0, 0, 0};
    QImage picture_;  // in the screen's pixels
    QSize drawnSize_; // and in the window's units
    PlotRequest request_;
    std::vector<MarkedPoint> marks_; // circled on the picture since it was drawn
    Pen lastPen_;
    QPoint click_;
    int zoomFactor_ = 2;
    bool drawn_ = false;
    bool drawing_ = false;
    bool redrawPending_ = false;
    bool resizePending_ = false;
    bool dragging_ = false;
    bool panning_ = false;
    bool shown_ = false;
    QPoint panFrom_;
    PlotView panView_;
    WheelZoom wheel_;
};

// The one graph window, created with the other tool windows.
GraphWindow* TheGraphWindow();

} // namespace drovane::ui
