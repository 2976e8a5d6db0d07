// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/graph/graph_window.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QValidator>
#include <QWheelEvent>

#include "engine/core/field_value.h"
#include "engine/core/messages.h"
#include "engine/core/number_text.h"
#include "engine/core/state.h"
#include "engine/plot/picture.h"
#include "ui/common/long_work.h"
#include "ui/common/quit.h"
#include "ui/common/tool_support.h"
#include "ui/common/tool_windows.h"
#include "ui/common/ui_host.h"
#include "ui/common/window_look.h"
#include "ui/graph/painter_surface.h"

namespace drovane::ui {

namespace {

// Plots formulas, given as y of x or as a parametric pair, into an image and lets the user pan,
// zoom, mark and save it. GraphArea shows that image and hands mouse, wheel and key events to its
// GraphWindow, which does the work. The limit boxes are the input of a drawing: DrawText reads
// limits_ from them, so an action that moves the view must write the boxes before it calls Draw.
// View pairs limits_ with the size last drawn, and the mouse handlers use it to turn pixels into
// coordinates. A null picture means there is nothing to act on, and most pointer handlers then
// return at once.
const char* const kSamples[] = {"x^2-5*x+6",
                                "Ln(x)+x",
                                "x*Sin(x)",
                                "Tan(x)",
                                "x^3-3*x+2; x^2-4",
                                "Trunc(x); x-Round(x)",
                                "Round(x)",
                                "x-Round(x)",
                                "Max(x,x^2,1)",
                                "Asin(x)",
                                "Sin(x); Cos(x)",
                                "e^x",
                                "If(x>0,x^2-3*x+2,x+2)",
                                "If(x>0,If(x>2,x^2-3*x+2,2-x),x+2)",
                                "If(x>1,Trunc(x),If(x<-1,Tan(x),x^2))"};

// Used as the buttons' tooltips, which eventFilter also copies into the status bar.
const char* const kDrawHint = "Vẽ đồ thị hàm số";
const char* const kResetHint = "Đặt lại giới hạn về mặc định";

// Takes two grid rows, the label on row and the edit below it. A pair placed at row 2 therefore
// fills rows 2 and 3, and the next free row is 4.
QLineEdit* LabeledEdit(const QString& label, const QString& text, QGridLayout* grid, int row, int column,
                       int span = 1) {
    auto* edit = new QLineEdit(text);
    grid->addWidget(new QLabel(label), row, column, 1, span);
    grid->addWidget(edit, row + 1, column, 1, span);
    return edit;
}

} // namespace

// Mouse tracking brings moves with no button held, which the coordinate display needs. Strong
// focus lets a click or Tab give the area the arrow keys. The opaque attribute stops Qt from
// clearing the background, so paintEvent has to cover the whole rectangle itself.
GraphArea::GraphArea(GraphWindow* owner) : owner_(owner) {
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(160, 120);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void GraphArea::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Fills first because the picture may be null, or smaller than the area between a resize and
    // the next drawing.
    p.fillRect(rect(), palette().window());
    if (!owner_->picture().isNull()) p.drawImage(0, 0, owner_->picture());
    if (!band.isNull()) {
        p.setPen(QPen(Qt::black, 1, Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        // A band dragged up or to the left has its corners reversed; normalized() gives the
        // rectangle to draw without changing the stored start corner.
        p.drawRect(band.normalized());
    }
}

void GraphArea::resizeEvent(QResizeEvent*) {
    owner_->AreaResized();
}

void GraphArea::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) owner_->PressLeft(e->position().toPoint());
    if (e->button() == Qt::RightButton) owner_->PressRight(e->position().toPoint());
}

void GraphArea::mouseMoveEvent(QMouseEvent* e) {
    owner_->MovePointer(e->position().toPoint());
    // A move event carries no single button, so the held buttons are tested here, while press and
    // release test the one that changed.
    if (e->buttons() & Qt::LeftButton) owner_->DragLeft(e->position().toPoint());
    if (e->buttons() & Qt::RightButton) owner_->DragRight(e->position().toPoint());
}

void GraphArea::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) owner_->ReleaseLeft(e->position().toPoint());
    if (e->button() == Qt::RightButton) owner_->ReleaseRight(e->position().toPoint(), e->globalPosition().toPoint());
}

