/*
 * Saves a window's unsaved texts as a JSON file beside a held lock, and offers the copies that
 * ended programs left behind. RecoveryKeeper answers the window's changes with a one-second timer
 * and passes a RecoveryCopy to RecoveryFolder, which turns it into bytes and writes it; once
 * nothing is unsaved or the changes are let go, the file is removed. The lock tells a running
 * program's copy from a leftover. Prepare must come first: Write, Remove and Leftovers do nothing
 * until it has taken the lock.
 */
#include "Recovery.h"

#include "DialogProvider.h"
#include "EditLock.h"
#include "EditorWindow.h"
#include "FileReplacer.h"
#include "Filled.h"
#include "HeldFiles.h"
#include "OpenFolder.h"
#include "Printable.h"
#include "QtDialogs.h"
#include "QtText.h"
#include "ReplaceTexts.h"
#include "SystemErrors.h"
#include "UserFolders.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageBox>
#include <QPushButton>
#include <QRandomGenerator>

#include <algorithm>

namespace ordavia::editor {

namespace {

using ui::FromUtf8;

constexpr std::string_view CopySuffix = ".json";
constexpr std::string_view LockSuffix = ".lock";
// CopyBytes writes this number and ReadCopy accepts no other. Raising it makes Leftovers delete
// the copies written under the old number, unless ReadCopy learns to read both.
constexpr int Format = 1;
// Far more than the largest quiz takes (its source is at most 16 MiB).
constexpr std::uint64_t MostCopyBytes = std::uint64_t{64} << 20;

std::string Holder()
{
    return "ordavia-editor " + std::to_string(QCoreApplication::applicationPid()) + "\n";
}

std::string FolderFailure(const PrivateFolderResult& result)
{
    switch (result.failure) {
    case PrivateFolderFailure::None: return {};
    case PrivateFolderFailure::NotAFolder: return std::string(RecoveryTexts::NotAFolder);
    case PrivateFolderFailure::NotPrivate: return std::string(RecoveryTexts::NotPrivate);
    case PrivateFolderFailure::CannotMake: return ErrorPhrase(result.errorNumber);
    }
    return {};
}

} // namespace

QByteArray CopyBytes(const RecoveryCopy& copy)
{
    QJsonArray rows;
    for (const QuizRow& row : copy.texts) {
        QJsonArray cells;
        for (const std::string& cell : row)
            cells.append(FromUtf8(cell));
        rows.append(cells);
    }
    QJsonObject object{{QStringLiteral("format"), Format},
                       {QStringLiteral("questionFile"), FromUtf8(copy.questionFile)},
                       {QStringLiteral("sourceFile"), FromUtf8(copy.sourceFile)},
                       {QStringLiteral("name"), FromUtf8(copy.name)},
                       {QStringLiteral("edited"), copy.edited.toString(Qt::ISODateWithMs)},
                       {QStringLiteral("texts"), rows}};
    return QJsonDocument(object).toJson();
}

// Nothing is returned for broken JSON, another format, a wrong number of rows or cells, or an
// unreadable time. A missing path or name, or a cell that is no string, reads as empty text
// instead.
std::optional<RecoveryCopy> ReadCopy(const QByteArray& bytes)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    if (object.value(QStringLiteral("format")).toInt() != Format)
        return std::nullopt;
    RecoveryCopy copy;
    copy.questionFile = object.value(QStringLiteral("questionFile")).toString().toStdString();
    copy.sourceFile = object.value(QStringLiteral("sourceFile")).toString().toStdString();
    copy.name = object.value(QStringLiteral("name")).toString().toStdString();
    copy.edited = QDateTime::fromString(object.value(QStringLiteral("edited")).toString(), Qt::ISODateWithMs);
    const QJsonArray rows = object.value(QStringLiteral("texts")).toArray();
    // The counts are checked before the loop because texts is a fixed array indexed by them. A
    // missing "texts" reads as an empty array and fails here.
    if (rows.size() != QuestionRecords || !copy.edited.isValid())
        return std::nullopt;
    for (qsizetype row = 0; row < rows.size(); ++row) {
        const QJsonArray cells = rows[row].toArray();
        if (cells.size() != QuestionTable::Columns)
            return std::nullopt;
        for (qsizetype column = 0; column < cells.size(); ++column)
            copy.texts[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] =
                cells[column].toString().toStdString();
    }
    return copy;
}

