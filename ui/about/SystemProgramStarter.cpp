#include "SystemProgramStarter.h"

#include "FileIdentity.h"
#include "ProgramStarts.h"

namespace ordavia::about {

bool SystemProgramStarter::FileExists(const std::string& path)
{
    return !path.empty() && FileKindAt(path) == FileKind::Regular;
}

bool SystemProgramStarter::Start(const std::string& path)
{
    return StartProgram(path);
}

} // namespace ordavia::about