void GraphArea::keyPressEvent(QKeyEvent* e) {
    // An arrow key with a modifier, or a key that PanKey does not know, goes on to the base class.
    if (e->modifiers() == Qt::NoModifier && owner_->PanKey(e->key())) return;
    QWidget::keyPressEvent(e);
}

void GraphArea::wheelEvent(QWheelEvent* e) {
    // One wheel notch is 120 units. The division drops the rest: 240 gives 2 steps, -120 gives -1,
    // and 60 gives 0 and is ignored.
    const int steps = e->angleDelta().y() / 120;
    if (steps != 0) owner_->Wheel(e->position().toPoint(), steps);
}

GraphWindow::GraphWindow(QWidget* parent) : QMainWindow(parent) {
    setWindowTitle(QString::fromUtf8("Vẽ đồ thị của hàm số"));
    BuildPanel();
    BuildMenus();
    // Small screens may squeeze the panel; the drawing keeps a usable size.
    setMinimumSize(480, 360);
    resize(699, 709);
    FitScreen();
}

// The window's frame added, no larger than the screen it is on; as large as its panel needs where it can be.
void GraphWindow::FitScreen() {
    QScreen* on = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!on) return;
    const QSize room = on->availableGeometry().size() - QSize(8, 34);
    // The order sets the priority: grow to the size hint, cut to the screen, then never go below
    // the minimum size. With 1024x600 available the room is 1016x566, so 699x709 becomes 699x566
    // if the hint is no larger. With 320x240 available the result is still 480x360.
    const QSize fitted = size().expandedTo(minimumSizeHint()).boundedTo(room).expandedTo(minimumSize());
    if (fitted != size()) resize(fitted);
}

void GraphWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Later shows keep the size the user chose and the picture already drawn.
    if (shown_) return;
    shown_ = true;
    FitScreen();
    // The formulas drawn as soon as the window shows, once its layout has given the drawing its size.
    QTimer::singleShot(0, this, [this] {
        // PlotFromText can draw between the show and this timer, as when the equation window opens
        // the graph. The flag then saves a second drawing of the same formula.
        if (!drawn_) Draw();
    });
}

