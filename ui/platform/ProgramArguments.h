#pragma once

#include <string>
#include <vector>

namespace ordavia::ui {

// The program's arguments once the toolkit has taken its own out of them,
// as the command line's reader takes them (ui/commandline). Where the system
// hands a program bytes (POSIX), argv's bytes as they are; on Windows the
// command line the system keeps in UTF-16, as UTF-8, since argv there holds
// the ANSI code page, which has no form for most names. After the
// application object is made, with the argc and argv it was given.
class ProgramArguments {
public:
    ProgramArguments(int argc, const char* const* argv);

    int Count() const { return static_cast<int>(pointers_.size()) - 1; }
    const char* const* Values() const { return pointers_.data(); }

private:
    std::vector<std::string> arguments_;
    std::vector<const char*> pointers_; // into arguments_, with a null pointer at the end
};

} // namespace ordavia::ui
