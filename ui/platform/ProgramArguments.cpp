#include "ProgramArguments.h"

#include <QCoreApplication>
#include <QStringList>

namespace ordavia::ui {

ProgramArguments::ProgramArguments([[maybe_unused]] int argc, [[maybe_unused]] const char* const* argv)
{
#ifdef _WIN32
    // The toolkit reads the system's UTF-16 command line, less what it took.
    for (const QString& argument : QCoreApplication::arguments())
        arguments_.push_back(argument.toStdString());
#else
    arguments_.assign(argv, argv + argc);
#endif
    for (const std::string& argument : arguments_)
        pointers_.push_back(argument.c_str());
    pointers_.push_back(nullptr);
}

} // namespace ordavia::ui