// Builds the tabs, buttons, drawing area and status panels, and connects them last, when the
// widgets they use exist.
void GraphWindow::BuildPanel() {
    auto* central = new QWidget;
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    controlPanel_ = new QWidget;
    auto* panelRow = new QHBoxLayout(controlPanel_);
    panelRow->setContentsMargins(4, 4, 4, 4);

    tabs_ = new QTabWidget;
    tabs_->setDocumentMode(true);
    auto* ordinary = new QWidget;
    auto* grid = new QGridLayout(ordinary);
    grid->setContentsMargins(4, 4, 4, 4);
    grid->setVerticalSpacing(1);
    formulaEdit_ = LabeledEdit(QString::fromUtf8("Các hàm số ( cách nhau dấu chấm phẩy)"),
                               QString::fromUtf8("Sin(x); Cos(x); x"), grid, 0, 0, 4);
    divisionsEdit_ = LabeledEdit(QString::fromUtf8("Chia"), "500", grid, 0, 4);
    xFromEdit_ = LabeledEdit("x1=", "-10", grid, 2, 0);
    xToEdit_ = LabeledEdit("x2=", "10", grid, 2, 1);
    yFromEdit_ = LabeledEdit("y1=", "-10", grid, 2, 2);
    yToEdit_ = LabeledEdit("y2=", "10", grid, 2, 3);
    samplesList_ = new QComboBox;
    samplesList_->setEditable(true);
    samplesList_->setInsertPolicy(QComboBox::NoInsert);
    for (const char* sample : kSamples) samplesList_->addItem(QString::fromUtf8(sample));
    // Clearing the selection empties the edit text, so it comes before the caption.
    samplesList_->setCurrentIndex(-1);
    samplesList_->setEditText(QString::fromUtf8("Hàm mẩu:"));
    // The box as wide as its caption; its open list shows the samples whole.
    samplesList_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // Measures the caption, since the current text of an editable box is its edit text; the
    // caption must already be set.
    samplesList_->setMinimumContentsLength(static_cast<int>(samplesList_->currentText().size()));
    WidenListToItems(samplesList_);
    for (QLineEdit* box : {xFromEdit_, xToEdit_, yFromEdit_, yToEdit_}) NumberBox(box, 8);
    grid->addWidget(samplesList_, 3, 4);
    MakeFormulaField(formulaEdit_);
    tabs_->addTab(ordinary, QString::fromUtf8("Phương trình thường"));

    auto* parametric = new QWidget;
    auto* pgrid = new QGridLayout(parametric);
    pgrid->setContentsMargins(4, 4, 4, 4);
    pgrid->addWidget(new QLabel(QString::fromUtf8("Tham số bổ sung, khoảng của T")), 0, 0, 1, 2);
    tFromEdit_ = new QLineEdit("0");
    tToEdit_ = new QLineEdit("20");
    pgrid->addWidget(tFromEdit_, 1, 0);
    pgrid->addWidget(tToEdit_, 1, 1);
    pgrid->addWidget(new QLabel(QString::fromUtf8("công thức của X,Y, cách nhau ;")), 2, 0, 1, 2);
    parametricFormulaEdit_ = new QLineEdit(QString::fromUtf8("Sin(x)+Cos(x); Sin(x)"));
    MakeFormulaField(parametricFormulaEdit_);
    pgrid->addWidget(parametricFormulaEdit_, 3, 0, 1, 2);
    pgrid->setRowStretch(4, 1);
    // Second tab, so index 1. Draw and DrawText take that index to mean parametric, and the order
    // of the tabs must match.
    tabs_->addTab(parametric, QString::fromUtf8("Phương trình tham số"));
    panelRow->addWidget(tabs_, 1);

    auto* buttons = new QWidget;
    buttons->setFixedWidth(164);
    auto* bgrid = new QGridLayout(buttons);
    bgrid->setContentsMargins(2, 2, 2, 2);
    auto arrow = [](Qt::ArrowType type) {
        auto* b = new QToolButton;
        b->setArrowType(type);
        // A held arrow keeps sending clicked, and each one pans and draws again.
        b->setAutoRepeat(true);
        return b;
    };
    panUpButton_ = arrow(Qt::UpArrow);
    panDownButton_ = arrow(Qt::DownArrow);
    panLeftButton_ = arrow(Qt::LeftArrow);
    panRightButton_ = arrow(Qt::RightArrow);
    bgrid->addWidget(panUpButton_, 0, 1);
    bgrid->addWidget(panLeftButton_, 1, 0);
    bgrid->addWidget(panRightButton_, 1, 2);
    bgrid->addWidget(panDownButton_, 2, 1);
    drawButton_ = new QPushButton(QString::fromUtf8("Vẽ"));
    drawButton_->setToolTip(QString::fromUtf8(kDrawHint));
    drawButton_->setDefault(true);
    resetButton_ = new QPushButton("Reset");
    resetButton_->setToolTip(QString::fromUtf8(kResetHint));
    bgrid->addWidget(drawButton_, 0, 3, 2, 1);
    bgrid->addWidget(resetButton_, 2, 3);
    panelRow->addWidget(buttons);

    area_ = new GraphArea(this);
    area_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    column->addWidget(controlPanel_);
    column->addWidget(area_, 1);
    setCentralWidget(central);

    xPanel_ = new QLabel;
    MakeStatusPanel(xPanel_, 150);
    yPanel_ = new QLabel;
    MakeStatusPanel(yPanel_, 150);
    auto* emptyPanel = new QLabel;
    emptyPanel->setFixedWidth(50);
    statusBar()->addWidget(xPanel_);
    statusBar()->addWidget(yPanel_);
    statusBar()->addWidget(emptyPanel);
    statusBar()->setSizeGripEnabled(true);
    // The window watches these two buttons to see the pointer enter them.
    drawButton_->installEventFilter(this);
    resetButton_->installEventFilter(this);

    connect(drawButton_, &QPushButton::clicked, this, &GraphWindow::Draw);
    connect(resetButton_, &QPushButton::clicked, this, &GraphWindow::ResetLimits);
    connect(panRightButton_, &QToolButton::clicked, this, &GraphWindow::PanRight);
    connect(panLeftButton_, &QToolButton::clicked, this, &GraphWindow::PanLeft);
    connect(panDownButton_, &QToolButton::clicked, this, &GraphWindow::PanDown);
    connect(panUpButton_, &QToolButton::clicked, this, &GraphWindow::PanUp);
    // The list sits on the ordinary tab, so when it is used Draw reads the formula just set.
    // Through textEdited this also runs on each typed change.
    auto sample = [this](const QString& text) {
        formulaEdit_->setText(text);
        Draw();
    };
    connect(samplesList_, &QComboBox::textActivated, this, sample);
    connect(samplesList_->lineEdit(), &QLineEdit::textEdited, this, sample);
}

