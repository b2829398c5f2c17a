#pragma once

#include "DialogsInterface.h"
#include "GameState.h"
#include "ResultSheet.h"
#include "Twips.h"

#include <QLineEdit>
#include <QWidget>

#include <array>
#include <string>
#include <string_view>

class QPushButton;

namespace ordavia::ui {

class LoadedWindows;

namespace PreviewWindowTexts {
inline constexpr std::string_view Caption = "印刷プレビュー";
inline constexpr std::string_view Back = "戻る";
} // namespace PreviewWindowTexts

// A line of the preview: a text box that the player may edit. A line wider
// than its box ends in "…" while it is not being edited, and its tooltip
// and its accessible name hold it whole.
class PreviewLineBox : public QLineEdit {
    Q_OBJECT
public:
    explicit PreviewLineBox(QWidget* parent);

    // What the box draws while it is not being edited.
    QString Shown() const;
    // Where the box draws its line, as the toolkit's text box does.
    QRect LineRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void FollowText();
};

// The client area, from which every place in the window is measured.
inline constexpr TwipRect PreviewClientArea{0, 0, 4680, 3195};

// The preview window: the result sheet's five preview lines on a white
// sheet, in text boxes the player may edit, and a button that puts it away.
// Closing it unloads it, and it deletes itself, so make it with new. Put
// away or closed while it has the keyboard, it gives the keyboard back to
// the main window.
class PreviewWindow : public QWidget {
    Q_OBJECT
public:
    PreviewWindow(const GameState& state, DialogsInterface& dialogs, LoadedWindows& windows, QWidget* parent = nullptr);
    ~PreviewWindow() override;

    // The Load of the window: asks the handle name and fills the texts, then
    // joins the loaded windows. False when the player cancelled; the window
    // then stays unloaded and should be thrown away.
    bool Load();
    // Until the player closes the window; a closed one deletes itself.
    bool IsLoaded() const { return loaded_; }

    // Whether the texts were made from the result now in the game state.
    bool DescribesResult() const;
    // Asks the handle name again and makes the texts anew; false, with the
    // texts left alone, when the player cancelled.
    bool FillTexts();

    // The white sheet behind the lines.
    QLineEdit* Sheet() const { return sheet_; }
    QPushButton* BackButton() const { return backButton_; }
    // The box that shows a preview line (PreviewLine::Score and so on).
    QLineEdit* Line(std::size_t previewLine) const { return lines_.at(previewLine); }

    // Places everything for a screen of this logical DPI; the window does it
    // itself when it moves to another screen.
    void ApplyDpi(double dpiX, double dpiY);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void PutAway();
    // The main window, where the keyboard goes back to.
    QWidget* Board() const;
    void ApplyScreenDpi();
    void Place();
    static int WidthNeeded(const QLineEdit& box);

    const GameState& state_;
    DialogsInterface& dialogs_;
    LoadedWindows& windows_;
    bool loaded_ = false;
    double dpiX_ = 96;
    double dpiY_ = 96;

    // What the texts were made from.
    std::string handleName_;
    PreviewLines made_{};

    QLineEdit* sheet_ = nullptr;
    QPushButton* backButton_ = nullptr;
    std::array<QLineEdit*, 5> lines_{}; // by preview line
};

} // namespace ordavia::ui
