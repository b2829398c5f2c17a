#include "SpoolerReport.h"

#include "Filled.h"

#include <QPrinter>

#ifdef ORDAVIA_HAVE_CUPS
#include <cups/cups.h>
#endif

namespace ordavia::ui {

namespace {

// %1 what the spooler said.
constexpr std::string_view Refused =
    "印刷システムが、送った印刷データを途中で受け付けませんでした（システムからの報告：%1）。";

// What the spooler said of the last print job that the toolkit handed it
// on this thread, when it took the job and then refused it: its own words.
std::optional<std::string> SpoolerRefusal()
{
#ifdef ORDAVIA_HAVE_CUPS
    // The status of this thread's last request to CUPS: the toolkit's
    // handing over of the job is the last it makes.
    const ipp_status_t status = cupsLastError();
    if (status <= IPP_STATUS_OK_EVENTS_COMPLETE)
        return std::nullopt;
    const char* said = cupsLastErrorString();
    return std::string(said != nullptr && *said != '\0' ? said : ippErrorString(status));
#else
    return std::nullopt;
#endif
}

} // namespace

std::optional<std::string> SpoolerRefusedCause(const QPrinter& printer)
{
    if (printer.outputFormat() != QPrinter::NativeFormat)
        return std::nullopt;
    const std::optional<std::string> said = SpoolerRefusal();
    if (!said)
        return std::nullopt;
    return Filled(Refused, {*said});
}

} // namespace ordavia::ui
