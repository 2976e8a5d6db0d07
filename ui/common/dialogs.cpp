// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/common/dialogs.h"

#include <QApplication>
#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>

#include "engine/core/state.h"
#include "ui/common/translation.h"
#include "ui/common/ui_host.h"

namespace drovane::ui {

// Puts the program's questions to the user in modal dialogs and hands back plain values. Each
// QtHost method builds a dialog, runs it until it closes and turns the outcome into a string, an
// index or an answer, with a fallback for a cancelled one. The input, choice and message boxes use
// TitleWidth so that their titles fit. Callers reach the host through CurrentUiHost, and SetUiHost
// can put another in its place.
QString Q(const std::string& text) {
    return QString::fromStdString(text);
}
std::string S(const QString& text) {
    return text.toStdString();
}

// An open modal dialog comes first, so that a box raised from it is stacked above it and not tied
// to a window it blocks.
QWidget* DialogParent() {
    if (QWidget* w = QApplication::activeModalWidget()) return w;
    return QApplication::activeWindow();
}

QString ShownTitle(const QWidget* window) {
    const QString title = window->windowTitle();
    const QString program = QGuiApplication::applicationDisplayName();
    // A title that already ends with the program's name is not given it twice: with the program
    // "Calc", "Plot" becomes "Plot — Calc", but "About Calc" stays as it is.
    if (program.isEmpty() || title.endsWith(program)) return title.isEmpty() ? program : title;
    return title.isEmpty() ? program : title + QString::fromUtf8(" \u2014 ") + program;
}

int TitleWidth(const QWidget* window) {
    // The window manager draws the title in its own font, usually bold and near the desktop's size.
    QFont font = QApplication::font("QWorkspaceTitleBar");
    font.setBold(true);
    const QFontMetrics metrics(font);
    // The window's icon and the minimise, maximise and close buttons, each about a line high and a half
    // wide, and the borders.
    const int frame = 4 * (metrics.height() * 3 / 2) + 24;
    // With a font 20 pixels high the frame takes 4 * 30 + 24 = 144, so a title 300 pixels long
    // wants 444.
    const int wanted = metrics.horizontalAdvance(ShownTitle(window)) + frame;
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    // Without a screen there is nothing to cap the width by, so the wanted width is returned as it
    // is.
    return screen ? std::min(wanted, screen->availableGeometry().width()) : wanted;
}

void MessageBox::showEvent(QShowEvent* event) {
    QMessageBox::showEvent(event);
    // The box sets its own fixed size as it shows, with a narrower allowance for the title.
    const int wanted = TitleWidth(this);
    // Only ever widens the box and keeps its height. The size has to be fixed anew, since a plain
    // resize would be held to the fixed size the box has just set.
    if (width() < wanted) setFixedSize(wanted, height());
}

namespace {
constexpr int kInputLimit = 5000;

// The parent must not be null, because its style supplies the icon. Top alignment keeps the icon
// beside the first line when the text next to it wraps.
QLabel* IconLabel(QStyle::StandardPixmap which, int size, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setPixmap(parent->style()->standardIcon(which).pixmap(size, size));
    label->setAlignment(Qt::AlignTop);
    return label;
}
} // namespace

InputBoxDialog::InputBoxDialog(const QString& caption, const QString& prompt, const QString& defaultText,
                               QWidget* parent)
    : QDialog(parent), edit_(new QLineEdit(defaultText, this)), defaultText_(defaultText) {
    setWindowTitle(caption);
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(prompt, this);
    label->setWordWrap(true);
    layout->addWidget(label);
    // Also cuts a longer default text already in the field, while defaultText_ keeps the whole of
    // it. Cutting drops the selection, so selectAll has to come after.
    edit_->setMaxLength(kInputLimit);
    edit_->selectAll();
    layout->addWidget(edit_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Hủy"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    // TitleWidth reads the window's title, so the caption must be set before this.
    setMinimumWidth(std::max(440, TitleWidth(this)));
}

QString InputBoxDialog::answer() const {
    // result() is Accepted only once OK has closed the dialog, so a call made before that gives
    // the default text as well.
    return result() == QDialog::Accepted ? edit_->text() : defaultText_;
}

ChoiceDialog::ChoiceDialog(const QString& caption, const QString& title, const QString& text,
                           const QStringList& choices, Buttons buttons, bool footer, QWidget* parent)
    : QDialog(parent), group_(new QButtonGroup(this)) {
    setWindowTitle(caption);
    setModal(true);
    auto* layout = new QVBoxLayout(this);

    auto* head = new QHBoxLayout;
    head->addWidget(IconLabel(QStyle::SP_MessageBoxInformation, 32, this));
    auto* texts = new QVBoxLayout;
    auto* titleLabel = new QLabel(title, this);
    QFont big = titleLabel->font();
    big.setPointSizeF(big.pointSizeF() * 1.25);
    big.setBold(true);
    titleLabel->setFont(big);
    titleLabel->setStyleSheet(QStringLiteral("color: #1f3f8f;"));
    titleLabel->setWordWrap(true);
    texts->addWidget(titleLabel);
    auto* textLabel = new QLabel(text, this);
    textLabel->setWordWrap(true);
    texts->addWidget(textLabel);
    head->addLayout(texts, 1);
    layout->addLayout(head);

    // Long lists (many variables) scroll instead of growing past the screen.
    auto* box = new QWidget;
    auto* boxLayout = new QVBoxLayout(box);
    boxLayout->setContentsMargins(40, 4, 4, 4);
    for (int i = 0; i < choices.size(); ++i) {
        auto* radio = new QRadioButton(choices[i], box);
        // The button's id is its index in choices; selected() and select() depend on this.
        group_->addButton(radio, i);
        boxLayout->addWidget(radio);
    }
    // Takes up the spare height, so that a short list stays together at the top.
    boxLayout->addStretch();
    auto* scroll = new QScrollArea(this);
    scroll->setWidget(box);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // Room for at most eight rows before scrolling: 3 choices ask for 3 * 26 + 10 = 88 pixels, 8
    // or more for 218.
    scroll->setMinimumHeight(std::min<int>(static_cast<int>(choices.size()), 8) * 26 + 10);
    layout->addWidget(scroll, 1);
    // With no choices there is no button 0, and nothing is checked.
    if (auto* first = group_->button(0)) first->setChecked(true);

    auto* buttonBox = new QDialogButtonBox(this);
    // This form has no Cancel button, but Esc or the window's frame can still reject the dialog.
    if (buttons == Buttons::Okie) {
        QPushButton* ok = buttonBox->addButton(QStringLiteral("Ôkiê"), QDialogButtonBox::AcceptRole);
        ok->setDefault(true);
    } else {
        buttonBox->addButton(QDialogButtonBox::Ok)->setDefault(true);
        buttonBox->addButton(QStringLiteral("Hủy"), QDialogButtonBox::RejectRole);
    }
    connect(buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttonBox);

    if (footer) {
        auto* line = new QFrame(this);
        line->setFrameShape(QFrame::HLine);
        line->setFrameShadow(QFrame::Sunken);
        layout->addWidget(line);
        auto* foot = new QHBoxLayout;
        foot->addWidget(IconLabel(QStyle::SP_MessageBoxInformation, 16, this));
        foot->addWidget(new QLabel(QStringLiteral("Máy tính: thiết kế Tevanin"), this), 1);
        layout->addLayout(foot);
    }
    setWindowIcon(style()->standardIcon(QStyle::SP_MessageBoxInformation));
    setMinimumWidth(std::max(420, TitleWidth(this)));
}

int ChoiceDialog::selected() const {
    // checkedId() is -1 when nothing is checked, which becomes 0 here, so callers never get a
    // negative index.
    return std::max(0, group_->checkedId());
}

void ChoiceDialog::select(int index) {
    // An index without a button leaves the selection alone. The group is exclusive, so checking
    // one button unchecks the other.
    if (auto* b = group_->button(index)) b->setChecked(true);
}

// ---- the real host ----

std::optional<std::string> QtHost::InputBox(const std::string& caption, const std::string& prompt,
                                            const std::string& defaultText) {
    InputBoxDialog dialog(Q(caption), Q(prompt), Q(defaultText), DialogParent());
    // Cancel is told apart from an empty text confirmed with OK: the first gives nullopt, the
    // second an empty string.
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return S(dialog.answer());
}

void QtHost::ShowMessage(const std::string& text) {
    MessageBox box(QMessageBox::Information, ProgramTitle(), Q(text), QMessageBox::Ok, DialogParent());
    box.exec();
}

int QtHost::Choose(const ChoiceRequest& request) {
    QStringList choices;
    for (const std::string& c : request.choices) choices << Q(c);
    ChoiceDialog dialog(Q(request.caption), Q(request.title), Q(request.text), choices, ChoiceDialog::Buttons::Okie,
                        true, DialogParent());
    // A rejected dialog counts as the first choice, even if another one was selected when it
    // closed.
    return dialog.exec() == QDialog::Accepted ? dialog.selected() : 0;
}

bool QtHost::AllowSecondCopy() {
    ChoiceDialog dialog(ProgramTitle(), QStringLiteral("Cảnh báo, 1 phiên bản của chương trình đang chạy"),
                        QStringLiteral("Chọn chế độ nào?"),
                        {QStringLiteral("Thoát khỏi chương trình"), QStringLiteral("Mở thêm nữa!")},
                        ChoiceDialog::Buttons::OkCancel, false, nullptr);
    dialog.exec();
    // Index 1 is the choice to open another copy. Index 0, to exit, is pre-selected, so a box
    // closed untouched answers false.
    return dialog.selected() == 1;
}

namespace {
QWidget* ParentOr(QWidget* parent) {
    return parent ? parent : DialogParent();
}
} // namespace

Answer QtHost::AskYesNoCancel(QWidget* parent, const QString& text) {
    MessageBox box(QMessageBox::Warning, ProgramTitle(), text, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                   ParentOr(parent));
    switch (box.exec()) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    // Esc and the frame's close button arrive here too, since QMessageBox treats them as its
    // Cancel button.
    default:
        return Answer::Cancel;
    }
}

QString QtHost::OpenFileName(QWidget* parent, const QString& title) {
    return QFileDialog::getOpenFileName(ParentOr(parent), title, QString(), QString(), nullptr,
                                        QFileDialog::DontUseNativeDialog);
}

QString QtHost::SaveFileName(QWidget* parent, const QString& title, const QString& preset, const QStringList& filters,
                             int& filter, bool confirmOverwrite) {
    QFileDialog dialog(ParentOr(parent), title, QString(), filters.join(";;"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // Qt's option is the negative one, so the flag is inverted: confirmOverwrite true leaves Qt's
    // own question on.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !confirmOverwrite);
    if (!preset.isEmpty()) dialog.selectFile(preset);
    // filter goes in as the index of the filter to start with and comes back as the one the user
    // chose. An index out of range leaves the dialog's own first filter selected.
    if (filter >= 0 && filter < filters.size()) dialog.selectNameFilter(filters[filter]);
    // On Cancel the path is empty and filter keeps the caller's value, because it is written only
    // after this check.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    filter = static_cast<int>(filters.indexOf(dialog.selectedNameFilter()));
    return dialog.selectedFiles().first();
}

bool QtHost::ConfirmOverwrite(QWidget* parent, const QString& path) {
    MessageBox box(QMessageBox::Question, ProgramTitle(),
                   QString::fromUtf8("Tệp %1 đã có, bạn muốn ghi đè lên nó không?").arg(path),
                   QMessageBox::Yes | QMessageBox::No, ParentOr(parent));
    // Only an explicit Yes allows overwriting; closing the box in any other way counts as No.
    return box.exec() == QMessageBox::Yes;
}

namespace {
// Not owned: whoever sets a host must keep it alive until another one, or nullptr, is set.
UiHost* g_host = nullptr;
} // namespace

UiHost& CurrentUiHost() {
    // Built on the first call and kept until the program ends, so the reference stays valid
    // between calls.
    static QtHost real;
    return g_host ? *g_host : real;
}

void SetUiHost(UiHost* host) {
    g_host = host;
    // g_host must be set first, as CurrentUiHost reads it. With nullptr the engine's state gets
    // the real host again, never a null pointer.
    State().host = &CurrentUiHost();
}

} // namespace drovane::ui
