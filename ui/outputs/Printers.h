#pragma once

#include <memory>

class QPrinter;

namespace ordavia::ui {

// Where the print goes.
class PrinterSource {
public:
    virtual ~PrinterSource() = default;

    // A printer ready to print on, or nothing when there is none.
    virtual std::unique_ptr<QPrinter> DefaultPrinter() = 0;
};

// The system's default printer. Without one the toolkit would quietly print
// to a PDF file of no name, so that counts as no printer.
class SystemPrinters : public PrinterSource {
public:
    std::unique_ptr<QPrinter> DefaultPrinter() override;
};

} // namespace ordavia::ui