void GraphWindow::BuildMenus() {
    QMenu* menu = menuBar()->addMenu(QString::fromUtf8("Thực đơn"));
    menu->addAction(QString::fromUtf8("Vẽ"), this, &GraphWindow::Draw);
    menu->addAction(QString::fromUtf8("Đặt lại cở"), this, &GraphWindow::ResetLimits);
    menu->addAction(QString::fromUtf8("Ẩn/ Hiện Panel"), this, &GraphWindow::TogglePanel);
    menu->addAction(QString::fromUtf8("Lưu thành hình"), this, &GraphWindow::SavePicture);
    menu->addAction(QString::fromUtf8("Đóng"), this, &QWidget::close);

    areaMenu_ = new QMenu(this);
    areaMenu_->addAction(QString::fromUtf8("Phóng to"), this, &GraphWindow::ZoomInAtClick);
    areaMenu_->addAction(QString::fromUtf8("Thu nhỏ"), this, &GraphWindow::ZoomOutAtClick);
    areaMenu_->addAction(QString::fromUtf8("Đặt mặc định"), this, &GraphWindow::ResetLimits);
    areaMenu_->addAction(QString::fromUtf8("Đặt lại hệ số phóng to thu nhỏ"), this, &GraphWindow::ChangeZoomFactor);
    areaMenu_->addAction(QString::fromUtf8("Vẽ lại"), this, &GraphWindow::Draw);
    joinAllAction_ = areaMenu_->addAction(QString::fromUtf8("Nối tất cả các điểm"));
    // No slot is connected: DrawText reads the tick, so a change shows at the next drawing.
    joinAllAction_->setCheckable(true);
    areaMenu_->addSeparator();
    areaMenu_->addAction(QString::fromUtf8("Đóng lại"), this, &QWidget::close);
    areaMenu_->addSeparator();
    areaMenu_->addAction(QString::fromUtf8("Thoát chương trình"), this, &GraphWindow::AskToQuit);
}

// Shows the button's tooltip in the x panel until MovePointer writes a coordinate over it. The
// event is passed on, so the button still reacts to the pointer.
bool GraphWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Enter && (watched == drawButton_ || watched == resetButton_))
        SetPanelText(xPanel_, static_cast<QWidget*>(watched)->toolTip());
    return QMainWindow::eventFilter(watched, event);
}

