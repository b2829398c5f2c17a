#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace ordavia {

// A message worded once with placeholders, its parts put in: "%1" to "%9"
// stand for the parts in order ("%%" for a percent sign). A placeholder
// without a part, or a part's own "%1", stays as it is.
std::string Filled(std::string_view text, std::initializer_list<std::string_view> parts);

} // namespace ordavia
