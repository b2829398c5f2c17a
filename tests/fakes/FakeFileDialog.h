/*
 * Scripted open and save dialogs for tests, where one shared routine logs the request and then
 * hands out the next path.
 */
#pragma once

#include "FileDialogInterface.h"

#include <deque>
#include <string>
#include <vector>

namespace ordavia::testing {

// Answers each ShowOpen/ShowSave with the next queued path; "" is a cancel.
class FakeFileDialog : public FileDialogInterface {
public:
    struct Shown {
        bool save;
        std::string title;
        bool throwOnCancel;
        std::string filter;
    };

    std::deque<std::string> choices;
    std::vector<Shown> shown;

    void ShowOpen() override { Show(false); }
    void ShowSave() override { Show(true); }

private:
    void Show(bool save)
    {
        // Recorded before the possible throw, so cancelled dialogs appear in the list as well.
        shown.push_back({save, title, throwOnCancel, filter});
        fileName.clear();
        if (!choices.empty()) {
            fileName = choices.front();
            choices.pop_front();
        }
        if (fileName.empty() && throwOnCancel)
            throw DialogCancelled();
    }
};

} // namespace ordavia::testing
