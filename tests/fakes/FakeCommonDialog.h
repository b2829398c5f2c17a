/*
 * Plays the open and save dialogs from a script: both calls share one routine that records the
 * settings in force, then takes the next answer.
 */
#pragma once

#include "CommonDialogInterface.h"

#include <deque>
#include <string>
#include <vector>

namespace ordavia::testing {

// Answers each ShowOpen/ShowSave with the next queued path; "" is a cancel.
class FakeCommonDialog : public CommonDialogInterface {
public:
    struct Shown {
        bool save;
        std::string title;
        bool cancelError;
        std::string filter;
    };

    std::deque<std::string> choices;
    std::vector<Shown> shown;

    void ShowOpen() override { Show(false); }
    void ShowSave() override { Show(true); }

private:
    void Show(bool save)
    {
        shown.push_back({save, DialogTitle, CancelError, Filter});
        FileName.clear();
        if (!choices.empty()) {
            FileName = choices.front();
            choices.pop_front();
        }
        // An empty queue cancels too. Without CancelError the caller gets only an empty FileName.
        if (FileName.empty() && CancelError)
            throw DialogCancelled();
    }
};

} // namespace ordavia::testing
