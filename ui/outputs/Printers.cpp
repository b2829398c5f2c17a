/*
 * Gives the caller its own high-resolution QPrinter for the default printer, or null.
 */
#include "Printers.h"

#include <QPrinter>
#include <QPrinterInfo>

namespace ordavia::ui {

std::unique_ptr<QPrinter> SystemPrinters::DefaultPrinter()
{
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull())
        return nullptr;
    auto printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    // Asked only once it is made, since QPrinter can fall back to PDF output by itself.
    if (printer->outputFormat() != QPrinter::NativeFormat || !printer->isValid())
        return nullptr;
    return printer;
}

} // namespace ordavia::ui
