#pragma once

#include <memory>
#include <string>

namespace ordavia::testing {

// A second process that holds a question file the way a running game does
// (HoldQuestionFile.cpp, through the game's own opener), for as long as
// this object lives.
class SecondGame {
public:
    explicit SecondGame(const std::string& path);
    ~SecondGame();
    SecondGame(const SecondGame&) = delete;
    SecondGame& operator=(const SecondGame&) = delete;

    bool Holding() const { return holding_; }

    struct Child; // the system's own

private:
    std::unique_ptr<Child> child_;
    bool holding_ = false;
};

} // namespace ordavia::testing
