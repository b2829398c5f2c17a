#include "FileStamp.h"
#include "FileStatus.h"
#include "SystemPaths.h"

namespace ordavia {

namespace {

// A FILETIME or a LARGE_INTEGER time counts 100-nanosecond steps since 1601;
// only equality matters, so the epoch stays where it is.
std::int64_t Nanoseconds(LARGE_INTEGER time)
{
    return time.QuadPart * 100;
}

} // namespace

std::optional<FileStamp> StampOf(const std::string& path)
{
    const SystemPath name = ToSystemPath(path);
    if (!name || name.device)
        return std::nullopt;
    const UniqueHandle file = OpenToLook(name.path, Links::Follow);
    if (!file)
        return std::nullopt;
    const std::optional<FileFacts> facts = FactsOf(file.Get());
    FILE_BASIC_INFO times{};
    LARGE_INTEGER length{};
    if (!facts || !facts->onDisk || !::GetFileInformationByHandleEx(file.Get(), FileBasicInfo, &times, sizeof times) ||
        !::GetFileSizeEx(file.Get(), &length))
        return std::nullopt;
    return FileStamp{facts->identity, static_cast<std::uint64_t>(length.QuadPart), Nanoseconds(times.LastWriteTime),
                     Nanoseconds(times.ChangeTime)};
}

} // namespace ordavia
