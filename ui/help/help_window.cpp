// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/help/help_window.h"

#include <QEvent>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>

#include "engine/core/version.h"
#include "engine/store/data_files.h"
#include "engine/text/rtf.h"
#include "engine/text/text_file.h"
#include "ui/common/tool_windows.h"
#include "ui/common/window_look.h"

namespace drovane::ui {

namespace {
// Shows the user guide, rich or plain text, in one shared window that is created on first demand
// and reused until destroyed. Gaining activation makes the window read its file again; a
// successful read replaces the whole document, and the version text is added after it. RenderRtf
// does the conversion of parsed paragraphs and needs only a document, not the window.
HelpWindow* g_about = nullptr;
constexpr qreal kTwipsPerPoint = 20.0;
} // namespace

HelpWindow::HelpWindow(QWidget* parent) : QWidget(parent, Qt::Window), helpText_(new QTextBrowser(this)) {
    setObjectName(QStringLiteral("helpWindow"));
    setWindowTitle(QStringLiteral("Hướng dẫn sử dụng công cụ toán học"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    helpText_->setObjectName(QStringLiteral("helpText"));
    // Typing changes only the document in memory, and the next successful load replaces it.
    helpText_->setReadOnly(false);
    helpText_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    helpText_->setFont(DesktopFont());
    // This notice stays on view until a load succeeds.
    helpText_->setPlainText(QStringLiteral("Không Mở Tệp Hướng dẫn\n"));
    AppendAbout();
    layout->addWidget(helpText_);
    resize(589, 549);
}

bool HelpWindow::LoadHelp(const QString& fileName) {
    std::string bytes;
    // The file is read before the document is touched, so a failure leaves the old content whole.
    if (!ReadFileBytes(FindDataFile(fileName.toStdString()), bytes)) return false;
    QTextDocument* doc = helpText_->document();
    if (IsRtf(bytes)) {
        RenderRtf(ParseRtf(bytes), *doc);
    } else {
        doc->setPlainText(QString::fromStdString(DecodeText(bytes)));
    }
    AppendAbout();
    helpText_->moveCursor(QTextCursor::Start);
    return true;
}

// Whatever the guide says, the window ends with the program's version, copyright and licence.
void HelpWindow::AppendAbout() {
    QTextCursor c(helpText_->document());
    c.movePosition(QTextCursor::End);
    // The first break ends the last paragraph; the second leaves an empty one before the version
    // text.
    c.insertBlock();
    c.insertBlock();
    c.insertText(QString::fromStdString(VersionText("Drovane")).trimmed());
}

void HelpWindow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Qt sends this event on losing activation too, hence the second test.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) LoadHelp();
}

void RenderRtf(const RtfDocument& rtf, QTextDocument& target) {
    target.clear();
    QTextCursor c(&target);
    const QFont base = target.defaultFont();
    bool first = true;
    for (const RtfParagraph& p : rtf.paragraphs) {
        QTextBlockFormat block;
        switch (p.alignment) {
        case RtfAlignment::Left:
            block.setAlignment(Qt::AlignLeft);
            break;
        case RtfAlignment::Centre:
            block.setAlignment(Qt::AlignHCenter);
            break;
        case RtfAlignment::Right:
            block.setAlignment(Qt::AlignRight);
            break;
        case RtfAlignment::Justified:
            block.setAlignment(Qt::AlignJustify);
            break;
        }
        // 720 twips are 36 points, which makes 48 pixels at 96 to the inch.
        auto pixels = [](int twips) { return twips / kTwipsPerPoint * 96.0 / 72.0; };
        block.setLeftMargin(pixels(p.leftIndentTwips));
        block.setTextIndent(pixels(p.firstLineIndentTwips));
        block.setTopMargin(pixels(p.spaceBeforeTwips));
        block.setBottomMargin(pixels(p.spaceAfterTwips));
        // A cleared document still holds one empty block. The first paragraph takes it over, as
        // inserting another would leave a blank line on top.
        if (first) {
            c.setBlockFormat(block);
            first = false;
        } else {
            c.insertBlock(block);
        }
        for (const RtfRun& run : p.runs) {
            QTextCharFormat f;
            f.setFontWeight(run.bold ? QFont::Bold : QFont::Normal);
            f.setFontItalic(run.italic);
            f.setFontUnderline(run.underline);
            // Sizes come in half points, so 24 means 12 points. Without one the document's font
            // decides, and 9 stands in when that font is sized in pixels and reports no point
            // size.
            if (run.halfPoints > 0)
                f.setFontPointSize(run.halfPoints / 2.0);
            else
                f.setFontPointSize(base.pointSizeF() > 0 ? base.pointSizeF() : 9);
            if (run.hasColour) f.setForeground(QColor::fromRgb(run.colour));
            QString text = QString::fromStdString(run.text);
            // A plain newline would make insertText start a new block; the separator breaks the
            // line within the paragraph.
            text.replace(QLatin1Char('\n'), QChar::LineSeparator);
            c.insertText(text, f);
        }
    }
}

void CreateHelpWindow() {
    if (g_about) return;
    g_about = new HelpWindow;
    AddCloseKeys(g_about);
}

HelpWindow* TheHelpWindow() {
    return g_about;
}

void DestroyHelpWindow() {
    // The pointer is reset so that a later show builds a new window instead of using the deleted
    // one.
    delete g_about;
    g_about = nullptr;
}

void ShowHelpWindow() {
    CreateHelpWindow();
    g_about->show();
    g_about->raise();
    g_about->activateWindow();
}

} // namespace drovane::ui
