#pragma once

// Question files of every kind the game meets, each with what the game's
// reader makes of it: accepted in any layout, refused while reading (where,
// and in which words), or read but failing a check, which ends the game.
// The reader's tests, `ordavia-dat check`'s agreement with the loader and
// the fuzzers' seeds all take their files from here.

#include "CodePage932.h"
#include "QuestionFile.h"
#include "QuizBytes.h"

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace ordavia::testing {

struct CorpusFile {
    std::string name; // what is particular about it, in plain words
    std::string bytes;
    ReadProblem problem = ReadProblem::None; // a file refused while reading
    int record = 0;                          // where the reader stops it
    int column = 0;
    std::string detail;     // the second line of the refusal
    bool sumMatches = true; // a file that reads
    bool lengthMatches = true;
    std::vector<QuizQuestion> questions; // records 1-20, when the test knows them

    bool Reads() const { return problem == ReadProblem::None; }
    bool Accepted() const { return Reads() && sumMatches && lengthMatches; }
    bool Tampered() const { return Reads() && !Accepted(); }

    // A file name for it, of letters, digits and hyphens.
    std::string FileName() const
    {
        std::string file;
        for (const char c : name) {
            if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
                file += c;
            else if (!file.empty() && file.back() != '-')
                file += '-';
        }
        while (!file.empty() && file.back() == '-')
            file.pop_back();
        return file + ".dat";
    }
};

namespace corpus {

inline std::string Replaced(std::string text, std::string_view from, std::string_view to)
{
    for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
        text.replace(at, from.size(), to);
    return text;
}

// The 147 fields of the uniform quiz one a line, some replaced
// ({record, column, text}), the first `count` kept.
struct Replacement {
    int record;
    int column;
    std::string text;
};
inline std::string FieldsFile(std::initializer_list<Replacement> replacements, std::size_t count = FieldCount)
{
    auto fields = UniformQuizFields();
    for (const Replacement& r : replacements)
        fields[static_cast<std::size_t>((r.record - 1) * QuestionTable::Columns + r.column)] = r.text;
    std::string bytes;
    for (std::size_t i = 0; i < count; ++i)
        bytes += fields[i] + "\r\n";
    return bytes;
}

// Records 1-20 with these separators.
struct Layout {
    std::string afterQuestion; // between the question text and the first answer
    std::string betweenFields;
    std::string betweenRecords;
    bool quoteTexts;
};
inline std::string Records(const std::vector<QuizQuestion>& quiz, const Layout& layout)
{
    std::string bytes;
    for (const QuizQuestion& q : quiz) {
        const auto text = [&](const std::string& t) { return layout.quoteTexts ? "\"" + Sjis(t) + "\"" : Sjis(t); };
        bytes += text(q.text) + layout.afterQuestion + text(q.answers[0]);
        for (const auto& answer : {q.answers[1], q.answers[2]})
            bytes += layout.betweenFields + text(answer);
        for (const auto& point : q.points)
            bytes += layout.betweenFields + point;
        bytes += layout.betweenRecords;
    }
    return bytes;
}

// Records, then a check record that states the sum and the whole length.
inline std::string Checked(const std::string& records, const std::vector<QuizQuestion>& quiz)
{
    return records + CheckRecordLine(records.size(), std::to_string(RunningPointSum(quiz)));
}

// Fractional points, and a question that runs on without a line break in
// some layouts.
inline std::vector<QuizQuestion> LayoutQuiz()
{
    auto quiz = UniformQuiz({"0", "2.5", "5"});
    quiz[4].text = "改行なしで続く問題";
    return quiz;
}

// Texts that read as numbers, blanks and commas inside quotes, half-width
// kana, and points written every way a number may be.
inline std::vector<QuizQuestion> OddTextsQuiz()
{
    auto quiz = UniformQuiz({"0", "2.5", "5"});
    quiz[0] = {"兄弟でケーキを分けるには？",
               {"一人が切り、もう一人が選ぶ", "年上が多めに, 取る", " 親が決める "},
               {"5", "0", "2"}};
    quiz[1] = {"2000", {"-1.5", "1e3", ".5"}, {"-3", "0.25", "1e1"}};
    quiz[2] = {"ｱｲｳ（半角カナ）", {"～全角のチルダ", "#で始まる答え", "a\\b"}, {"0", "+4", "5."}};
    return quiz;
}

inline std::string EndsEarly(int record, int column, const char* field, int fields)
{
    return "ファイルが途中で終わっています。第" + std::to_string(record) + "レコードの第" + std::to_string(column + 1) +
           "項目（" + field + "）がありません（全147項目のうち" + std::to_string(fields) + "項目しかありません）。";
}

inline std::string SumOutOfRange(int record, int column, const char* field)
{
    return "第" + std::to_string(record) + "レコードの第" + std::to_string(column + 1) + "項目（" + field +
           "）まで足したところで、点数の合計が扱える範囲（-2147483648から2147483647まで）を超えました。";
}

// Follows a quoted field whose bytes had to be written as \xNN.
inline const std::string EscapeNote = "（\\xに続く2桁は、文字として表せないバイトを16進数で示したものです）";

inline std::string Repeated(std::string_view text, std::size_t times)
{
    std::string repeated;
    for (std::size_t i = 0; i < times; ++i)
        repeated += text;
    return repeated;
}

inline CorpusFile Accepted(std::string name, std::string bytes, std::vector<QuizQuestion> questions = {})
{
    CorpusFile file;
    file.name = std::move(name);
    file.bytes = std::move(bytes);
    file.questions = std::move(questions);
    return file;
}

inline CorpusFile Refused(std::string name, std::string bytes, ReadProblem problem, int record, int column,
                          std::string detail)
{
    CorpusFile file;
    file.name = std::move(name);
    file.bytes = std::move(bytes);
    file.problem = problem;
    file.record = record;
    file.column = column;
    file.detail = std::move(detail);
    return file;
}

inline CorpusFile FailsCheck(std::string name, std::string bytes, bool sumMatches, bool lengthMatches)
{
    CorpusFile file;
    file.name = std::move(name);
    file.bytes = std::move(bytes);
    file.sumMatches = sumMatches;
    file.lengthMatches = lengthMatches;
    return file;
}

} // namespace corpus

inline std::vector<CorpusFile> QuestionFileCorpus()
{
    using namespace corpus;
    const auto uniform = UniformQuiz();
    const std::string records = QuestionRecordsBytes(uniform);
    const std::string sum = std::to_string(RunningPointSum(uniform));
    const std::string valid = QuizBytes();
    const std::string junk(5000, 'x');
    const auto halves = UniformQuiz({"0.5", "0.5", "0.5"});
    const std::string halfRecords = QuestionRecordsBytes(halves);
    const auto layoutQuiz = LayoutQuiz();
    const auto layout = [&](const Layout& l) { return Checked(Records(layoutQuiz, l), layoutQuiz); };
    const auto fields = UniformQuizFields();
    // A check record whose length is an odd way of writing 1000, in a file
    // of exactly 1000 bytes.
    const auto thousandBytes = [&](const std::string& length) {
        const std::string file = records + sum + "," + length + ",0,0,0,0,0\r\n";
        return file + std::string(1000 - file.size(), 'x');
    };
    const std::string tooLong(65537, 'a');

    return {
        // Accepted, in every layout the field syntax allows.
        Accepted("a good quiz", valid, uniform),
        Accepted("odd texts and points written every way", QuizBytes(OddTextsQuiz()), OddTextsQuiz()),
        Accepted("one record a line", layout({",", ",", "\r\n", true}), layoutQuiz),
        Accepted("one field a line", layout({"\r\n", "\r\n", "\r\n", true}), layoutQuiz),
        Accepted("one field a line, LF", layout({"\n", "\n", "\n", true}), layoutQuiz),
        Accepted("one field a line, CR", layout({"\r", "\r", "\r", true}), layoutQuiz),
        Accepted("all on one line", layout({",", ",", ",", true}), layoutQuiz),
        Accepted("records break and share lines", layout({"\r\n", ",", ",", true}), layoutQuiz),
        Accepted("unquoted texts", layout({",", ",", "\r\n", false}), layoutQuiz),
        Accepted("unquoted, all on one line", layout({",", ",", ",", false}), layoutQuiz),
        Accepted("blanks before fields", layout({", ", ",  \t", "\r\n  ", true}), layoutQuiz),
        Accepted("the sum written another way", records + CheckRecordLine(records.size(), "1.6e2"), uniform),
        Accepted("bytes after the last field counted",
                 records + CheckRecordLine(records.size(), sum, junk.size()) + junk, uniform),
        Accepted("reserved fields hold anything",
                 records +
                     CheckRecordLine(records.size(), sum, 0, "\"" + Sjis("予備、何でも") + "\",abc,,1e999,\"x,y\""),
                 uniform),
        Accepted("the length written with an exponent", thousandBytes("1e3"), uniform),

        // Refused while reading: the game says why and carries on.
        Refused("an empty file", "", ReadProblem::EndsEarly, 1, 0,
                "ファイルに項目が1つもありません（147項目が必要です）。"),
        Refused("only blanks", "   ", ReadProblem::EndsEarly, 1, 0,
                "ファイルに項目が1つもありません（147項目が必要です）。"),
        Refused("ends inside the first record", FieldsFile({}, 3), ReadProblem::EndsEarly, 1, 3,
                EndsEarly(1, 3, "答え3", 3)),
        Refused("ends before the check record", FieldsFile({}, 140), ReadProblem::EndsEarly, 21, 0,
                EndsEarly(21, 0, "点数の合計", 140)),
        Refused("ends before the length", FieldsFile({}, 141), ReadProblem::EndsEarly, 21, 1,
                EndsEarly(21, 1, "ファイルの長さ", 141)),
        Refused("ends one field short", FieldsFile({}, 146), ReadProblem::EndsEarly, 21, 6,
                EndsEarly(21, 6, "予備", 146)),
        Refused("ends one field short, after a comma", FieldsFile({}, 145) + fields[145] + ",", ReadProblem::EndsEarly,
                21, 6, EndsEarly(21, 6, "予備", 146)),
        Refused("a quote that never closes", "\"" + Sjis("閉じない引用符") + ",1,2\r\n", ReadProblem::EndsEarly, 1, 1,
                EndsEarly(1, 1, "答え1", 1)),
        Refused("a point that is a word", FieldsFile({{3, 4, "abc"}}), ReadProblem::NotANumber, 3, 4,
                "第3レコードの第5項目（答え1の点数）が数値ではありません：「abc」"),
        Refused("a point in full-width digits", FieldsFile({{7, 6, Sjis("５")}}), ReadProblem::NotANumber, 7, 6,
                "第7レコードの第7項目（答え3の点数）が数値ではありません：「５」"),
        Refused("a point too large for a number", FieldsFile({{1, 4, "1e999"}}), ReadProblem::NotANumber, 1, 4,
                "第1レコードの第5項目（答え1の点数）が数値ではありません：「1e999」"),
        Refused("a long word is shown in part", FieldsFile({{2, 4, std::string(100, 'x')}}), ReadProblem::NotANumber, 2,
                4, "第2レコードの第5項目（答え1の点数）が数値ではありません：「" + std::string(40, 'x') + "…」"),
        Refused(
            "a quoted point", FieldsFile({{2, 5, "\"5\""}}), ReadProblem::NotANumber, 2, 5,
            "第2レコードの第6項目（答え2の点数）が引用符で囲まれています。数値は引用符なしで書いて下さい：「\"5\"」"),
        Refused("an empty point", FieldsFile({{20, 6, ""}}), ReadProblem::NotANumber, 20, 6,
                "第20レコードの第7項目（答え3の点数）が空です。数値を書いて下さい。"),
        Refused("a sum that is a word", FieldsFile({{21, 0, Sjis("合計")}}), ReadProblem::NotANumber, 21, 0,
                "第21レコードの第1項目（点数の合計）が数値ではありません：「合計」"),
        Refused("a quoted length", FieldsFile({{21, 1, "\"1234\""}}), ReadProblem::NotANumber, 21, 1,
                "第21レコードの第2項目（ファイルの長さ）が引用符で囲まれています。数値は引用符なしで書いて下さい：「"
                "\"1234\"」"),
        // What does not decode, a control character and a backslash are
        // written as their bytes, so that none is taken for another.
        Refused("bytes that start no character", FieldsFile({{3, 4, Sjis("五") + "\xFD\x81\x20\\\x07" + Sjis("点")}}),
                ReadProblem::NotANumber, 3, 4,
                "第3レコードの第5項目（答え1の点数）が数値ではありません：「五\\xFD\\x81 \\x5C\\x07点」" + EscapeNote),
        Refused("a long run of them is cut between two", FieldsFile({{3, 4, std::string(60, '\xFD')}}),
                ReadProblem::NotANumber, 3, 4,
                "第3レコードの第5項目（答え1の点数）が数値ではありません：「" + Repeated("\\xFD", 40) + "…」" +
                    EscapeNote),
        // UTF-8 without a tab is no quiz source: what decodes is quoted.
        Refused("UTF-8 that is no source", FieldsFile({{3, 4, "\xE4\xBA\x94\xE7\x82\xB9"}}), ReadProblem::NotANumber, 3,
                4,
                "第3レコードの第5項目（答え1の点数）が数値ではありません：「" +
                    cp932::Decode("\xE4\xBA\x94\xE7\x82\xB9") + "」"),
        Refused("a question text over 64 KiB", FieldsFile({{1, 0, tooLong}}), ReadProblem::FieldTooLong, 1, 0,
                "第1レコードの第1項目（問題文）が長すぎます（1つの項目は65536バイトまでです）。"),
        Refused("a quoted answer over 64 KiB", FieldsFile({{5, 2, "\"" + tooLong + "\""}}), ReadProblem::FieldTooLong,
                5, 2, "第5レコードの第3項目（答え2）が長すぎます（1つの項目は65536バイトまでです）。"),
        Refused("a sum beyond the largest", FieldsFile({{1, 4, "2000000000"}, {1, 5, "2000000000"}}),
                ReadProblem::PointSumOverflow, 1, 5, SumOutOfRange(1, 5, "答え2の点数")),
        Refused("a sum pushed over by rounding", FieldsFile({{1, 4, "2147483647"}, {1, 5, "0.5"}}),
                ReadProblem::PointSumOverflow, 1, 5, SumOutOfRange(1, 5, "答え2の点数")),
        Refused("a sum below the smallest", FieldsFile({{20, 5, "-2147483648"}, {20, 6, "-200"}}),
                ReadProblem::PointSumOverflow, 20, 6, SumOutOfRange(20, 6, "答え3の点数")),

        // Read, but failing a check: the game ends.
        FailsCheck("the sum one too high", records + CheckRecordLine(records.size(), "161"), false, true),
        FailsCheck("the sum one too low", records + CheckRecordLine(records.size(), "159"), false, true),
        FailsCheck("the sum rounded only once", halfRecords + CheckRecordLine(halfRecords.size(), "30"), false, true),
        FailsCheck("an added line break", valid + "\r\n", true, false),
        FailsCheck("an added space", valid + " ", true, false),
        FailsCheck("the last line break missing", valid.substr(0, valid.size() - 1), true, false),
        FailsCheck("the length one too high", records + CheckRecordLine(records.size(), sum, 1), true, false),
        FailsCheck("a length with a fraction", thousandBytes("1000.5"), true, false),
        FailsCheck("a negative length", thousandBytes("-1000"), true, false),
        FailsCheck("both wrong", records + CheckRecordLine(records.size(), "7", 3), false, false),
    };
}

// The file of that name, for a test about that one file.
inline CorpusFile CorpusFileNamed(std::string_view name)
{
    for (CorpusFile& file : QuestionFileCorpus())
        if (file.name == name)
            return file;
    throw std::invalid_argument("no corpus file " + std::string(name));
}

} // namespace ordavia::testing
