// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMainWindow>
#include <QPoint>
#include <QRect>
#include <QStringList>

#include <string>
#include <vector>

#include "ui/common/tool_windows.h"

class QAction;
class QActionGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QStatusBar;
class QSystemTrayIcon;
class QTextEdit;
class QToolButton;
class QWidget;

namespace drovane {
struct HistoryEntry;
}

namespace drovane::ui {

class HistoryView;

// The calculator window. The first instance is the program's main window; "Thêm cửa sổ nữa" opens more,
// each with its own history, input list and ticks, all sharing the engine's state.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    static MainWindow* CreateFirst();
    static MainWindow* First();
    // Every main window, the first one included, at the end of the program.
    static void DestroyAll();
    explicit MainWindow(bool first, QWidget* parent = nullptr);
    ~MainWindow() override;

    // The 46 examples of the input's drop-down list.
    static const QStringList& Examples();

    // The widgets, named by their role; public for the tests that drive them.
    QComboBox* inputList_;
    QLineEdit* previewEdit_;
    QComboBox* decimalsList_;
    HistoryView* history_;
    QToolButton* computeButton_;
    QStatusBar* statusBar_;
    QLabel* resultPanel_;
    QLabel* messagePanel_;
    QSystemTrayIcon* trayIcon_ = nullptr;
    QMenu* smallMenu_; // the arrow of "Tính" and the tray icon
    QMenu* historyMenu_;

    // The input line with the preview, and the history, in global coordinates: what other windows should not cover.
    MainWork WorkArea() const;

    // History lines from the top (0 is the newest).
    int HistoryCount() const;
    QString HistoryLine(int index) const;
    QColor HistoryColour(int index) const;
    Qt::Alignment HistoryAlignment(int index) const;

    // Menu actions, looked up by their caption for tests and the tool windows.
    QAction* FindAction(const QString& caption) const;
    bool addsResultsToHistory() const { return addResults_; }

public slots:
    void PreviewInput();
    void Compute();
    void ChooseDecimals(int index);
    void ListVariables();
    void ListFunctions();
    void ClearInput();
    void ClearHistory();
    void DefineFunction();
    void EditFunction();
    void DeleteFunction();
    void DeleteVariable();
    void ResetMemory();
    void SaveMemory();
    void LoadMemory();
    void ExactFactorialCommand();
    void ShowRpn();
    void ToFractionCommand();
    void ToggleAsk();
    void ToggleAddResults();
    void ToggleStayOnTop();
    void TogglePrimes();
    void SetAngle(int code);
    void OpenAnotherWindow();
    void ShowHelp();
    void ToggleFirstWindow();
    void CopyPreview();
    void DeleteAns();
    // "Xóa lịch sử": the pane, the recall and the drop-down's entries, and the kept history.
    void ForgetHistory();
    void ToggleKeepHistory();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildWidgets();
    void BuildMenus();
    void BuildSmallMenus();
    void BuildTray();
    QAction* AddItem(QMenu* menu, const QString& caption, const QString& hint, void (MainWindow::*slot)());
    void InsertTop(const QString& text, const QColor& colour, Qt::Alignment alignment = Qt::AlignLeft);
    void InsertListing(const std::vector<std::string>& lines);
    void SyncDecimals();
    // The kept calculations of earlier runs, newest on top, under a thin line from this run's lines.
    void RestoreHistory();
    void InsertCalculation(const HistoryEntry& entry);
    bool RecallHistory(int step);
    void FocusInput();
    int Px(int designPixels) const;

    bool first_;
    bool addResults_ = true;
    QWidget* top_;
    QLabel* inputLabel_;
    QLabel* decimalsLabel_;
    QList<QAction*> actions_;
    QAction* stayOnTopAction_ = nullptr;
    QAction* primesAction_ = nullptr;
    QAction* askAction_ = nullptr;
    QAction* addResultsAction_ = nullptr;
    QAction* keepHistoryAction_ = nullptr;
    QPoint viewerMenuPos_;
    QStringList recall_; // inputs put into the history, oldest first
    int recallIndex_ = -1;
    QString recallDraft_;
};

} // namespace drovane::ui