// Serves keys that the focused widget left unhandled. Enter is handled here because a default
// button works by itself only in dialogs.
void GraphWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        drawButton_->click();
        return;
    }
    if (event->modifiers() == Qt::NoModifier && PanKey(event->key())) return;
    QMainWindow::keyPressEvent(event);
}

// Returns whether the key was an arrow and has been used, so that callers know whether to pass the
// event on.
bool GraphWindow::PanKey(int key) {
    switch (key) {
    case Qt::Key_Left:
        PanLeft();
        return true;
    case Qt::Key_Right:
        PanRight();
        return true;
    case Qt::Key_Up:
        PanUp();
        return true;
    case Qt::Key_Down:
        PanDown();
        return true;
    default:
        return false;
    }
}

void GraphWindow::AskToQuit() {
    // Cancel counts as No: only Yes quits.
    if (CurrentUiHost().AskYesNoCancel(this, Q(std::string(msg::AskQuitProgram))) == Answer::Yes) QuitProgram();
}

// Returns the exact value kept by WriteBox while the text is still the one it wrote; otherwise the
// text is read. If 3.14159 was written and shown as 3.14, the result is 3.14159, but after an edit
// to 3.15 it is 3.15. Without this, repeated pans and zooms would gather rounding errors.
double GraphWindow::BoxValue(QLineEdit* box, std::string_view field) const {
    const QVariant written = box->property("drovaneValue");
    if (written.isValid() && box->property("drovaneText").toString() == box->text()) return written.toDouble();
    return static_cast<double>(FieldValue(S(box->text()), field));
}

// The limit rounded to what the visible size needs; the exact value stays with the box while its text is
// unchanged.
void GraphWindow::WriteBox(QLineEdit* box, double value, int decimals) {
    const QString text = Q(LimitText(value, decimals));
    box->setProperty("drovaneValue", value);
    box->setProperty("drovaneText", text);
    SetNumberText(box, text);
}

PlotLimits GraphWindow::EditLimits() const {
    return {BoxValue(xFromEdit_, msg::FieldPlotX1), BoxValue(xToEdit_, msg::FieldPlotX2),
            BoxValue(yFromEdit_, msg::FieldPlotY1), BoxValue(yToEdit_, msg::FieldPlotY2)};
}

void GraphWindow::WriteLimits(const PlotLimits& l) {
    // Both ends of an axis share one number of decimals, worked out from the pair.
    const int dx = LimitDecimals(l.x1, l.x2), dy = LimitDecimals(l.y1, l.y2);
    WriteBox(xFromEdit_, l.x1, dx);
    WriteBox(xToEdit_, l.x2, dx);
    WriteBox(yFromEdit_, l.y1, dy);
    WriteBox(yToEdit_, l.y2, dy);
}

// Uses the area's size at the last drawing, in widget pixels like the mouse positions. The
// picture's own width can be larger on a scaled screen, so MarkPoint replaces both sizes.
PlotView GraphWindow::View() const {
    return {limits_.x1, limits_.x2, limits_.y1, limits_.y2, drawnSize_.width(), drawnSize_.height()};
}

void GraphWindow::Draw() {
    const bool parametric = tabs_->currentIndex() == 1;
    DrawText(parametric ? parametricFormulaEdit_->text() : formulaEdit_->text());
}

void GraphWindow::PlotFromText(const QString& text) {
    // DrawText puts the text into a formula field once it is plotted, so later pans and zooms draw
    // it again.
    DrawText(text);
}

