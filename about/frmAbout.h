#pragma once

#include "DialogsInterface.h"
#include "ProgramStarterInterface.h"
#include "RegistryInterface.h"
#include "Twips.h"

#include <QDialog>

#include <array>
#include <string>
#include <string_view>

class QLabel;
class QPushButton;

namespace ordavia::ui {
class DialogProvider;
class QtDialogs;
} // namespace ordavia::ui

namespace ordavia::about {

class PictureBox;

namespace texts {
inline constexpr std::string_view Caption = "ﾊﾞｰｼﾞｮﾝ情報";
inline constexpr std::string_view Notice = "著作権者：ordavia 開発チーム\n作成：2026年";
inline constexpr std::string_view OK = "OK";
inline constexpr std::string_view SysInfo = "ｼｽﾃﾑ情報(&S)...";
inline constexpr std::string_view SysInfoUnavailable = "現時点ではｼｽﾃﾑ情報を使用できません";
} // namespace texts

// The client area, from which every place on the dialog is measured.
inline constexpr ui::TwipRect AboutClientArea{0, 0, 5865, 3525};

// What the dialog needs of the platform.
struct AboutPlatform {
    DialogsInterface& dialogs;
    RegistryInterface& registry;
    ProgramStarterInterface& programs;
};

// Title, version and credits, and the way to the system-information tool.
// Made with its owner, it is centred on it and stays out of the task bar;
// exec() shows it modal.
class frmAbout : public QDialog {
    Q_OBJECT
public:
    frmAbout(AboutPlatform platform, QWidget* owner);
    ~frmAbout() override;

    // Starts the system-information tool, or says that it cannot.
    void StartSysInfo();

    // Reads the string value SubKeyRef of the key KeyName under KeyRoot into
    // KeyVal (UTF-8). True whenever the value was read, whatever its type;
    // a value that is not a string leaves KeyVal empty.
    bool GetKeyValue(RegKey KeyRoot, const std::string& KeyName, const std::string& SubKeyRef, std::string& KeyVal);

    // Places everything for a screen of this logical DPI; the dialog does it
    // itself when it moves to another screen.
    void ApplyDpi(double dpiX, double dpiY);

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void FollowDpi();

    AboutPlatform platform_;

    PictureBox* picIcon = nullptr;
    QLabel* Label1 = nullptr;
    std::array<QLabel*, 3> VTitle{}; // (1) and (2); there is no VTitle(0)
    std::array<QWidget*, 2> Line1{};
    QLabel* Label2 = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdSysInfo = nullptr;
};

// What one showing of the dialog uses; its own boxes are centred on it.
struct AboutShowing {
    ui::QtDialogs& boxes;
    RegistryInterface& registry;
    ProgramStarterInterface& programs;
};

// Shows a new dialog, modal over its owner, until it is closed.
void ShowAbout(AboutShowing parts, ui::DialogProvider& provider, QWidget* owner);

} // namespace ordavia::about
