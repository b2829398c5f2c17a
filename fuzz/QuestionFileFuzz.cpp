// A question file of any bytes, through the whole load: fields, table,
// checks and decoded texts; the loader's commit or refusal and the message
// the player sees; and the authoring tool's dump of what was read, made
// back into a file.

#include "FuzzCheck.h"

#include "CodePage932.h"
#include "FakeDialogs.h"
#include "FakeFileDialog.h"
#include "FakeProgram.h"
#include "FieldReader.h"
#include "MemoryFiles.h"
#include "QuestionFile.h"
#include "QuestionFileMaker.h"
#include "QuestionFileTexts.h"
#include "QuestionLoader.h"
#include "QuizBytes.h"
#include "QuizSource.h"
#include "Utf8.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

using namespace ordavia;
using testing::FakeDialogs;
using testing::FakeFileDialog;
using testing::FakeProgram;
using testing::MemoryFiles;

// Lies in another folder than the fuzzed file, and NameFrom drops slashes, so the two paths differ
// whatever the input.
const std::string QuizInPlay = "/問題/出題中.dat";

// The columns that a readable file must hold as numbers: 0 and 1 in the check record, 4 and up in
// a question record. CheckReader holds the reader to this, and CheckDump uses it to choose how two
// cells are compared.
bool MustBeNumber(int record, int column)
{
    return record == CheckRecord ? column <= 1 : column >= 4;
}

// Takes in the table and the sums, so that a difference which leaves the verdict alone still stops
// the run.
bool SameReport(const QuestionFileReport& a, const QuestionFileReport& b)
{
    return a.problem == b.problem && a.record == b.record && a.column == b.column && a.fieldText == b.fieldText &&
           a.fieldQuoted == b.fieldQuoted && a.looksLikeSource == b.looksLikeSource && a.table == b.table &&
           a.pointSum == b.pointSum && a.fileLength == b.fileLength && a.sumMatches == b.sumMatches &&
           a.lengthMatches == b.lengthMatches;
}

// The file's name comes from its first bytes, as a player's file could be
// called anything: decoded, so that it is UTF-8 as the toolkit hands it on.
std::string NameFrom(const std::string& bytes)
{
    // A slash would lead into another folder, so "ab/c" gives "abc". Nothing may be left at all,
    // and the path then ends in "/.dat".
    std::string name;
    for (const char c : bytes.substr(0, 12))
        if (c != '/' && c != '\0')
            name += c;
    return cp932::Decode(name);
}

// What the reader found, whichever way the bytes arrive.
QuestionFileReport CheckReader(const std::string& bytes, const std::string& path)
{
    MemoryFiles files;
    files.Add(path, bytes);
    const auto file = files.Open(path).file;
    const QuestionFileReport report = ReadQuestionFile(*file);

    // The same bytes in reads of at most 1, 6, 4, 2, 7, 5 and 3 bytes, then over again, must give
    // the same report. Consumed then tells how many bytes the fields needed, which bounds what the
    // first run may have read.
    fuzz::TricklingFile trickling(bytes);
    ORDAVIA_CHECK(SameReport(report, ReadQuestionFile(trickling)));
    // Block by block, at most one block beyond what the fields needed.
    ORDAVIA_CHECK(files.bytesRead[path] <= trickling.Consumed() + FieldReader::BlockBytes);

    if (report.problem == ReadProblem::None) {
        for (int record = 1; record <= CheckRecord; ++record)
            for (int column = 0; column < QuestionTable::Columns; ++column)
                ORDAVIA_CHECK(!MustBeNumber(record, column) || report.table(record, column).isNumber());
        const PointSum sum = SumPoints(report.table);
        ORDAVIA_CHECK(!sum.overflow && sum.value == report.pointSum);
        ORDAVIA_CHECK(report.fileLength == bytes.size());
    } else {
        // Records count from 1 and columns from 0; a refusal must point at a cell inside the
        // table.
        ORDAVIA_CHECK(report.record >= 1 && report.record <= CheckRecord);
        ORDAVIA_CHECK(report.column >= 0 && report.column < QuestionTable::Columns);
        ORDAVIA_CHECK(!report.Accepted());
    }
    for (int record = 1; record <= CheckRecord; ++record)
        for (int column = 0; column < QuestionTable::Columns; ++column) {
            const Cell& cell = report.table(record, column);
            ORDAVIA_CHECK(!cell.isText() || utf8::IsValid(cell.text()));
        }
    return report;
}