RecoveryFolder::RecoveryFolder(std::string path, HeldFiles& files) : path_(std::move(path)), files_(files)
{
    // Process numbers are used again, so the random part keeps this window's files apart from
    // those an earlier program with the same number left.
    id_ = std::to_string(QCoreApplication::applicationPid()) + "-" +
          QString::number(QRandomGenerator::global()->generate64(), 16).toStdString();
}

RecoveryFolder::~RecoveryFolder() = default;

std::string RecoveryFolder::FileOf(std::string_view id, std::string_view suffix) const
{
#ifdef _WIN32
    constexpr char Separator = '\\';
#else
    constexpr char Separator = '/';
#endif
    return path_ + Separator + std::string(id) + std::string(suffix);
}

// An empty result does not mean that copies are kept: with no path, or with the lock not taken,
// usable_ stays false and nothing is written.
std::string RecoveryFolder::Prepare()
{
    if (path_.empty())
        return {};
    const PrivateFolderResult made = MakePrivateFolder(path_);
    if (!made)
        return Filled(RecoveryTexts::FolderUnusable, {dat::QuotedPath(made.where), FolderFailure(made)});
    // Held in lock_ from before the first copy is written: a copy beside a lock nobody holds would
    // look like a leftover to another program.
    lock_ = TakeLock(FileOf(id_, LockSuffix), Holder()).lock;
    usable_ = lock_ != nullptr;
    return {};
}

std::string RecoveryFolder::Write(const RecoveryCopy& copy)
{
    if (!usable_)
        return {};
    const std::string file = FileOf(id_, CopySuffix);
    // The error number is read straight after the failure, before another system call can change
    // it.
    if (!MakePrivateFile(file))
        return Filled(RecoveryTexts::NotWritten, {ErrorPhrase(LastErrorNumber())});
    FileReplacer writer;
    const QByteArray bytes = CopyBytes(copy);
    const ReplaceResult written =
        writer.Replace(file, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), files_);
    if (!written)
        return Filled(RecoveryTexts::NotReplaced, {ReplaceCause(written)});
    // Set after a successful write and not cleared by a later failed one, so Remove still deletes
    // the older copy.
    written_ = true;
    return {};
}

void RecoveryFolder::Remove()
{
    if (!usable_ || !written_)
        return;
    QFile::remove(FromUtf8(FileOf(id_, CopySuffix)));
    written_ = false;
}

std::vector<RecoveryFolder::Leftover> RecoveryFolder::Leftovers()
{
    std::vector<Leftover> leftovers;
    if (!usable_)
        return leftovers;
    const ListResult listed = OpenFolder(path_).Names();
    for (const std::string& name : listed.names) {
        const bool copy = name.ends_with(CopySuffix);
        const bool lock = name.ends_with(LockSuffix);
        if (!copy && !lock)
            continue;
        // "812-3f.json" and "812-3f.lock" both give the id "812-3f".
        const std::string id = name.substr(0, name.size() - (copy ? CopySuffix.size() : LockSuffix.size()));
        // A lock that a program holds is that program's; one that none
        // holds is let go again here, and goes.
        LockResult claimed = TakeLock(FileOf(id, LockSuffix), Holder());
        // For a lock's name the claim ends with this pass of the loop. If its copy was listed
        // earlier, that leftover already holds the lock, and this second attempt is meant to fail.
        if (!claimed || lock)
            continue;
        std::optional<RecoveryCopy> read;
        // Read only once the lock is claimed, so its owner is no longer writing it. A copy that
        // cannot be opened or is over 64 MiB leaves `read` empty and is removed below, like one
        // ReadCopy refuses.
        if (OpenResult opened = files_.Open(FileOf(id, CopySuffix)); opened && opened.file->Length() <= MostCopyBytes) {
            QByteArray bytes;
            char block[64 * 1024];
            for (std::ptrdiff_t got = 0; (got = opened.file->Read(block, sizeof block)) > 0;)
                bytes.append(block, got);
            read = ReadCopy(bytes);
        }
        if (!read) {
            QFile::remove(FromUtf8(FileOf(id, CopySuffix)));
            continue;
        }
        // The claim moves into the leftover and lasts until Discard or until the returned vector
        // is destroyed.
        leftovers.push_back({id, std::move(*read), std::move(claimed.lock)});
    }
    std::sort(leftovers.begin(), leftovers.end(),
              [](const Leftover& a, const Leftover& b) { return a.copy.edited > b.copy.edited; });
    return leftovers;
}

