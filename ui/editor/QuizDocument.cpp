/*
 * Keeps one quiz in step with its files on disk. Opening goes through Open, which locks, reads,
 * loads the model and ends in Start; saving goes through RefuseForProblems and MayWrite before
 * WriteTo or ExportSource writes anything. Both directions end in Remember, whose stamps
 * MayOverwrite and NoticeChangesOnDisk later compare with the disk. Open does not ask about
 * unsaved changes itself, so New and OpenChosen call MayLeaveChanges first. What counts as unsaved
 * is the undo stack's clean state together with repairPending_.
 */
#include "QuizDocument.h"

#include "DialogProvider.h"
#include "EditLock.h"
#include "Filled.h"
#include "HeldFiles.h"
#include "Printable.h"
#include "QtDialogs.h"
#include "QtText.h"
#include "QuestionFile.h"
#include "QuestionFileTexts.h"
#include "QuizFiles.h"
#include "QuizModel.h"

#include <QMessageBox>
#include <QPushButton>
#include <QUndoStack>

#include <algorithm>

namespace ordavia::editor {

namespace {

using ui::FromUtf8;

using dat::Quoted;
using dat::QuotedPath;

namespace Texts = QuizDocumentTexts;

std::string Lines(const std::vector<std::string>& lines)
{
    std::string joined;
    for (const std::string& line : lines)
        joined += (joined.empty() ? "" : "\n") + line;
    return joined;
}

// A bare name less its last suffix.
std::string Stem(const std::string& bare)
{
    const std::size_t dot = bare.find_last_of('.');
    // A dot at the very front belongs to the name: ".dat" stays whole, while "quiz.v2.dat" gives
    // "quiz.v2".
    return dot == std::string::npos || dot == 0 ? bare : bare.substr(0, dot);
}

} // namespace

std::string_view ShownQuizName(std::string_view name)
{
    // The view points into the caller's text, or at the constant, so it must not outlive the
    // string behind `name`.
    return name.empty() ? Texts::Untitled : name;
}

QuizDocument::QuizDocument(DocumentPlatform platform, QuizModel& model, QUndoStack& undo, QObject* parent)
    : QObject(parent), platform_(platform), model_(model), undo_(undo)
{
}

QuizDocument::~QuizDocument() = default;

bool QuizDocument::Modified() const
{
    // A file opened with a mismatching check record counts as unsaved although no cell was
    // touched, since saving it would change the file.
    return !undo_.isClean() || repairPending_;
}

void QuizDocument::Warn(std::string_view message)
{
    platform_.dialogs.MsgBox(message, MessageButtons::OK, MessageIcon::Warning, platform_.caption);
}

// Callers load the model and set the paths and repairPending_ first, because the slots of these
// signals may ask for them. Clearing the stack also makes it clean, and keeps an undo from
// reaching back into the quiz before.
void QuizDocument::Start(std::string name)
{
    name_ = std::move(name);
    undo_.clear();
    emit Loaded();
    emit StateChanged();
}

// Leaves name_ and the undo stack to Start, which both callers run next. known_ is kept, so a
// later save over a file used earlier is still compared with its stamp.
void QuizDocument::Clear()
{
    model_.SetReadOnly(false);
    model_.Load(NewQuizTexts());
    path_.clear();
    sourcePath_.clear();
    heldSource_.reset();
    locks_.clear();
    readOnlyPath_.clear();
    repairPending_ = false;
}

RecoveryCopy QuizDocument::UnsavedSession() const
{
    return {path_, sourcePath_, name_, {}, model_.Texts()};
}

void QuizDocument::Restore(const RecoveryCopy& copy)
{
    const std::string& file = copy.File();
    // The stamp is asked for first, so that a file that has none goes straight to an empty quiz
    // without the warning Open would show.
    const bool there = !file.empty() && StampOf(file).has_value() && Open(file);
    if (!there) {
        Clear();
        Start(copy.name);
    }
    // Open sets one of the two paths and empties the other, and Clear empties both, so the copy's
    // own pair goes in afterwards. A question file that was not found keeps its path too, and Save
    // then creates it there.
    path_ = copy.questionFile;
    sourcePath_ = copy.sourceFile;
    std::vector<CellChange> changes;
    // Each cell of the copy is handed over, whether or not it differs from the file, and all of
    // them go to the model in a single call.
    for (int row = 0; row < QuestionRecords; ++row)
        for (int column = 0; column < QuestionTable::Columns; ++column)
            changes.push_back(
                {row, column, {}, copy.texts[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)]});
    model_.Change(std::move(changes), Texts::RestoreStep);
    emit StateChanged();
    if (there || file.empty())
        emit Said(FromUtf8(Filled(Texts::Restored, {Quoted(ShownName())})));
    else
        emit Said(FromUtf8(Filled(Texts::RestoredWithoutFile, {QuotedPath(file)})));
}