// Reads the boxes, plots into a new picture and records what was drawn for marking and saving.
// Events can arrive during the long work, so a call made meanwhile only leaves a note, and however
// many come, one more drawing follows.
void GraphWindow::DrawText(const QString& source) {
    if (drawing_) { // the window was resized while drawing: draw once more at the new size afterwards
        redrawPending_ = true;
        return;
    }
    drawing_ = true;
    RunCommand([&] {
        // The destructor clears the flag and repaints on any way out of the block, an exception
        // included. Otherwise one failed drawing would make later calls return early.
        struct Done {
            GraphWindow* w;
            ~Done() {
                w->drawing_ = false;
                w->area_->update();
            }
        } done{this};
        // Emptied before the fields are read: if reading fails, the old picture does not stay on
        // show beside new limits.
        picture_ = QImage();
        limits_ = EditLimits();
        PlotRequest request;
        request.divisions = FieldInteger(S(divisionsEdit_->text()), msg::FieldPlotDivisions);
        request.x1 = limits_.x1;
        request.x2 = limits_.x2;
        request.y1 = limits_.y1;
        request.y2 = limits_.y2;
        request.formulas = S(source);
        request.joinAll = joinAllAction_->isChecked();
        const bool parametric = tabs_->currentIndex() == 1;
        if (parametric) {
            request.mode = 1;
            request.t1 = FieldValue(S(tFromEdit_->text()), msg::FieldPlotT1);
            request.t2 = FieldValue(S(tToEdit_->text()), msg::FieldPlotT2);
        } else {
            request.mode = 0;
            // The ordinary mode does not read the T boxes and passes fixed bounds.
            request.t1 = 0;
            request.t2 = 100;
        }
        // Sharp on a screen at scale 2: drawn in its pixels, pens and labels as wide as the scale's whole part.
        const qreal ratio = area_->devicePixelRatioF();
        // Keeps the whole part, at least 1: a ratio of 1.5 gives 1 and 2 gives 2.
        request.scale = std::max(1, static_cast<int>(ratio));
        // An area squeezed to nothing still gives a 1x1 picture, so no size here is zero.
        drawnSize_ = QSize(std::max(1, area_->width()), std::max(1, area_->height()));
        // Kept because MarkPoint needs its scale and SavePicture plots from it again.
        request_ = request;
        // The new picture starts without marks, so the old list must not be saved with it.
        marks_.clear();
        picture_ = BlankPicture(drawnSize_, ratio);
        {
            // The inner block ends the surface before the picture is used further.
            PainterSurface surface(picture_);
            RunLongWork(statusBar(), [&] { PlotGraph(surface, request, &lastPen_); });
        }
        (parametric ? parametricFormulaEdit_ : formulaEdit_)->setText(source);
        drawn_ = true;
    });
    // By now Done has cleared drawing_, so this Draw gets in. The note is cleared first so that it
    // leads to one drawing only.
    if (redrawPending_) {
        redrawPending_ = false;
        Draw();
    }
}

// Draws a point on the present picture without plotting again, with the last plot's pen made solid
// and of width 1. The point is also stored, with its pen, so that SavePicture can put it into the
// saved image.
void GraphWindow::MarkPoint(Extended x, Extended y) {
    if (picture_.isNull()) return;
    {
        PainterSurface surface(picture_);
        Pen pen = lastPen_;
        pen.width = 1;
        pen.style = PenStyle::Solid;
        PlotView view = View();
        view.width = picture_.width();
        view.height = picture_.height();
        // Qualified because the member of the same name would hide the engine's function.
        drovane::MarkPoint(surface, view, x, y, pen, request_.scale);
        marks_.push_back({x, y, pen});
    }
    area_->update();
}

void GraphWindow::AreaResized() {
    // Drawn once the layout has settled, not inside it: a burst of resizes makes one drawing.
    if (!drawn_ || resizePending_) return;
    resizePending_ = true;
    QTimer::singleShot(0, this, [this] {
        resizePending_ = false;
        Draw();
    });
}

// Resets the four limits only; the divisions, the range of T and the zoom factor stay.
void GraphWindow::ResetLimits() {
    xFromEdit_->setText("-10");
    xToEdit_->setText("10");
    yFromEdit_->setText("-10");
    yToEdit_->setText("10");
    RunCommand([&] { limits_ = EditLimits(); });
    Draw();
}

