#pragma once

#include "BoardInterface.h"
#include "DialogsInterface.h"
#include "Failures.h"
#include "ImageList.h"
#include "ProgramInterface.h"
#include "QTable.h"
#include "Twips.h"

#include <QDateTime>
#include <QMainWindow>
#include <QString>

#include <array>
#include <functional>
#include <string_view>

class QAction;
class QLabel;
class QMenu;

namespace ordavia::ui {

class BoardButton;
class BoardShape;
class LoadedWindows;
class SettingsStore;
class StatusBar;
class ToolBar;

// What the board and its window show before the game flow changes anything.
namespace startup {
inline constexpr std::string_view Caption = "オルダヴィア"; // the window's and Title(0)'s
inline constexpr std::string_view Version = "Version 1.1";
inline constexpr std::string_view Credits = "制作：ordavia 開発チーム";
inline constexpr std::string_view Open = "問題を開く";
inline constexpr std::string_view ResultHeading = "結果発表";
inline constexpr std::string_view Points = "点";
} // namespace startup

// The menu bar's captions.
namespace menu {
inline constexpr std::string_view File = "ファイル(&A)";
inline constexpr std::string_view FileOpen = "データを開く";
inline constexpr std::string_view FileClose = "結果を保存";
inline constexpr std::string_view PrintPreview = "印刷プレビュー";
inline constexpr std::string_view FilePrint = "印刷";
inline constexpr std::string_view FileExit = "終了する";
inline constexpr std::string_view View = "表示(&V)";
inline constexpr std::string_view ViewToolbar = "ツールバー";
inline constexpr std::string_view ViewStatusBar = "ステータスバー";
inline constexpr std::string_view Help = "ヘルプ";
inline constexpr std::string_view HelpAbout = "バージョン情報";
} // namespace menu

// The toolbar's button keys, and what "上書き保存" says.
namespace toolbar {
inline constexpr std::string_view Open = "開く";
inline constexpr std::string_view Save = "上書き保存";
inline constexpr std::string_view Print = menu::FilePrint;
inline constexpr std::string_view SaveMessage = " '上書き保存' ﾎﾞﾀﾝのｺｰﾄﾞを追加します。";
} // namespace toolbar

// The client area, from which every board place is measured.
inline constexpr TwipRect ClientArea{0, 0, 4575, 3735};
// The bars, over the board.
inline constexpr TwipRect ToolBarPlace{0, 0, 4575, 420};
inline constexpr TwipRect StatusBarPlace{0, 3465, 4575, 270};

// What the main window needs of the platform.
struct FormPlatform {
    DialogsInterface& dialogs;
    ProgramInterface& program;
    SettingsStore& settings;
    LoadedWindows& windows;
    // What the status bar reads the date and the time from.
    std::function<QDateTime()> clock = &QDateTime::currentDateTime;
};

// The operations of the other parts that the menus and the toolbar run,
// handed to the window once they exist. One left empty does nothing.
struct MenuOperations {
    using Failures = ordavia::Failures;

    std::function<void(Failures)> Load;
    std::function<void()> ResultSave;
    std::function<void()> PrintPreview;
    std::function<void(Failures)> FilePrint;
    // Shows the About dialog modal over the window.
    std::function<void()> About;
};

// The game board window. It owns the question table and every board
// element, hands each press of a board button on, and closes tidily.
class frmMain : public QMainWindow, public BoardInterface {
    Q_OBJECT
public:
    explicit frmMain(FormPlatform platform, QWidget* parent = nullptr);
    ~frmMain() override;

    ordavia::QTable& QTable() { return table_; }

    // Loads the window once: it joins the loaded windows and FormLoad runs.
    void Load();
    bool IsLoaded() const { return loaded_; }

    // The exit confirmation.
    void Fin();

    void SetMenuOperations(MenuOperations operations) { operations_ = std::move(operations); }

    void SetCaption(Element element, int index, std::string_view caption) override;
    void SetVisible(Element element, int index, bool visible) override;

    // The widget that shows an element.
    QWidget* ElementWidget(Element element, int index) const;
    QString Caption(Element element, int index) const;
    // Shape1 and Shape2, by their number.
    BoardShape* Shape(int number) const;
    QWidget* Client() const { return client_; }
    ToolBar* ToolBarControl() const { return tbToolBar; }
    StatusBar* StatusBarControl() const { return sbStatusBar; }
    const ImageList& ToolbarIcons() const { return imlToolbarIcons; }

    // Places everything for a screen of this logical DPI; the window does it
    // itself when it moves to another screen.
    void ApplyDpi(double dpiX, double dpiY);

signals:
    // The Load event of the window.
    void FormLoad();
    // The Click event of CBottun(index).
    void CBottunClick(int index);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void MakeMenus();
    void MakeBars();
    void mnuViewToolbarClick();
    void mnuViewStatusBarClick();
    void tbToolBarButtonClick(const QString& key);
    void FormUnload();
    void Rescale();
    QLabel* Label(Element element, int index) const;

    FormPlatform platform_;
    MenuOperations operations_;
    ordavia::QTable table_;
    bool loaded_ = false;

    QWidget* client_ = nullptr;
    QMenu* mnuFile = nullptr;
    QMenu* mnuView = nullptr;
    QMenu* mnuHelp = nullptr;
    QAction* mnuFileOpen = nullptr;
    QAction* mnuFileClose = nullptr;
    QAction* mnuFileBar0 = nullptr;
    QAction* mnuPrintPreview = nullptr;
    QAction* mnuFilePrint = nullptr;
    QAction* mnuFileBar1 = nullptr;
    QAction* mnuFileExit = nullptr;
    QAction* mnuViewToolbar = nullptr;
    QAction* mnuViewStatusBar = nullptr;
    QAction* mnuHelpAbout = nullptr;
    ImageList imlToolbarIcons;
    ToolBar* tbToolBar = nullptr;
    StatusBar* sbStatusBar = nullptr;
    BoardShape* Shape1 = nullptr;
    BoardShape* Shape2 = nullptr;
    QLabel* BBoard = nullptr;
    std::array<QLabel*, 3> Kekka{};
    QLabel* KLevel = nullptr;
    QLabel* KTen = nullptr;
    std::array<QLabel*, 3> Title{};
    std::array<BoardButton*, 3> CBottun{};
};

} // namespace ordavia::ui
