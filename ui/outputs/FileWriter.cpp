/*
 * Hands checks and replacements on to FileReplacer, while the base class's own check objects to
 * nothing.
 */
#include "FileWriter.h"

#include <utility>

namespace ordavia::ui {

CheckResult FileWriter::Check(const std::string&, const HeldFiles&)
{
    return {};
}

CheckResult SaveFileWriter::Check(const std::string& path, const HeldFiles& held)
{
    // Qualified, because the bare name would call this override again without end.
    return FileReplacer::Check(path, held);
}

ReplaceResult SaveFileWriter::Replace(ReplaceTarget target, std::string_view bytes, const HeldFiles& held)
{
    return FileReplacer::Replace(std::move(target), bytes, held);
}

} // namespace ordavia::ui
