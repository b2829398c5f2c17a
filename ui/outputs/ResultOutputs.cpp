#include "ResultOutputs.h"

#include "ApplicationTitle.h"
#include "BoardFonts.h"
#include "CodePage932.h"
#include "FileWriter.h"
#include "Filled.h"
#include "GameFlow.h"
#include "HeldFiles.h"
#include "PreviewWindow.h"
#include "Printers.h"
#include "QtText.h"
#include "ReplaceTexts.h"
#include "ResultSheet.h"
#include "ShownPath.h"
#include "SpoolerReport.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>

#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace ordavia::ui {

namespace {

constexpr std::string_view SaveRefusal = "結果を出さなければ保存できません。";
constexpr std::string_view PrintRefusal = "結果を出さなければ印刷できません。";
// The dialog is named after the button that opens it.
constexpr std::string_view SaveDialogTitle = GameFlowTexts::Save;
constexpr std::string_view SaveFilter = "データファイル (*.txt)|*.txt";

// Paper is read from further away than the window's 9 points.
constexpr double PrintPointSize = 12;

// %1 the file, %2 the cause.
constexpr std::string_view SaveFailed = "結果を保存できませんでした。\nファイル：%1\n原因：%2";
// What the game holds: a save over it is refused.
constexpr std::string_view QuestionFileInPlay = "出題中の問題ファイル";
constexpr RemedyWords SaveRemedies = {
    "別のファイル名を選んで下さい。",
    "別のファイル名を選ぶか、そのプログラムを終えてから保存し直して下さい。",
    "もう一度保存して下さい。",
};

// %1 the file.
constexpr std::string_view NotAResultSheet =
    "「%1」は、結果を保存したファイルではありません。\n上書きすると、今の中身は失われます。上書きしますか？";
// %1 the character.
constexpr std::string_view UnwritableCause = "文字「%1」はシフトJISのファイルに書き表せません。";
// %1 the printer, %2 the cause; without a printer's name, %1 the cause.
constexpr std::string_view PrintFailedOn = "結果を印刷できませんでした。\nプリンター：%1\n原因：%2";
constexpr std::string_view PrintFailed = "結果を印刷できませんでした。\n原因：%1";

// The save dialog suggests ".txt", the ending of quiz sources too: only a
// result sheet is replaced without asking.
bool MayReplace(const std::string& path, DialogsInterface& dialogs)
{
    {
        HeldFiles looker; // of its own, so that the game holds nothing more
        const OpenResult opened = looker.Open(path);
        if (!opened && opened.error.failure == OpenFailure::NotFound)
            return true;
        if (opened) {
            std::string bytes(LongestResultSheet + 1, '\0');
            std::size_t filled = 0;
            while (filled < bytes.size()) {
                const std::ptrdiff_t got = opened.file->Read(bytes.data() + filled, bytes.size() - filled);
                if (got <= 0)
                    break; // what was read decides
                filled += static_cast<std::size_t>(got);
            }
            bytes.resize(filled);
            if (IsResultSheet(bytes))
                return true;
        }
    } // let go of before the save writes it
    return dialogs.MsgBox(Filled(NotAResultSheet, {ShownPath(path)}), MessageButtons::YesNoDefaultNo,
                          MessageIcon::Warning) == MessageAnswer::Yes;
}

std::string PrintFailure(const QPrinter* printer, std::string_view cause)
{
    if (printer != nullptr && !printer->printerName().isEmpty())
        return Filled(PrintFailedOn, {printer->printerName().toStdString(), cause});
    return Filled(PrintFailed, {cause});
}

// The sheet is code page 932 text, and its first line is the data name,
// which the question file's name gives: a character that the code page
// lacks is written as "?", and the player is told so once. %1 the name as
// the sheet writes it.
constexpr std::string_view LackingDataNameNotice =
    "問題ファイルの名前に、シフトJISで書き表せない文字があります。結果のデータ名は、その文字を「?」にして「%1」と"
    "書きます。";

constexpr std::string_view NoPrinterCause =
    "既定のプリンターがありません。プリンターを設定してから、もう一度印刷して下さい。";
constexpr std::string_view NotStartedCause = "プリンターが印刷を受け付けませんでした。";
constexpr std::string_view NotSentCause = "印刷データをプリンターに送れませんでした。";

// The six lines from the top of the printable area down, one line each, all
// at the left margin. Empty when printed, else the cause.
std::string PrintSheet(QPrinter& printer, const SheetLines& lines)
{
    printer.setDocName(FromUtf8(ApplicationTitle));
    QPainter painter;
    if (!painter.begin(&printer))
        return std::string(NotStartedCause);
    painter.setFont(BoardFont(PrintPointSize));
    const QFontMetricsF metrics(painter.font(), painter.device());
    qreal baseline = metrics.ascent();
    for (const std::string& line : lines) {
        painter.drawText(QPointF(0, baseline), FromUtf8(line));
        baseline += metrics.lineSpacing();
    }
    if (!painter.end() || printer.printerState() == QPrinter::Error || printer.printerState() == QPrinter::Aborted)
        return std::string(NotSentCause);
    if (std::optional<std::string> refused = SpoolerRefusedCause(printer))
        return std::move(*refused);
    return {};
}

} // namespace

