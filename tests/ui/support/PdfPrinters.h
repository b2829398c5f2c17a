#pragma once

#include "Printers.h"

#include <QPrinter>
#include <QString>

#include <memory>

namespace ordavia::uitest {

// Prints to a PDF file instead of paper; no printer while the path is empty.
class PdfPrinters : public ui::PrinterSource {
public:
    QString path;
    int asked = 0;

    std::unique_ptr<QPrinter> DefaultPrinter() override
    {
        ++asked;
        if (path.isEmpty())
            return nullptr;
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(path);
        return printer;
    }
};

} // namespace ordavia::uitest