// The loader commits an accepted file whole, ends the program on a failed
// check, and otherwise changes nothing and says why.
void CheckLoader(const std::string& bytes, const std::string& path, const QuestionFileReport& report,
                 QuestionLoader::Failures failures)
{
    GameState state;
    QuestionTable table;
    FakeFileDialog dialog;
    MemoryFiles files;
    FakeDialogs dialogs;
    FakeProgram program;
    static const std::string quizInPlay = testing::QuizBytes();
    files.Add(QuizInPlay, quizInPlay);
    files.Add(path, bytes);
    QuestionLoader loader(state, table, dialog, files, dialogs, program);
    // A quiz has to be in play first, or a refusal would have nothing to leave alone.
    ORDAVIA_CHECK(loader.LoadPath(QuizInPlay) == QuestionLoader::Outcome::Loaded);
    state.screen = Screen::Question;
    state.score = 12.0;
    state.questionNumber = 7;
    // Taken after the screen, score and question number are set, so that a loader that resets one
    // of them is caught.
    const GameState before = state;
    const QuestionTable tableBefore = table;

    dialog.choices = {path};
    const QuestionLoader::Outcome outcome = loader.Load(failures);

    ORDAVIA_CHECK(state.screen == before.screen && state.score == before.score &&
                  state.questionNumber == before.questionNumber);
    // Asked only of a refusal and a failed check; an accepted file replaces the table and the
    // name.
    const bool unchanged = table == tableBefore && state.dataName == before.dataName && state.quizLoaded;
    if (report.problem != ReadProblem::None) {
        ORDAVIA_CHECK(outcome == QuestionLoader::Outcome::Refused);
        ORDAVIA_CHECK(unchanged && files.IsHeld(QuizInPlay) && !files.IsHeld(path) && program.ends == 0);
        const std::string message = ProblemMessage(report, path);
        ORDAVIA_CHECK(utf8::IsValid(message));
        ORDAVIA_CHECK(message.find("「" + path + "」") != std::string::npos);
        if (failures == QuestionLoader::Failures::Silent)
            ORDAVIA_CHECK(dialogs.messages.empty());
        else
            ORDAVIA_CHECK(dialogs.messages.size() == 1 && dialogs.messages[0].text == message &&
                          dialogs.messages[0].icon == MessageIcon::Warning);
    } else if (!report.Accepted()) {
        ORDAVIA_CHECK(outcome == QuestionLoader::Outcome::Tampered);
        ORDAVIA_CHECK(unchanged && files.IsHeld(QuizInPlay) && program.ends == 1);
        // Expected under Silent as well, which quiets refusals only.
        ORDAVIA_CHECK(dialogs.messages.size() == 1 && dialogs.messages[0].text == TamperMessage);
    } else {
        ORDAVIA_CHECK(outcome == QuestionLoader::Outcome::Loaded);
        for (int row = 1; row <= CheckRecord; ++row)
            for (int column = 0; column < QuestionTable::Columns; ++column)
                ORDAVIA_CHECK(table(row, column) == report.table(row, column));
        const std::string bareName = files.BareName(path);
        const std::string dataName = DataNameFromBareName(bareName);
        ORDAVIA_CHECK(state.dataName == Cell(dataName) && state.quizLoaded);
        // Counted in code points, so a kanji is one. A bare name of 10 characters must leave 6,
        // and one of 4 or fewer none, where the plain subtraction would wrap below zero.
        const std::size_t characters = utf8::Length(bareName);
        ORDAVIA_CHECK(utf8::Length(dataName) == (characters > 4 ? characters - 4 : 0));
        ORDAVIA_CHECK(bareName.compare(0, dataName.size(), dataName) == 0);
        ORDAVIA_CHECK(files.IsHeld(path) && !files.IsHeld(QuizInPlay) && program.ends == 0);
        ORDAVIA_CHECK(dialogs.messages.empty());
    }
}

// What `ordavia-dat dump` writes of a readable file makes the same quiz
// again, as the game shows it.
void CheckDump(const QuestionFileReport& report)
{
    const dat::DumpedSource dumped = dat::DumpSource(report.table);
    ORDAVIA_CHECK(utf8::IsValid(dumped.text));
    // Where the dump reports problems, its text is held to being UTF-8 and no more.
    if (!dumped.problems.empty())
        return;
    const dat::ParsedSource parsed = dat::ParseSource(dumped.text);
    ORDAVIA_CHECK(parsed.Ok() && parsed.records == QuestionRecords);
    for (int row = 1; row <= QuestionRecords; ++row)
        for (int column = 0; column < QuestionTable::Columns; ++column) {
            const Cell& was = report.table(row, column);
            const Cell& now = parsed.table(row, column);
            if (MustBeNumber(row, column)) {
                // The number is compared with what its written form reads as, not with the
                // original double, so digits that PointText leaves out are no difference. A form
                // that does not parse stops at `written`, before it is dereferenced.
                const std::optional<double> written = ParseNumber(dat::PointText(was.number()));
                ORDAVIA_CHECK(written && now == Cell(*written));
            } else {
                // Only what is displayed must match; the cell itself may come back in another
                // form.
                ORDAVIA_CHECK(DisplayText(now) == DisplayText(was));
            }
        }

    const auto made = dat::QuestionFileBytes(parsed.table);
    ORDAVIA_CHECK(made.has_value());
    const QuestionFileReport again = dat::ReadQuestionBytes(*made);
    // Must be accepted even when the fuzzed file failed its check, since the new file has a check
    // record of its own; SameQuestions leaves that record out.
    ORDAVIA_CHECK(again.Accepted() && fuzz::SameQuestions(again.table, parsed.table));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::string path = "/受け取った/" + NameFrom(bytes) + ".dat";

    const QuestionFileReport report = CheckReader(bytes, path);
    // The parity of the size picks the mode, Report for 100 bytes and Silent for 101, so a kept
    // input runs the same way again.
    CheckLoader(bytes, path, report,
                size % 2 == 0 ? QuestionLoader::Failures::Report : QuestionLoader::Failures::Silent);
    // A file that reads but fails its check is dumped too; only a refused one is passed over.
    if (report.problem == ReadProblem::None)
        CheckDump(report);
    return 0;
}
