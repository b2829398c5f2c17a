/*
 * Takes a question file from the open dialog, or from a given path, through opening, reading and
 * checking into the live table. Load only picks the path; LoadPath does the rest. The file is
 * first parsed into a separate report, so the table, the game state and the held file change only
 * once both checks have passed.
 */
#include "QuestionLoader.h"

#include "QuestionFile.h"
#include "QuestionFileTexts.h"

namespace ordavia {

QuestionLoader::QuestionLoader(GameState& state, QuestionTable& table, FileDialogInterface& dialog,
                               InputFilesInterface& files, DialogsInterface& dialogs, ProgramInterface& program)
    : state_(state), table_(table), dialog_(dialog), files_(files), dialogs_(dialogs), program_(program)
{
}

QuestionLoader::Outcome QuestionLoader::Load(Failures failures)
{
    dialog_.title = "開く";
    dialog_.throwOnCancel = false;
    dialog_.filter = "データファイル (*.dat)|*.dat";
    dialog_.ShowOpen();
    if (dialog_.fileName.empty())
        return Outcome::Cancelled;
    return LoadPath(dialog_.fileName, failures);
}

QuestionLoader::Outcome QuestionLoader::LoadPath(const std::string& path, Failures failures)
{
    // The file held so far stays held until this one is accepted, so the
    // quiz in play keeps its protection against being saved over.
    const auto refuse = [&](const std::string& message) {
        if (failures == Failures::Report)
            dialogs_.MsgBox(message, MessageButtons::OK, MessageIcon::Warning);
        return Outcome::Refused;
    };

    OpenResult opened = files_.Open(path);
    if (!opened)
        return refuse(OpenErrorMessage(opened.error, files_.ShownPath(path)));

    const QuestionFileReport report = ReadQuestionFile(*opened.file);
    if (report.problem != ReadProblem::None)
        return refuse(ProblemMessage(report, files_.ShownPath(path)));

    // Compared only after problem is None, because a report with a problem may hold an incomplete
    // table. A failed check ends the program even when failures is Silent.
    if (!report.sumMatches || !report.lengthMatches) {
        dialogs_.MsgBox(TamperMessage, MessageButtons::OK, MessageIcon::None);
        program_.End();
        return Outcome::Tampered;
    }

    // Rows 1 to 21, the check record included; row 0 of the live table stays as it was.
    for (int row = 1; row <= CheckRecord; ++row)
        for (int column = 0; column < QuestionTable::Columns; ++column)
            table_(row, column) = report.table(row, column);
    state_.dataName = Cell(DataNameFromBareName(files_.BareName(path)));
    held_ = std::move(opened.file); // lets go of the file loaded before
    state_.quizLoaded = true;
    return Outcome::Loaded;
}

void QuestionLoader::Release()
{
    held_.reset();
}

} // namespace ordavia
