/*
 * Gives the Japanese phrases for a bare system error number and for a kind of file, without a full
 * stop, so that they fit inside a longer sentence.
 */
#include "SystemErrorTexts.h"

#include "Filled.h"
#include "SystemErrors.h"

namespace ordavia {

namespace {

// %1 the system's number.
constexpr std::string_view UnknownError = "システムエラーが起きました（番号%1）";

} // namespace

std::string UnknownErrorPhrase(int number)
{
    return Filled(UnknownError, {std::to_string(number)});
}

std::string FileKindPhrase(FileKind kind)
{
    switch (kind) {
    case FileKind::Regular: return "通常のファイル";
    case FileKind::Folder: return "フォルダ";
    case FileKind::SymbolicLink: return "シンボリックリンク";
    case FileKind::NamedPipe: return "名前付きパイプ";
    case FileKind::Socket: return "ソケット";
    case FileKind::Device: return "デバイス";
    case FileKind::DataStream: return "ファイルの代替データストリーム";
    case FileKind::Other: break;
    }
    // Other ends up here, as does a value outside the enumerators.
    return "特殊なファイル";
}

} // namespace ordavia
