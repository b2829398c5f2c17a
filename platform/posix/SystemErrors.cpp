#include "SystemErrors.h"

#include <cerrno>

namespace ordavia {

std::string ErrorPhrase(int number)
{
    switch (number) {
    case ENOENT: return "ファイルまたはフォルダがありません";
    case ENOTDIR: return "途中の名前がフォルダではありません";
    case EACCES:
    case EPERM: return "権限がありません";
    case EISDIR: return "フォルダです";
    case ENOSPC: return "ディスクの空き容量が足りません";
    case EDQUOT: return "ディスクの使用量の上限を超えました";
    case EROFS: return "読み取り専用のファイルシステムです";
    case ELOOP: return "シンボリックリンクが多すぎるか、循環しています";
    case ENAMETOOLONG: return "名前が長すぎます";
    case EFBIG: return "ファイルの大きさの上限を超えました";
    case EIO: return "入出力エラーが起きました";
    case EBADF: return "閉じています";
    case EBUSY:
    case ETXTBSY: return "使用中です";
    case EEXIST: return "同じ名前のものがすでにあります";
    case EXDEV: return "別のファイルシステムにあります";
    case EMFILE:
    case ENFILE: return "開いているファイルが多すぎます";
    case ENOMEM: return "メモリーが足りません";
    case ENXIO:
    case ENODEV: return "デバイスがありません";
    case EAGAIN: return "一時的に使えません";
    case EINVAL: return "この操作はできません";
    case EOPNOTSUPP: return "このファイルシステムではできない操作です";
    case ESTALE: return "ネットワーク上のファイルが見つからなくなりました";
    default: return "システムエラーが起きました（番号" + std::to_string(number) + "）";
    }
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
    case FileKind::Other: break;
    }
    return "特殊なファイル";
}

} // namespace ordavia