void GraphWindow::PanBy(PanDirection direction) {
    RunCommand([&] {
        // Passes both the limits last drawn and those now in the boxes. Reading the boxes back
        // gives the exact values, because their text is the one just written.
        WriteLimits(PanLimits(limits_, EditLimits(), direction));
        limits_ = EditLimits();
    });
    Draw();
}

void GraphWindow::OpenMenu(QPoint at, QPoint global) {
    // popup() returns at once, and the zoom commands run later, when the pointer has moved on to
    // the menu, so the place clicked is kept here.
    click_ = at;
    areaMenu_->popup(global);
}

void GraphWindow::PressLeft(QPoint at) {
    if (picture_.isNull()) return;
    panning_ = true;
    panFrom_ = at;
    // The view at the press is the fixed base for the drag, as limits_ changes with each drawing
    // on the way.
    panView_ = View();
}

void GraphWindow::DragLeft(QPoint at) {
    // A press with no movement does not draw again.
    if (!panning_ || at == panFrom_) return;
    // From the limits at the press, so that the picture stays under the pointer however many moves come.
    WriteLimits(DragLimits(panView_, at.x() - panFrom_.x(), at.y() - panFrom_.y()));
    Draw();
}

void GraphWindow::ReleaseLeft(QPoint at) {
    if (!panning_) return;
    // The last move is applied while panning_ is still set, since DragLeft ignores calls without
    // it.
    DragLeft(at);
    panning_ = false;
}

void GraphWindow::ZoomInAtClick() {
    if (picture_.isNull()) return;
    const PlotView view = View();
    limits_ = ZoomIn(limits_, WorldX(view, click_.x()), WorldY(view, click_.y()), zoomFactor_);
    // DrawText takes its limits from the boxes, so a zoom kept only in limits_ would be lost at
    // the next drawing.
    WriteLimits(limits_);
    Draw();
}

void GraphWindow::ZoomOutAtClick() {
    if (picture_.isNull()) return;
    // One view serves both coordinates, so they belong to the same limits and size.
    const PlotView view = View();
    limits_ = ZoomOut(limits_, WorldX(view, click_.x()), WorldY(view, click_.y()), zoomFactor_);
    WriteLimits(limits_);
    Draw();
}

void GraphWindow::Wheel(QPoint at, int steps) {
    click_ = at;
    if (picture_.isNull()) return;
    for (int i = 0; i < std::abs(steps); ++i) {
        // View() is taken again in each round, so a step starts from the limits the last one left.
        // With steps at -3 there are three steps outward but one drawing, after the loop.
        limits_ = wheel_.Step(View(), at.x(), at.y(), zoomFactor_, steps > 0);
        WriteLimits(limits_);
    }
    Draw();
}

void GraphWindow::PressRight(QPoint at) {
    if (picture_.isNull()) return;
    dragging_ = true;
    area_->band = QRect(at, at);
    area_->update();
}

void GraphWindow::DragRight(QPoint at) {
    if (!dragging_) return;
    // Moves only the far corner; topLeft stays at the press point in whichever direction the drag
    // goes, and ReleaseRight counts on that.
    area_->band.setBottomRight(at);
    area_->update();
}

