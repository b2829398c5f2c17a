#pragma once

#include <string>
#include <string_view>

namespace ordavia {

// The temporary files that FileReplacer names beside a target: the prefix
// and six letters or digits. A writer holds an exclusive flock on its
// temporary for as long as it has one, so that what a killed writer left
// (it had no time to remove it) can be told from what a running one is
// still writing: the next write into the folder removes the former.

// A fresh name, unlikely to be taken.
std::string TemporaryName();

// Whether a name has the form TemporaryName gives.
bool IsTemporaryName(std::string_view name);

// Marks the temporary open as `fd` as a running writer's until the
// descriptor (or a copy of it) closes: 0, or the error number; EWOULDBLOCK
// when another holds it already, as a cleaner removing it does.
int MarkInUse(int fd);

// Removes from the open `folder` what killed writers left: regular files
// of one link, named as temporaries, this user's own, that no running
// writer holds. Anything else, a temporary of another user or one being
// written included, stays.
void RemoveLeftovers(int folder);

} // namespace ordavia
