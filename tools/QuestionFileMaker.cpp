#include "QuestionFileMaker.h"

#include "FileReplacer.h"
#include "Printable.h"
#include "QuestionFile.h"
#include "QuizSource.h"
#include "SystemErrors.h"

namespace ordavia::dat {

std::string WriteRefusal(const std::string& output, const ReplaceResult& result)
{
    const std::string target = "出力先" + Quoted(output);
    switch (result.failure) {
    case ReplaceFailure::Held:
        return target + "はソースと同じファイルです。ソースを上書きしないよう、別の名前を指定して下さい。";
    case ReplaceFailure::HeldElsewhere:
        return target + "は、ほかのプログラム（起動中のゲームなど）が開いているファイルです。"
                        "上書きしないので、別の名前を指定するか、そのプログラムを終えてから実行し直して下さい。";
    case ReplaceFailure::Changed:
        return target + "が、書き込んでいる間に別のファイルに変わりました。もう一度実行して下さい。";
    case ReplaceFailure::NotRegularFile:
        return target + "は通常のファイルではありません（" + FileKindPhrase(result.kind) +
               "）。デバイス、名前付きパイプ、ソケットは置き換えません。";
    default: return Quoted(output) + "を書き込めません（" + ErrorPhrase(result.error) + "）。";
    }
}

std::string WriteQuestionFile(const QuestionTable& table, const std::string& output, FileReplacer& writer,
                              const PosixInputFiles& held)
{
    const auto bytes = QuestionFileBytes(table);
    if (!bytes)
        return "内部エラー: 問題ファイルのバイト列を作れませんでした。";
    const QuestionFileReport back = ReadQuestionBytes(*bytes);
    bool same = back.Accepted();
    for (int record = 1; same && record <= QuestionRecords; ++record)
        for (int column = 0; column < QuestionTable::Columns; ++column)
            same = same && back.table(record, column) == table(record, column);
    if (!same)
        return "内部エラー: 作った問題ファイルをゲームと同じ方法で読み直すと、元と違う内容になります。" +
               Quoted(output) + "は作りませんでした。";
    if (const ReplaceResult written = writer.Replace(output, *bytes, held); !written)
        return WriteRefusal(output, written);
    return {};
}

} // namespace ordavia::dat
