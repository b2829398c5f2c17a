#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ordavia {

// YesNo has Yes as its default button; YesNoDefaultNo, for a question
// whose Yes cannot be undone, has No.
enum class MessageButtons { OK, YesNo, YesNoDefaultNo };
enum class MessageIcon { None, Information, Warning };
enum class MessageAnswer { OK, Yes, No };

// Modal message and input boxes. Texts are UTF-8.
class DialogsInterface {
public:
    virtual ~DialogsInterface() = default;

    // An empty caption shows the application title.
    virtual MessageAnswer MsgBox(std::string_view text, MessageButtons buttons, MessageIcon icon,
                                 std::string_view caption = {}) = 0;

    // The typed text, or nothing when the player pressed Cancel (so that an
    // empty OK can be told from a Cancel).
    virtual std::optional<std::string> InputBox(std::string_view prompt, std::string_view caption) = 0;
};

} // namespace ordavia
