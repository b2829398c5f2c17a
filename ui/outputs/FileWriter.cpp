#include "FileWriter.h"

namespace ordavia::ui {

ReplaceResult FileWriter::Check(const std::string&, const PosixInputFiles&)
{
    return {};
}

ReplaceResult SaveFileWriter::Check(const std::string& path, const PosixInputFiles& held)
{
    return FileReplacer::Check(path, held);
}

ReplaceResult SaveFileWriter::Replace(const std::string& path, std::string_view bytes, const PosixInputFiles& held)
{
    return FileReplacer::Replace(path, bytes, held);
}

} // namespace ordavia::ui
