#include "FileWriter.h"

namespace ordavia::ui {

WriteResult FileWriter::Check(const std::string&, const PosixInputFiles&)
{
    return {};
}

WriteResult SaveFileWriter::Check(const std::string& path, const PosixInputFiles& held)
{
    return FileReplacer::Check(path, held);
}

WriteResult SaveFileWriter::Replace(const std::string& path, std::string_view bytes, const PosixInputFiles& held)
{
    return FileReplacer::Replace(path, bytes, held);
}

} // namespace ordavia::ui