void GraphWindow::ReleaseRight(QPoint at, QPoint global) {
    if (!dragging_) return;
    dragging_ = false;
    // The start is copied before the band is cleared.
    const QPoint from = area_->band.topLeft();
    area_->band = QRect();
    area_->update();
    // A short move counts as a click and opens the menu. With a drag distance of 10, a move of 3
    // across and 4 down gives 7 and is a click.
    if ((at - from).manhattanLength() < QApplication::startDragDistance()) {
        OpenMenu(at, global);
        return;
    }
    // A band with no height or width keeps the limits.
    if (at.x() == from.x() || at.y() == from.y()) return;
    const PlotView view = View();
    // Pixel y grows downward and plot y upward, so for a drag down and to the right the release
    // point gives x2 and y1. Drags in other directions give reversed pairs, which is why they pass
    // through OrderLimits.
    limits_ = OrderLimits({static_cast<double>(WorldX(view, from.x())), static_cast<double>(WorldX(view, at.x())),
                           static_cast<double>(WorldY(view, at.y())), static_cast<double>(WorldY(view, from.y()))});
    WriteLimits(limits_);
    Draw();
}

void GraphWindow::MovePointer(QPoint at) {
    if (picture_.isNull()) return;
    try {
        const PlotView view = View();
        xPanel_->setText(Q(FormatNumber(true, WorldX(view, at.x()))));
        yPanel_->setText(Q(FormatNumber(true, WorldY(view, at.y()))));
    } catch (...) {
    }
}

void GraphWindow::ChangeZoomFactor() {
    RunCommand([&] {
        const std::string answer = AskHost("Thay đổi hệ số thu phóng khi theo dõi đồ thị", "Nhập hệ số thu/ phóng mới",
                                           std::to_string(zoomFactor_));
        const int factor = StrictInt(Q(answer));
        // A factor of 1 or less is ignored and the old one stays. Nothing is drawn, as the factor
        // matters only from the next zoom.
        if (factor > 1) zoomFactor_ = factor;
    });
}

void GraphWindow::TogglePanel() {
    controlPanel_->setVisible(!controlPanel_->isVisible());
    // Lays out the window now, so that Draw reads the area's new size and not the one before the
    // panel changed.
    centralWidget()->layout()->activate();
    Draw();
}

// Asks for a name and format, then saves a picture made at scale one from the stored request and
// marks, not the screen's own pixels.
void GraphWindow::SavePicture() {
    static const QStringList filters = {QString::fromUtf8("Hình JPEG (*.jpg)"),
                                        QString::fromUtf8("Hình Bít mép (*.bmp)"),
                                        QString::fromUtf8("Hình PNG (*.png)")};
    int filter = 0;
    // The chooser cannot know the name written, which always gets the format's ending: the window asks.
    const QString name = CurrentUiHost().SaveFileName(this, QString::fromUtf8("Lưu đồ thị thành hình vẽ trên máy tính"),
                                                      {}, filters, filter, false);
    if (name.isEmpty()) return;
    static const struct {
        const char* ending;
        PictureFormat format;
    } kinds[] = {{".JPG", PictureFormat::Jpeg}, {".BMP", PictureFormat::Bmp}, {".PNG", PictureFormat::Png}};
    // The filter is an index into kinds, so both lists must keep the same order; an index out of
    // range falls back to JPEG.
    const auto& kind = kinds[filter >= 0 && filter < 3 ? filter : 0];
    const QString target = name + kind.ending;
    // Checks the name with its ending, the one really written: "graph" with the PNG filter is
    // "graph.PNG".
    if (QFile::exists(target) && !CurrentUiHost().ConfirmOverwrite(this, target)) return;
    bool saved = false;
    if (!picture_.isNull()) {
        const QImage rgb = PictureAtScaleOne(picture_, drawnSize_, request_, marks_, statusBar())
                               .convertToFormat(QImage::Format_RGB888);
        // The view only points at the pixels, so rgb has to outlive the save. The row length is
        // passed because QImage pads rows to 4 bytes: 101 pixels take 303 bytes but fill 304.
        const ImageView image{rgb.width(), rgb.height(), rgb.bytesPerLine(), rgb.constBits()};
        saved = drovane::SavePicture(image, S(target), kind.format);
    }
    // The same message serves an absent picture and a failed save.
    if (!saved) TellHost(std::string(msg::PictureNotDrawn));
}

} // namespace drovane::ui
