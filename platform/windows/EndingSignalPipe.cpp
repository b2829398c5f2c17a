#include "EndingSignalPipe.h"

#include <cstdlib>

namespace ordavia {

// Windows ends a session through its windows' messages, which the toolkit
// hands the programs: no signal comes, and no pipe is made.
EndingSignalPipe::EndingSignalPipe() = default;

EndingSignalPipe::~EndingSignalPipe() = default;

std::vector<int> EndingSignalPipe::Take()
{
    return {};
}

void EndingSignalPipe::EndAsSignalled(int number)
{
    std::_Exit(128 + number);
}

} // namespace ordavia
