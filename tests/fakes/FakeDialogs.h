#pragma once

#include "DialogsInterface.h"

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace ordavia::testing {

// One message box as the program asked for it, and the answer it got.
struct MessageBoxCall {
    std::string text;
    MessageButtons buttons;
    MessageIcon icon;
    std::string caption;
    MessageAnswer answer;
};

// Records every box shown and answers from queues set up by the test.
class FakeDialogs : public DialogsInterface {
public:
    using Message = MessageBoxCall;
    struct Prompt {
        std::string prompt;
        std::string caption;
    };

    std::vector<Message> messages;
    std::vector<Prompt> prompts;
    std::deque<MessageAnswer> answers;             // for YesNo boxes; Yes when empty
    std::deque<std::optional<std::string>> inputs; // nothing (Cancel) when empty
    std::function<void()> whileAsking;             // runs while an input box is open

    MessageAnswer MsgBox(std::string_view text, MessageButtons buttons, MessageIcon icon,
                         std::string_view caption) override
    {
        MessageAnswer answer = MessageAnswer::OK;
        if (buttons != MessageButtons::OK) {
            answer = answers.empty() ? MessageAnswer::Yes : answers.front();
            if (!answers.empty())
                answers.pop_front();
        }
        messages.push_back({std::string(text), buttons, icon, std::string(caption), answer});
        return answer;
    }

    std::optional<std::string> InputBox(std::string_view prompt, std::string_view caption) override
    {
        prompts.push_back({std::string(prompt), std::string(caption)});
        if (whileAsking)
            whileAsking();
        if (inputs.empty())
            return std::nullopt;
        auto input = inputs.front();
        inputs.pop_front();
        return input;
    }
};

} // namespace ordavia::testing