// The file goes before the claim: the other way round, another program could claim the copy in
// between and offer it.
void RecoveryFolder::Discard(Leftover& leftover)
{
    QFile::remove(FromUtf8(FileOf(leftover.id, CopySuffix)));
    leftover.claim.reset();
}

RecoveryKeeper::RecoveryKeeper(EditorWindow& window, RecoveryFolder& folder, QObject* parent)
    : QObject(parent), window_(window), folder_(folder)
{
    timer_.setSingleShot(true);
    timer_.setInterval(DelayMilliseconds);
    connect(&timer_, &QTimer::timeout, this, &RecoveryKeeper::WriteNow);
    connect(&window_, &EditorWindow::SessionChanged, this, &RecoveryKeeper::Changed);
    connect(&window_.Document(), &QuizDocument::ChangesLetGo, this, &RecoveryKeeper::LetGo);
}

// Asks the window and may use the folder, so both must outlive the keeper.
RecoveryKeeper::~RecoveryKeeper()
{
    // Changes nobody let go stay for the next start: the session may be
    // ending the program without a word.
    if (!window_.HasUnsavedChanges() || letGo_)
        folder_.Remove();
}

void RecoveryKeeper::Changed()
{
    if (!window_.HasUnsavedChanges()) {
        timer_.stop();
        folder_.Remove();
        return;
    }
    // A new change after LetGo is unsaved work again and must be kept.
    letGo_ = false;
    edited_ = QDateTime::currentDateTime();
    // A running timer is not restarted, or steady typing would put the write off for ever. Changes
    // at 0, 400 and 900 ms give one write at about 1000 ms, with the time of the last.
    if (!timer_.isActive())
        timer_.start();
}

void RecoveryKeeper::LetGo()
{
    // The window may still report unsaved changes after this; the flag stops WriteNow and the
    // destructor from keeping them.
    letGo_ = true;
    timer_.stop();
    folder_.Remove();
}

void RecoveryKeeper::WriteNow()
{
    // When called directly, this drops the pending write, which would only repeat this one.
    timer_.stop();
    if (!window_.HasUnsavedChanges() || letGo_)
        return;
    RecoveryCopy copy = window_.Document().UnsavedSession();
    // edited_ is invalid while no change has been seen; the present time stands in, since ReadCopy
    // refuses a copy without a valid time.
    copy.edited = edited_.isValid() ? edited_ : QDateTime::currentDateTime();
    // A failure is told once in the keeper's life; later changes still try to write, silently if
    // they fail.
    if (const std::string failure = folder_.Write(copy); !failure.empty() && !toldFailure_) {
        toldFailure_ = true;
        window_.Tell(failure);
    }
}

void OfferLeftovers(EditorWindow& window, RecoveryFolder& folder, ui::DialogProvider& provider)
{
    // The loop keeps the whole vector alive, so copies not yet shown stay claimed while a box is
    // open.
    for (RecoveryFolder::Leftover& leftover : folder.Leftovers()) {
        const RecoveryCopy& copy = leftover.copy;
        const std::string file =
            copy.File().empty() ? std::string(RecoveryTexts::NoFile) : dat::QuotedPath(copy.File());
        QMessageBox box(&window);
        QPushButton* restore = box.addButton(FromUtf8(RecoveryTexts::RestoreButton), QMessageBox::AcceptRole);
        QPushButton* discard = box.addButton(FromUtf8(RecoveryTexts::DiscardButton), QMessageBox::DestructiveRole);
        QPushButton* later = box.addButton(FromUtf8(RecoveryTexts::LaterButton), QMessageBox::RejectRole);
        box.setDefaultButton(restore);
        // Escape counts as "later", so dismissing the box deletes nothing.
        box.setEscapeButton(later);
        ui::SetUpMessageBox(
            box, FromUtf8(EditorWindowTexts::ProgramName),
            FromUtf8(Filled(RecoveryTexts::Offer,
                            {dat::Quoted(ShownQuizName(copy.name)), file,
                             copy.edited.toString(FromUtf8(EditLockTexts::SinceFormat)).toStdString()})),
            QMessageBox::Question);
        provider.Run(box);
        if (box.clickedButton() == restore) {
            // The copy on disk is discarded only after its texts are in the window. The rest stay
            // on disk and their claims end on return, as the window takes one quiz.
            window.Document().Restore(copy);
            folder.Discard(leftover);
            return;
        }
        if (box.clickedButton() == discard)
            folder.Discard(leftover);
    }
}

} // namespace ordavia::editor
