#include "ResultOutputs.h"

#include "ApplicationTitle.h"
#include "BoardFonts.h"
#include "Cell.h"
#include "CodePage932.h"
#include "FileWriter.h"
#include "GameFlow.h"
#include "HeldFiles.h"
#include "PreviewWindow.h"
#include "Printers.h"
#include "QtText.h"
#include "ResultSheet.h"
#include "ShownPath.h"
#include "SpoolerReport.h"
#include "SystemErrors.h"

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

std::string SaveFailed(const std::string& path, const std::string& cause)
{
    return "結果を保存できませんでした。\nファイル：" + ShownPath(path) + "\n原因：" + cause;
}

std::string CauseOf(const ReplaceResult& result)
{
    switch (result.failure) {
    case ReplaceFailure::Held:
        return "出題中の問題ファイルです。問題ファイルは上書きできないので、別のファイル名を選んで下さい。";
    case ReplaceFailure::HeldElsewhere:
        return "ほかに起動しているオルダヴィアなど、別のプログラムが開いているファイルです。上書きできないので、"
               "別のファイル名を選んで下さい。";
    case ReplaceFailure::Unresolvable:
        return "シンボリックリンクをたどれません（リンクが多すぎるか、循環しています）。別のファイル名を選んで下さい。";
    case ReplaceFailure::ProtectedLink:
        return "ほかのユーザーも書き込めるフォルダ（/tmp など）に、ほかのユーザーが作ったシンボリックリンクです。"
               "システムの決まりでたどれないリンクなので、書き込みません。別のファイル名を選んで下さい。";
    case ReplaceFailure::ProtectedFile:
        return "ほかのユーザーも書き込めるフォルダ（/tmp など）に、ほかのユーザーが置いたファイルです。"
               "システムの決まりで書き込めないファイルなので、上書きしません。別のファイル名を選んで下さい。";
    case ReplaceFailure::Changed:
        return "保存している間に、保存先が別のファイルに変わりました。もう一度保存して下さい。";
    case ReplaceFailure::NotRegularFile:
        return "保存先は通常のファイルではありません（" + FileKindPhrase(result.fileKind) + "）。";
    case ReplaceFailure::NoPermission: return "このファイルまたはフォルダに書き込む権限がありません。";
    case ReplaceFailure::ReadOnlyPlace: return "保存先が読み取り専用です。";
    case ReplaceFailure::NameRefused:
        return "保存先のファイルシステムが、この名前を受け付けません（USB メモリなどの FAT や exFAT "
               "では「?」「*」「:」などの文字が使えません）。別の名前を選んで下さい。";
    case ReplaceFailure::MissingFolder: return "保存先のフォルダがありません。";
    case ReplaceFailure::IsFolder: return "同じ名前のフォルダがあります。";
    case ReplaceFailure::DiskFull: return "ディスクの空き容量が足りません。";
    case ReplaceFailure::None:
    case ReplaceFailure::Other: break;
    }
    if (result.errorNumber == 0)
        return "ファイルに書き込めませんでした。";
    return "ファイルに書き込めませんでした（" + ErrorPhrase(result.errorNumber) + "）。";
}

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
    return dialogs.MsgBox("「" + ShownPath(path) +
                              "」は、結果を保存したファイルではありません。\n上書きすると、今の中身は失われます。" +
                              "上書きしますか？",
                          MessageButtons::YesNoDefaultNo, MessageIcon::Warning) == MessageAnswer::Yes;
}

std::string UnwritableCause(const std::string& character)
{
    return "文字「" + character + "」はシフトJISのファイルに書き表せません。";
}

std::string PrintFailed(const QPrinter* printer, const std::string& cause)
{
    std::string message = "結果を印刷できませんでした。";
    if (printer != nullptr && !printer->printerName().isEmpty())
        message += "\nプリンター：" + printer->printerName().toStdString();
    return message + "\n原因：" + cause;
}

// The sheet is code page 932 text, and its first line is the data name,
// which the question file's name gives: a character that the code page
// lacks is written as "?", and the player is told so once.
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
    platform_.dialogs.MsgBox(FromUtf8(LackingDataNameNotice).arg(FromUtf8(written.text)).toStdString(),
                             MessageButtons::OK, MessageIcon::Information);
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
        Warn(SaveFailed(path, CauseOf(checked)));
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
        Warn(SaveFailed(path, UnwritableCause(sheet.badCharacter)));
        return Outcome::Failed;
    }
    const ReplaceResult written = platform_.writer.Replace(std::move(checked.target), *sheet.bytes, platform_.files);
    if (!written) {
        Warn(SaveFailed(path, CauseOf(written)));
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
            Warn(PrintFailed(nullptr, std::string(NoPrinterCause)));
        return Outcome::Failed;
    }

    const std::optional<std::string> handleName = AskHandleName(dialogs);
    if (!handleName)
        return Outcome::Cancelled;

    const std::string cause = PrintSheet(*printer, MakeSheetLines(state_, *handleName));
    if (!cause.empty()) {
        if (failures == Failures::Report)
            Warn(PrintFailed(printer.get(), cause));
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
