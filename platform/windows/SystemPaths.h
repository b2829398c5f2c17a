#pragma once

#include <string>
#include <string_view>
#include <utility>

namespace ordavia {

// A path as the system takes it: absolute, in UTF-16, and in the "\\?\"
// form, which no length limit and no further rewriting applies to.
// GetFullPathNameW makes it absolute as every Windows open does: "." and
// ".." go by the letters, and a trailing dot or blank goes.
struct SystemPath {
    std::wstring path;
    int errorNumber = 0; // ERROR_NO_UNICODE_TRANSLATION for bytes that are not UTF-8
    // A name that leads to no file of its own, refused by the name alone: one
    // of the device namespace ("NUL", "COM1", "\\.\pipe\..."), or a stream
    // of a file ("q.dat:stream": NTFS writes an alternate data stream there).
    bool device = false;
    bool pipe = false;   // a named pipe, among them
    bool stream = false; // a stream of a file, among them

    explicit operator bool() const { return errorNumber == 0; }
};

SystemPath ToSystemPath(const std::string& utf8);

// Whether the last name of a path as written can only be a folder: none
// (a trailing slash), "." or "..".
bool EndsAsFolder(std::string_view path);

// The folder part of a system path, without its last backslash (but for a
// drive's root), and the name after it.
std::pair<std::wstring, std::wstring> SplitName(const std::wstring& path);

// A name joined to a folder of ToSystemPath's form.
std::wstring InFolder(const std::wstring& folder, const std::wstring& name);

} // namespace ordavia
