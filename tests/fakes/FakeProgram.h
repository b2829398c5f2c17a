/*
 * Counts calls to End and returns, so the test carries on.
 */
#pragma once

#include "ProgramInterface.h"

namespace ordavia::testing {

class FakeProgram : public ProgramInterface {
public:
    int ends = 0;
    void End() override { ++ends; }
};

} // namespace ordavia::testing
