// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class QTextBrowser;
class QTextDocument;

namespace drovane {
struct RtfDocument;
}

namespace drovane::ui {

// The help window: the user guide "Help.rtf" from the working folder, read again at every activation.
class HelpWindow : public QWidget {
    Q_OBJECT
public:
    explicit HelpWindow(QWidget* parent = nullptr);
    QTextBrowser* helpText_;
    // Replaces the view's content by the file's; false (and the view unchanged) when it cannot be read.
    bool LoadHelp(const QString& fileName = QStringLiteral("Help.rtf"));

private:
    void AppendAbout();

protected:
    void changeEvent(QEvent* event) override;
};

// Fills a document with the reader's paragraphs and their character formats.
void RenderRtf(const RtfDocument& rtf, QTextDocument& target);

void CreateHelpWindow();
HelpWindow* TheHelpWindow();
void ShowHelpWindow();
void DestroyHelpWindow();

} // namespace drovane::ui
