#pragma once

#include "DialogsInterface.h"
#include "ProgramStarterInterface.h"
#include "RegistryInterface.h"
#include "Twips.h"

#include <QDialog>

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

// What the dialog says, beside the program's name, version and credits.
namespace AboutDialogTexts {
inline constexpr std::string_view Caption = "ﾊﾞｰｼﾞｮﾝ情報";
inline constexpr std::string_view Notice = "著作権者：ordavia 開発チーム\n作成：2026年";
inline constexpr std::string_view OK = "OK";
inline constexpr std::string_view SystemInfo = "ｼｽﾃﾑ情報(&S)...";
inline constexpr std::string_view SystemInfoUnavailable = "現時点ではｼｽﾃﾑ情報を使用できません";
} // namespace AboutDialogTexts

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
class AboutDialog : public QDialog {
    Q_OBJECT
public:
    AboutDialog(AboutPlatform platform, QWidget* owner);
    ~AboutDialog() override;

    // Starts the system-information tool, or says that it cannot.
    void StartSystemInformation();

    // Reads the string value `valueName` of the key `keyPath` under `root`
    // into `value` (UTF-8). True whenever the value was read, whatever its
    // type; a value that is not a string leaves `value` empty.
    bool ReadRegistryText(RegistryKey root, const std::string& keyPath, const std::string& valueName,
                          std::string& value);

    // Places everything for a screen of this logical DPI; the dialog does it
    // itself when it moves to another screen.
    void ApplyDpi(double dpiX, double dpiY);

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void FollowDpi();

    AboutPlatform platform_;

    PictureBox* icon_ = nullptr;
    QLabel* title_ = nullptr;
    QLabel* version_ = nullptr;
    QLabel* credits_ = nullptr;
    // The etched separator: a grey line over a white one.
    QWidget* separatorShadow_ = nullptr;
    QWidget* separatorLight_ = nullptr;
    QLabel* notice_ = nullptr;
    QPushButton* okButton_ = nullptr;
    QPushButton* systemInfoButton_ = nullptr;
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
