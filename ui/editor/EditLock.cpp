/*
 * Takes the lock that marks a file as open in an editor and, when another holder has it, asks the
 * user how to go on. LockForEditing and LockForWriting take the same path: LockBeside names the
 * lock, ThisHolder gives the text for it, and HolderPhrase words the other holder's text for the
 * message box. ThisHolder and HolderPhrase rely on one order of lines, so they must change
 * together.
 */
#include "EditLock.h"

#include "DialogProvider.h"
#include "EditorWindow.h"
#include "Filled.h"
#include "Printable.h"
#include "QtDialogs.h"
#include "QtText.h"
#include "Utf8.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>
#include <QSysInfo>

namespace ordavia::editor {

namespace {

using ui::FromUtf8;

constexpr std::string_view LockSuffix = ".ordavia-lock";
constexpr std::string_view HolderHeading = "ordavia-editor";

std::string UserName()
{
    // The first variable that is set and not empty wins.
    for (const char* name : {"USER", "USERNAME", "LOGNAME"})
        if (const QString user = qEnvironmentVariable(name); !user.isEmpty())
            return user.toStdString();
    // The home folder is named for its user on every desktop.
    return QDir::home().dirName().toStdString();
}

} // namespace

std::string LockBeside(const std::string& path)
{
    // Either separator ends the folder part: "quiz/a.dat" has its slash at 4, so the name starts
    // at 5 and the lock is "quiz/.a.dat.ordavia-lock". A bare "a.dat" starts at 0.
    const std::size_t slash = path.find_last_of("/\\");
    const std::size_t start = slash == std::string::npos ? 0 : slash + 1;
    return path.substr(0, start) + "." + path.substr(start) + std::string(LockSuffix);
}

std::string ThisHolder()
{
    return std::string(HolderHeading) + "\n" + QSysInfo::machineHostName().toStdString() + "\n" + UserName() + "\n" +
           QDateTime::currentDateTime().toString(Qt::ISODate).toStdString() + "\n" +
           std::to_string(QCoreApplication::applicationPid()) + "\n";
}

std::string HolderPhrase(std::string_view holder)
{
    const QStringList lines = FromUtf8(holder).split(QLatin1Char('\n'));
    const QDateTime since = lines.size() > 3 ? QDateTime::fromString(lines[3], Qt::ISODate) : QDateTime();
    // The size test comes first, so that short or empty text never reaches lines[0]. The process
    // number in the fifth line is not needed here.
    if (lines.size() < 4 || lines[0] != FromUtf8(HolderHeading) || !since.isValid() || lines[1].isEmpty())
        return std::string(EditLockTexts::UnknownHolder);
    const std::string when = since.toString(FromUtf8(EditLockTexts::SinceFormat)).toStdString();
    if (lines[2].isEmpty())
        return Filled(EditLockTexts::HolderOnComputer, {utf8::Printable(lines[1].toStdString()), when});
    return Filled(EditLockTexts::Holder,
                  {utf8::Printable(lines[1].toStdString()), utf8::Printable(lines[2].toStdString()), when});
}

EditLock LockForEditing(const std::string& path, QWidget& parent, ui::DialogProvider& provider)
{
    LockResult taken = TakeLock(LockBeside(path), ThisHolder());
    // Any other failure asks nothing and sets no flag; the lock may then be null.
    if (taken.failure != LockFailure::HeldElsewhere)
        return {std::move(taken.lock), false, false};
    QMessageBox box(&parent);
    QPushButton* readOnly = box.addButton(FromUtf8(EditLockTexts::ReadOnlyButton), QMessageBox::AcceptRole);
    QPushButton* anyway = box.addButton(FromUtf8(EditLockTexts::AnywayButton), QMessageBox::DestructiveRole);
    box.addButton(QMessageBox::Cancel);
    box.setDefaultButton(readOnly);
    box.setEscapeButton(QMessageBox::Cancel);
    ui::SetUpMessageBox(
        box, FromUtf8(EditorWindowTexts::ProgramName),
        FromUtf8(Filled(EditLockTexts::HeldElsewhere, {dat::QuotedPath(path), HolderPhrase(taken.holder)})),
        QMessageBox::Warning);
    provider.Run(box);
    if (box.clickedButton() == readOnly)
        return {nullptr, true, false};
    // Opening anyway also returns a null lock, so only the flags tell it from a cancelled opening.
    if (box.clickedButton() == anyway)
        return {nullptr, false, false};
    return {nullptr, false, true};
}

EditLock LockForWriting(const std::string& path, QWidget& parent, ui::DialogProvider& provider)
{
    LockResult taken = TakeLock(LockBeside(path), ThisHolder());
    if (taken.failure != LockFailure::HeldElsewhere)
        return {std::move(taken.lock), false, false};
    QMessageBox box(&parent);
    QPushButton* overwrite = box.addButton(FromUtf8(EditLockTexts::OverwriteButton), QMessageBox::DestructiveRole);
    box.addButton(QMessageBox::Cancel);
    // Enter cancels here, whereas in LockForEditing it picks read-only.
    box.setDefaultButton(QMessageBox::Cancel);
    box.setEscapeButton(QMessageBox::Cancel);
    ui::SetUpMessageBox(
        box, FromUtf8(EditorWindowTexts::ProgramName),
        FromUtf8(Filled(EditLockTexts::SaveOverHeld, {dat::QuotedPath(path), HolderPhrase(taken.holder)})),
        QMessageBox::Warning);
    provider.Run(box);
    // Every way out of the box but the overwrite button counts as cancelled.
    return {nullptr, false, box.clickedButton() != overwrite};
}

} // namespace ordavia::editor
