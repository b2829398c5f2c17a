#pragma once

#include "Announcer.h"
#include "BoardInterface.h"
#include "BoardView.h"
#include "DialogsInterface.h"
#include "Failures.h"
#include "ImageList.h"
#include "ProgramInterface.h"
#include "QuestionTable.h"
#include "Twips.h"

#include <QDateTime>
#include <QMainWindow>
#include <QString>

#include <array>
#include <functional>
#include <string_view>

class QAction;

namespace ordavia::ui {

class BoardShape;
class LoadedWindows;
class SettingsStore;
class StatusBar;
class ToolBar;

namespace MainWindowTexts {
// The menu bar's menus and their entries.
inline constexpr std::string_view FileMenu = "ファイル(&A)";
inline constexpr std::string_view OpenEntry = "データを開く";
inline constexpr std::string_view SaveResultEntry = "結果を保存";
inline constexpr std::string_view PreviewEntry = "印刷プレビュー";
inline constexpr std::string_view PrintEntry = "印刷";
inline constexpr std::string_view QuitEntry = "終了する";
inline constexpr std::string_view ViewMenu = "表示(&V)";
inline constexpr std::string_view ToolBarEntry = "ツールバー";
inline constexpr std::string_view StatusBarEntry = "ステータスバー";
inline constexpr std::string_view HelpMenu = "ヘルプ";
inline constexpr std::string_view AboutEntry = "バージョン情報";

// The toolbar's buttons, which are also their keys, and what "上書き保存"
// says.
inline constexpr std::string_view OpenButton = "開く";
inline constexpr std::string_view SaveButton = "上書き保存";
inline constexpr std::string_view PrintButton = PrintEntry;
inline constexpr std::string_view SaveButtonMessage = " '上書き保存' ﾎﾞﾀﾝのｺｰﾄﾞを追加します。";

// What a screen reader is told, beside the board's own texts: which question
// of how many is on show, and each board button after its key.
inline constexpr std::string_view QuestionNumberSpoken = "第%1問（全%2問）";
inline constexpr std::string_view ButtonSpoken = "%1、%2";
} // namespace MainWindowTexts

// The bars, over the board.
inline constexpr TwipRect ToolBarPlace{0, 0, 4575, 420};
inline constexpr TwipRect StatusBarPlace{0, 3465, 4575, 270};

// What the main window needs of the platform.
struct MainWindowPlatform {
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

    std::function<void(Failures)> load;
    std::function<void()> saveResult;
    std::function<void()> showPreview;
    std::function<void(Failures)> print;
    // Shows the About dialog modal over the window.
    std::function<void()> showAbout;
};

// The game board window. It owns the question table, the board and its
// bars, hands each press of a board button on, and closes tidily.
class MainWindow : public QMainWindow, public BoardInterface {
    Q_OBJECT
public:
    explicit MainWindow(MainWindowPlatform platform, QWidget* parent = nullptr);
    ~MainWindow() override;

    QuestionTable& Questions() { return questions_; }

    // Loads the window once: it joins the loaded windows and Loaded runs.
    void Load();

    // Asks "本当に終了しますか？" and ends the program at once on Yes.
    void ConfirmQuit();

    void SetMenuOperations(MenuOperations operations) { operations_ = std::move(operations); }

    void SetCaption(BoardElement element, std::string_view caption) override;
    void SetVisible(BoardElement element, bool visible) override;
    void SetQuestionNumber(int number) override;

    // What the board shows, as a screen reader is told it whenever it
    // changes: the labels top to bottom, those on one line read together,
    // the question's number before the question, then each button after
    // its key, a sentence each.
    QString Reading() const;

    // The widget that shows an element.
    QWidget* Widget(BoardElement element) const { return board_->Widget(element); }
    QString Caption(BoardElement element) const { return board_->Caption(element); }
    // The dark green board behind the texts, and the strip under it.
    BoardShape* BoardBackground() const { return board_->BoardBackground(); }
    BoardShape* Strip() const { return board_->Strip(); }
    // The client area: the board, with the bars over it.
    QWidget* Client() const { return board_; }
    ToolBar* ToolBarControl() const { return toolBar_; }
    StatusBar* StatusBarControl() const { return statusBar_; }
    const ImageList& ToolbarPictures() const { return toolbarPictures_; }

    // Places everything for a screen of this logical DPI; the window does it
    // itself when it moves to another screen.
    void ApplyDpi(double dpiX, double dpiY);

signals:
    // The window has loaded: the game flow resets.
    void Loaded();
    void ButtonPressed(ordavia::BoardButton button);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void MakeMenus();
    void MakeBars();
    void ToggleToolBar();
    void ToggleStatusBar();
    void UnloadOthersAndStorePlacement();
    void Rescale();
    // The board has changed: the reader is told once the change is done,
    // and, while another window has the keyboard, once the board has it
    // again.
    void ReadSoon();
    void ReadNow();

    MainWindowPlatform platform_;
    MenuOperations operations_;
    QuestionTable questions_;
    bool loaded_ = false;
    bool placed_ = false; // once ApplyDpi has run
    double dpiX_ = 96;    // of the screen the places are for
    double dpiY_ = 96;

    BoardView* board_ = nullptr;
    QAction* toolBarToggle_ = nullptr;
    QAction* statusBarToggle_ = nullptr;
    ImageList toolbarPictures_;
    ToolBar* toolBar_ = nullptr;
    StatusBar* statusBar_ = nullptr;

    Announcer announcer_{*this};
    int questionNumber_ = 0;
    bool readingDue_ = true; // the title screen is new to a reader too
    bool readingQueued_ = false;
};

} // namespace ordavia::ui
