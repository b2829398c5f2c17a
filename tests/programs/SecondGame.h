#pragma once

#include <memory>
#include <string>

namespace ordavia::testing {

// A second process that holds a question file the way a running game does
// (HoldQuestionFile.cpp, through the game's own opener), or a lock file the
// way a second editor holds the one beside its quiz (TakeLock), for as long
// as this object lives.
class SecondGame {
public:
    enum class Hold { QuestionFile, LockFile };

    explicit SecondGame(const std::string& path, Hold hold = Hold::QuestionFile);
    ~SecondGame();
    SecondGame(const SecondGame&) = delete;
    SecondGame& operator=(const SecondGame&) = delete;

    bool Holding() const { return holding_; }
    // Ends it at once, as a crash or a kill does: it lets nothing go itself.
    void Kill();

    struct Child; // the system's own

private:
    std::unique_ptr<Child> child_;
    bool holding_ = false;
};

} // namespace ordavia::testing
