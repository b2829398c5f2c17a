#include "SystemErrorTexts.h"
#include "SystemErrors.h"

namespace ordavia {

std::string UnknownErrorPhrase(int number)
{
    return "システムエラーが起きました（番号" + std::to_string(number) + "）";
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
    return "特殊なファイル";
}

} // namespace ordavia
