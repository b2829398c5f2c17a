#pragma once

// Links made by a test, as each system makes them. Paths are the toolkit's
// ("/" between names).

#include <QDir>
#include <QFile>
#include <QString>

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace ordavia::uitest {

// A symbolic link at `link` to `target`, a name in the link's own folder.
// Windows lets only an administrator, or a machine in developer mode, make
// one, and wine 8 says it made one and makes nothing: false where no link
// is there afterwards.
inline bool MakeSymbolicLink(const QString& target, const QString& link)
{
#ifdef _WIN32
    // SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE, for developer mode.
    constexpr DWORD Unprivileged = 0x2;
    const std::wstring from = QDir::toNativeSeparators(link).toStdWString();
    const std::wstring to = QDir::toNativeSeparators(target).toStdWString();
    if (::CreateSymbolicLinkW(from.c_str(), to.c_str(), Unprivileged) == 0)
        return false;
    const DWORD attributes = ::GetFileAttributesW(from.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
#else
    return ::symlink(QFile::encodeName(target).constData(), QFile::encodeName(link).constData()) == 0;
#endif
}

// A second name, `link`, for the file at `existing`.
inline bool MakeHardLink(const QString& existing, const QString& link)
{
#ifdef _WIN32
    const std::wstring from = QDir::toNativeSeparators(link).toStdWString();
    const std::wstring to = QDir::toNativeSeparators(existing).toStdWString();
    return ::CreateHardLinkW(from.c_str(), to.c_str(), nullptr) != 0;
#else
    return ::link(QFile::encodeName(existing).constData(), QFile::encodeName(link).constData()) == 0;
#endif
}

} // namespace ordavia::uitest
