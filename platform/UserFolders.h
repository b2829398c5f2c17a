#pragma once

#include <string>

namespace ordavia {

// The folder where a program keeps what it must remember for its user
// between runs without a file of the user's own, "ordavia" in it: on POSIX
// $XDG_STATE_HOME/ordavia (an absolute path), else ~/.local/state/ordavia;
// on Windows %LOCALAPPDATA%\ordavia. Empty when there is no such place (no
// home folder).
std::string UserStateFolder();

enum class PrivateFolderFailure {
    None,
    NotAFolder, // the name is taken by something else, or by a link
    NotPrivate, // another user's, or on the way through a folder that others may write to
    CannotMake, // the system refused to make it
};

struct PrivateFolderResult {
    PrivateFolderFailure failure = PrivateFolderFailure::None;
    int errorNumber = 0;
    std::string where; // the folder at fault

    explicit operator bool() const { return failure == PrivateFolderFailure::None; }
};

// The folder at `path` for this user alone, made where it is missing with
// the folders it lies in. On POSIX each folder made has mode 0700; the last
// must be a folder of this user's, not a link, and is given mode 0700 where
// others could enter it; every folder on the way must be this user's or the
// system's, and one that others may write to is refused unless it is sticky
// (/tmp), where nobody can rename another's names. On Windows the user's
// own folders keep others out by their security already.
PrivateFolderResult MakePrivateFolder(const std::string& path);

// A file of this user's alone in such a folder: made empty, with mode 0600
// on POSIX, where nothing has the name yet; FileReplacer then keeps that
// mode. False when it could not be made.
bool MakePrivateFile(const std::string& path);

} // namespace ordavia
