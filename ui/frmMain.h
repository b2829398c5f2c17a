#pragma once

#include "BoardInterface.h"
#include "DialogsInterface.h"
#include "ProgramInterface.h"
#include "QTable.h"
#include "Twips.h"

#include <QMainWindow>
#include <QString>

#include <array>
#include <string_view>

class QLabel;
class QMenu;

namespace ordavia::ui {

class BoardButton;
class BoardShape;
class LoadedWindows;
class SettingsStore;

// What the board and its window show before the game flow changes anything.
namespace startup {
inline constexpr std::string_view Caption = "オルダヴィア"; // the window's and Title(0)'s
inline constexpr std::string_view Version = "Version 1.1";
inline constexpr std::string_view Credits = "制作：ordavia 開発チーム";
inline constexpr std::string_view Open = "問題を開く";
inline constexpr std::string_view ResultHeading = "結果発表";
inline constexpr std::string_view Points = "点";
} // namespace startup

// The client area, from which every board place is measured.
inline constexpr TwipRect ClientArea{0, 0, 4575, 3735};

// What the main window needs of the platform.
struct FormPlatform {
    DialogsInterface& dialogs;
    ProgramInterface& program;
    SettingsStore& settings;
    LoadedWindows& windows;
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

    void SetCaption(Element element, int index, std::string_view caption) override;
    void SetVisible(Element element, int index, bool visible) override;

    // The widget that shows an element.
    QWidget* ElementWidget(Element element, int index) const;
    QString Caption(Element element, int index) const;
    // Shape1 and Shape2, by their number.
    BoardShape* Shape(int number) const;
    QWidget* Client() const { return client_; }

    // Places everything for a screen of this logical DPI; the window does it
    // itself when it moves to another screen.
    void ApplyDpi(double dpiX, double dpiY);

signals:
    // The Load event of the window.
    void FormLoad();
    // The Click event of CBottun(index).
    void CBottunClick(int index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void FormUnload();
    void FollowScreen();
    void Rescale();
    QLabel* Label(Element element, int index) const;

    FormPlatform platform_;
    ordavia::QTable table_;
    bool loaded_ = false;
    bool followingScreen_ = false;

    QWidget* client_ = nullptr;
    QMenu* mnuFile = nullptr;
    QMenu* mnuView = nullptr;
    QMenu* mnuHelp = nullptr;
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