bool QuizDocument::MayLeaveChanges()
{
    if (!Modified())
        return true;
    // With a problem left, a question file would be refused, so the Save button is renamed and
    // leads to ExportSource instead.
    const bool problems = model_.Checks().FirstProblem().has_value();
    QMessageBox box(&platform_.window);
    std::string question = Filled(Texts::KeepChanges, {Quoted(ShownName())});
    if (problems)
        question += "\n\n" + std::string(Texts::OnlyAsSource);
    box.setStandardButtons(QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
    // As the desktop's own editors ask, each with its access key.
    box.button(QMessageBox::Save)->setText(FromUtf8(problems ? Texts::SaveAsSourceButton : Texts::SaveButton));
    box.button(QMessageBox::Discard)->setText(FromUtf8(Texts::Discard));
    box.setDefaultButton(QMessageBox::Save);
    box.setEscapeButton(QMessageBox::Cancel);
    ui::SetUpMessageBox(box, FromUtf8(platform_.caption), FromUtf8(question), QMessageBox::Question);
    platform_.provider.Run(box);
    const QAbstractButton* clicked = box.clickedButton();
    if (clicked == box.button(QMessageBox::Save))
        return problems ? ExportSource() : Save();
    // Cancel, Escape and closing the box end here. A save that failed or was cancelled has already
    // returned false above, so the quiz stays in that case too.
    if (clicked != box.button(QMessageBox::Discard))
        return false;
    emit ChangesLetGo();
    return true;
}

void QuizDocument::New()
{
    if (!MayLeaveChanges())
        return;
    Clear();
    Start({});
}

void QuizDocument::OpenChosen()
{
    if (!MayLeaveChanges())
        return;
    FileDialogInterface& dialog = platform_.fileDialog;
    // The dialog object is shared with ChooseSavePath, whose title would otherwise still be
    // showing.
    dialog.title.clear();
    dialog.filter = Texts::OpenFilter;
    dialog.throwOnCancel = false;
    dialog.suggestion.clear();
    dialog.ShowOpen();
    if (!dialog.fileName.empty())
        Open(dialog.fileName);
}

bool QuizDocument::Open(const std::string& path)
{
    // A file of the document's own read again keeps its lock, and its
    // being read-only.
    const bool again = locks_.contains(path) || path == readOnlyPath_;
    EditLock taken;
    // The lock stays in `taken` until the file has been read. When reading fails, it goes with
    // this call, and the quiz already open keeps its own locks.
    if (!again) {
        taken = LockForEditing(path, platform_.window, platform_.provider);
        if (taken.cancelled)
            return false;
    }
    OpenedQuiz opened = OpenQuiz(path, platform_.files);
    if (!opened.Opened()) {
        Warn(opened.error);
        return false;
    }
    // From here on the file is known to be readable, so the former quiz's locks can go. On a read
    // again they all stay, including those for other files written meanwhile.
    if (!again) {
        locks_.clear();
        locks_.emplace(path, std::move(taken.lock));
        readOnlyPath_ = taken.readOnly ? path : std::string();
    }
    model_.SetReadOnly(ReadOnly());
    // Forgets the change told of before, so that this path starts afresh against the stamp
    // remembered below.
    told_.erase(path);
    model_.Load(opened.texts);
    const bool source = IsSourcePath(path);
    // A source leaves path_ empty, which is what later sends Save to SaveAs rather than over the
    // source.
    path_ = source ? std::string() : path;
    sourcePath_ = source ? path : std::string();
    // Assigning also releases the source held for the former quiz; for a question file the new
    // value is null.
    heldSource_ = std::move(opened.held);
    repairPending_ = opened.checkRecordMismatch;
    Remember(path, opened.stamp, false);
    Start(platform_.files.BareName(path));
    if (ReadOnly())
        emit Said(FromUtf8(Texts::OpenedReadOnly));
    else if (opened.encoding)
        emit Said(FromUtf8(Filled(Texts::SourceRead, {Quoted(name_), dat::EncodingName(*opened.encoding),
                                                      dat::SeparatorName(dat::SeparatorOf(path))})));

    if (opened.checkRecordMismatch)
        Warn(Filled(Texts::Tampered, {TamperMessage, Lines(opened.notices)}));
    else if (!opened.notices.empty())
        Warn(Filled(Texts::SourceLines, {Lines(opened.notices)}));
    return true;
}

bool QuizDocument::RefusedAsReadOnly(const std::string& path)
{
    // Without the test for empty, an empty path would match when nothing is open read-only.
    if (readOnlyPath_.empty() || path != readOnlyPath_)
        return false;
    Warn(Filled(Texts::ReadOnlyRefused, {QuotedPath(path)}));
    return true;
}

bool QuizDocument::LockToWrite(const std::string& path)
{
    if (locks_.contains(path))
        return true;
    EditLock taken = LockForWriting(path, platform_.window, platform_.provider);
    if (taken.cancelled)
        return false;
    // The lock outlasts the save: after saving as one file and then another, both stay locked
    // until another quiz is opened or begun.
    locks_.emplace(path, std::move(taken.lock));
    return true;
}

void QuizDocument::NoticeChangesOnDisk()
{
    // The question below can let events through while it waits, and a call arriving then must not
    // put up a second box.
    if (noticing_)
        return;
    noticing_ = true;
    // The braces copy both strings, so `path` stays valid although Open assigns sourcePath_ and
    // path_ during the loop.
    for (const std::string& path : {sourcePath_, path_}) {
        const auto known =
            std::find_if(known_.begin(), known_.end(), [&path](const Known& entry) { return entry.path == path; });
        if (path.empty() || known == known_.end() || !known->stamp)
            continue;
        const std::optional<FileStamp> now = StampOf(path);
        const auto told = told_.find(path);
        // Say the quiz was opened at stamp A and the disk now has B: the author is asked once, and
        // later calls pass over B. A further write giving C asks again. A file that has gone
        // missing is passed over as well.
        if (!now || now == known->stamp || (told != told_.end() && told->second == *now))
            continue;
        // Noted before the author answers, so keeping the quiz, or a reload that fails, does not
        // bring the same question back.
        told_[path] = *now;
        QMessageBox box(&platform_.window);
        QPushButton* reload = box.addButton(FromUtf8(Texts::ReloadButton), QMessageBox::AcceptRole);
        QPushButton* keep = box.addButton(FromUtf8(Texts::KeepButton), QMessageBox::RejectRole);
        box.setDefaultButton(keep);
        box.setEscapeButton(keep);
        std::string question =
            Filled(Texts::ChangedOnDisk,
                   {QuotedPath(path), known->saved ? Texts::ChangedSinceSaved : Texts::ChangedSinceOpened});
        if (Modified())
            question += "\n\n" + std::string(Texts::ReloadLoses);
        ui::SetUpMessageBox(box, FromUtf8(platform_.caption), FromUtf8(question), QMessageBox::Question);
        platform_.provider.Run(box);
        if (box.clickedButton() == reload && Open(path))
            emit ChangesLetGo();
        // One question a call. After a reload the paths and known_ are no longer those the loop
        // began with; a change to the other file is met at the next call.
        break;
    }
    noticing_ = false;
}

void QuizDocument::Remember(const std::string& path, const std::optional<FileStamp>& stamp, bool saved)
{
    // The old entry goes first, so that a path has one entry and the searches by path find the
    // newest stamp.
    std::erase_if(known_, [&path](const Known& known) { return known.path == path; });
    known_.push_back({path, stamp, saved});
    emit FileUsed(path);
}

QuizDocument::Overwrite QuizDocument::MayOverwrite(const std::string& path)
{
    const auto known =
        std::find_if(known_.begin(), known_.end(), [&path](const Known& entry) { return entry.path == path; });
    // A path neither opened nor written here has no earlier stamp to compare with.
    if (known == known_.end())
        return Overwrite::Yes;
    const std::optional<FileStamp> now = StampOf(path);
    // A file now gone has nothing to lose. One remembered without a stamp but present now differs
    // from it, so the author is asked, whereas NoticeChangesOnDisk skips such an entry.
    if (!now || now == known->stamp)
        return Overwrite::Yes;

    QMessageBox box(&platform_.window);
    const std::string question =
        Filled(Texts::ChangedElsewhere,
               {QuotedPath(path), known->saved ? Texts::ChangedSinceSaved : Texts::ChangedSinceOpened});
    QPushButton* overwrite = box.addButton(FromUtf8(EditLockTexts::OverwriteButton), QMessageBox::AcceptRole);
    QPushButton* elsewhere = box.addButton(FromUtf8(Texts::SaveElsewhereButton), QMessageBox::ActionRole);
    box.addButton(QMessageBox::Cancel);
    // Enter leads to another name, so overwriting takes a deliberate choice.
    box.setDefaultButton(elsewhere);
    box.setEscapeButton(QMessageBox::Cancel);
    ui::SetUpMessageBox(box, FromUtf8(platform_.caption), FromUtf8(question), QMessageBox::Warning);
    platform_.provider.Run(box);
    if (box.clickedButton() == overwrite)
        return Overwrite::Yes;
    return box.clickedButton() == elsewhere ? Overwrite::Elsewhere : Overwrite::No;
}

QuizDocument::Overwrite QuizDocument::MayWrite(const std::string& path)
{
    // Comes first because Open enters a read-only file in locks_ too, and LockToWrite would take
    // that entry for permission. The lock comes last, so that declining to overwrite takes none.
    if (RefusedAsReadOnly(path))
        return Overwrite::Elsewhere;
    if (const Overwrite overwrite = MayOverwrite(path); overwrite != Overwrite::Yes)
        return overwrite;
    return LockToWrite(path) ? Overwrite::Yes : Overwrite::No;
}

QuizDocument::Refusal QuizDocument::RefuseForProblems()
{
    const QuizChecks& checks = model_.Checks();
    const auto first = checks.FirstProblem();
    if (!first)
        return Refusal::None;
    std::string note;
    for (const dat::CellNote& cellNote : checks.Notes(first->row, first->column))
        if (cellNote.severity == dat::Severity::Problem) {
            note = cellNote.message;
            break;
        }
    std::string message = Filled(Texts::Refused, {note});
    // The count includes the error already shown: three problems say 3, a single one adds nothing.
    if (const int count = checks.Count(dat::Severity::Problem); count > 1)
        message += "\n\n" + Filled(Texts::MoreProblems, {std::to_string(count)});
    message += "\n\n" + std::string(Texts::KeepAsSource);
    // Sent before the box opens, so that the editor can already be at the cell while the author
    // reads about it.
    emit ProblemShown(first->row, first->column);

    QMessageBox box(&platform_.window);
    QPushButton* keep = box.addButton(FromUtf8(Texts::SaveAsSourceButton), QMessageBox::AcceptRole);
    box.addButton(QMessageBox::Cancel);
    box.setDefaultButton(QMessageBox::Cancel);
    box.setEscapeButton(QMessageBox::Cancel);
    ui::SetUpMessageBox(box, FromUtf8(platform_.caption), FromUtf8(message), QMessageBox::Warning);
    platform_.provider.Run(box);
    if (box.clickedButton() != keep)
        return Refusal::NotSaved;
    return ExportSource() ? Refusal::KeptAsSource : Refusal::NotSaved;
}

// Callers must have had Refusal::None from RefuseForProblems, because the table written here has
// problem cells emptied, and their text would be missing from the file.
bool QuizDocument::WriteTo(const std::string& path)
{
    switch (MayWrite(path)) {
    case Overwrite::Yes: break;
    // SaveAs comes back here with the newly chosen path; the round ends with a file written, a
    // refusal or a cancelled dialog.
    case Overwrite::Elsewhere: return SaveAs();
    case Overwrite::No: return false;
    }
    const WriteResult written = SaveQuestionFile(path, model_.Checks().Table(), platform_.files);
    if (!written) {
        Warn(written.message);
        return false;
    }
    path_ = path;
    name_ = platform_.files.BareName(path);
    Remember(path, written.stamp, true);
    if (ReadOnly()) {
        // Saved as another file, which the document now edits.
        readOnlyPath_.clear();
        model_.SetReadOnly(false);
    }
    // The file just written replaces the mismatching one as the quiz's question file. Both this
    // and the clean mark must be set before StateChanged, whose slots may ask Modified.
    repairPending_ = false;
    undo_.setClean();
    emit StateChanged();
    emit Said(FromUtf8(Filled(Texts::Saved, {QuotedPath(path)})));
    return true;
}

bool QuizDocument::Save()
{
    switch (RefuseForProblems()) {
    case Refusal::None: break;
    case Refusal::KeptAsSource: return true;
    case Refusal::NotSaved: return false;
    }
    // SaveAs checks for problems again, but none were found just above, so the author sees no
    // second refusal.
    if (path_.empty() || path_ == readOnlyPath_)
        return SaveAs();
    return WriteTo(path_);
}

bool QuizDocument::SaveAs()
{
    switch (RefuseForProblems()) {
    case Refusal::None: break;
    case Refusal::KeptAsSource: return true;
    case Refusal::NotSaved: return false;
    }
    const std::string path = ChooseSavePath(Texts::SaveAsTitle, Texts::SaveFilter, Suggestion(".dat"));
    return !path.empty() && WriteTo(path);
}

std::string QuizDocument::Suggestion(std::string_view suffix) const
{
    const std::string& own = !path_.empty() ? path_ : sourcePath_;
    // Cutting the bare name's length off the end leaves the folder with its separator: "q/may.dat"
    // has 9 characters and "may.dat" 7, so "q/" remains, and ".txt" gives "q/may.txt". Without any
    // file the folder is empty.
    const std::string folder = own.substr(0, own.size() - platform_.files.BareName(own).size());
    return folder + Stem(std::string(ShownName())) + std::string(suffix);
}

std::string QuizDocument::ChooseSavePath(std::string_view title, std::string_view filter, const std::string& suggestion)
{
    FileDialogInterface& dialog = platform_.fileDialog;
    dialog.title = title;
    dialog.filter = filter;
    dialog.throwOnCancel = false;
    dialog.suggestion = suggestion;
    dialog.ShowSave();
    // Keeps this suggestion from lingering in the shared dialog.
    dialog.suggestion.clear();
    return dialog.fileName;
}

bool QuizDocument::ExportSource()
{
    const std::string path =
        ChooseSavePath(Texts::ExportTitle, Texts::ExportFilter, sourcePath_.empty() ? Suggestion(".txt") : sourcePath_);
    if (path.empty())
        return false;
    switch (MayWrite(path)) {
    case Overwrite::Yes: break;
    case Overwrite::Elsewhere: return ExportSource();
    case Overwrite::No: return false;
    }
    // Writing the quiz's own source anew: it is held again once written.
    const bool ownSource = heldSource_ != nullptr && platform_.files.IsHeld(path);
    // A save over a file the editor holds is refused, so its own hold must go before the write.
    if (ownSource)
        heldSource_.reset();
    const WriteResult written = WriteSource(path, model_.Texts(), platform_.files);
    // Runs before the result is looked at, so that the source is held again after a failed write
    // too.
    if (ownSource)
        heldSource_ = platform_.files.Open(path).file;
    if (!written) {
        Warn(written.message);
        return false;
    }
    // path_, name_ and repairPending_ stay as they are: writing a source neither renames the quiz
    // nor mends its question file.
    sourcePath_ = path;
    Remember(path, written.stamp, true);
    // Every cell is kept as written. Where the quiz has its question file
    // and could be saved to it, that file is what 上書き保存 still owes.
    if (path_.empty() || model_.Checks().FirstProblem())
        undo_.setClean();
    emit StateChanged();
    std::string said = Filled(Texts::Exported, {QuotedPath(path)});
    if (model_.Checks().FirstProblem())
        said += Texts::KeptWithProblems;
    emit Said(FromUtf8(said));
    return true;
}

} // namespace ordavia::editor