ResultOutputs::ResultOutputs(const GameState& state, OutputsPlatform platform) : state_(state), platform_(platform) {}

ResultOutputs::~ResultOutputs()
{
    delete preview_.data();
}

void ResultOutputs::Warn(const std::string& message)
{
    platform_.dialogs.MsgBox(message, MessageButtons::OK, MessageIcon::Warning);
}

void ResultOutputs::TellOfLackingCharacters()
{
    const SheetDataName written = DataNameInSheet(state_.dataName);
    if (!written.lacking || toldOfDataName_ == written.text)
        return;
    toldOfDataName_ = written.text;
    platform_.dialogs.MsgBox(Filled(LackingDataNameNotice, {written.text}), MessageButtons::OK,
                             MessageIcon::Information);
}

ResultOutputs::Outcome ResultOutputs::Save()
{
    DialogsInterface& dialogs = platform_.dialogs;
    if (!state_.ResultShown()) {
        dialogs.MsgBox(SaveRefusal, MessageButtons::OK, MessageIcon::None);
        return Outcome::Refused;
    }

    TellOfLackingCharacters();

    FileDialogInterface& dialog = platform_.fileDialog;
    dialog.title = SaveDialogTitle;
    dialog.throwOnCancel = true;
    dialog.filter = SaveFilter;
    try {
        dialog.ShowSave();
    } catch (const DialogCancelled&) {
        return Outcome::Cancelled;
    }
    const std::string path = dialog.fileName;
    if (path.empty())
        return Outcome::Cancelled;

    // Refused before the name is asked when the name itself is out of
    // bounds (the question file in play, a pipe, a link that leads
    // nowhere); the write goes to what was checked here, and looks again.
    CheckResult checked = platform_.writer.Check(path, platform_.files);
    if (!checked) {
        Warn(Filled(SaveFailed, {ShownPath(path), ReplaceCauseAndRemedy(checked, QuestionFileInPlay, SaveRemedies)}));
        return Outcome::Failed;
    }

    if (!MayReplace(path, dialogs))
        return Outcome::Cancelled;

    // The file is written only once the name is known, so an abandoned save
    // never touches it.
    const std::optional<std::string> handleName = AskHandleName(dialogs);
    if (!handleName)
        return Outcome::Cancelled;

    const cp932::EncodeResult sheet = EncodeSheet(MakeSheetLines(state_, *handleName));
    if (!sheet.bytes) {
        Warn(Filled(SaveFailed, {ShownPath(path), Filled(UnwritableCause, {sheet.badCharacter})}));
        return Outcome::Failed;
    }
    const ReplaceResult written = platform_.writer.Replace(std::move(checked.target), *sheet.bytes, platform_.files);
    if (!written) {
        Warn(Filled(SaveFailed, {ShownPath(path), ReplaceCauseAndRemedy(written, QuestionFileInPlay, SaveRemedies)}));
        return Outcome::Failed;
    }
    return Outcome::Done;
}

ResultOutputs::Outcome ResultOutputs::Print(Failures failures)
{
    DialogsInterface& dialogs = platform_.dialogs;
    if (!state_.ResultShown()) {
        dialogs.MsgBox(PrintRefusal, MessageButtons::OK, MessageIcon::None);
        return Outcome::Refused;
    }

    TellOfLackingCharacters();

    // Looked for first, so that nobody types a name for a print that cannot
    // happen.
    const std::unique_ptr<QPrinter> printer = platform_.printers.DefaultPrinter();
    if (!printer) {
        if (failures == Failures::Report)
            Warn(PrintFailure(nullptr, NoPrinterCause));
        return Outcome::Failed;
    }

    const std::optional<std::string> handleName = AskHandleName(dialogs);
    if (!handleName)
        return Outcome::Cancelled;

    const std::string cause = PrintSheet(*printer, MakeSheetLines(state_, *handleName));
    if (!cause.empty()) {
        if (failures == Failures::Report)
            Warn(PrintFailure(printer.get(), cause));
        return Outcome::Failed;
    }
    return Outcome::Done;
}

ResultOutputs::Outcome ResultOutputs::ShowPreview()
{
    if (!state_.ResultShown()) {
        // The print's refusal: the preview is of the print.
        platform_.dialogs.MsgBox(PrintRefusal, MessageButtons::OK, MessageIcon::None);
        return Outcome::Refused;
    }

    // A window the player closed is on its way out; a new one loads.
    if (preview_ && !preview_->IsLoaded())
        preview_.clear();
    TellOfLackingCharacters();
    if (!preview_) {
        auto window = std::make_unique<PreviewWindow>(state_, platform_.dialogs, platform_.windows);
        if (!window->Load())
            return Outcome::Cancelled;
        preview_ = window.release();
    } else if (!preview_->DescribesResult() && !preview_->FillTexts()) {
        // Its texts belong to another result, so it must not be seen.
        preview_->hide();
        return Outcome::Cancelled;
    }
    preview_->show();
    preview_->raise();
    preview_->activateWindow();
    return Outcome::Done;
}

PreviewWindow* ResultOutputs::LoadedPreview() const
{
    return preview_ && preview_->IsLoaded() ? preview_.data() : nullptr;
}

} // namespace ordavia::ui
