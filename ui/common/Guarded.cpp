/*
 * Runs a handler's work at once and turns its exceptions into a normal return.
 */
#include "Guarded.h"

#include "FileDialogInterface.h"

#include <exception>
#include <string_view>

namespace ordavia::ui {

namespace {
constexpr std::string_view Failed = "問題が発生したため、操作を中止しました。";
}

void RunGuarded(DialogsInterface& dialogs, const std::function<void()>& work)
{
    // DialogCancelled is caught ahead of std::exception, so a cancel stays silent even if it
    // derives from that.
    try {
        work();
    } catch (const DialogCancelled&) {
    } catch (const std::exception&) {
        dialogs.MsgBox(Failed, MessageButtons::OK, MessageIcon::Warning);
    }
}

void RunSilenced(const std::function<void()>& work)
{
    try {
        work();
    } catch (...) {
    }
}

} // namespace ordavia::ui
