#pragma once

#include <array>
#include <csignal>
#include <cstddef>
#include <string_view>

namespace ordavia {

// While one lives, a signal that would end the program removes the file it
// was told of first, then ends the program as the signal would have. Only
// signals left at their default are taken over: one the program ignores or
// handles stays as it is. For a program of one thread that has one such
// file at a time; the game leaves its signals alone.
class SignalCleanup {
public:
    SignalCleanup();
    ~SignalCleanup();
    SignalCleanup(const SignalCleanup&) = delete;
    SignalCleanup& operator=(const SignalCleanup&) = delete;

    // The longest name it can be told of: the handler keeps it in fixed
    // storage, as it may only call async-signal-safe functions.
    static constexpr std::size_t MaxName = 31;

    // From now on, a signal removes `name` in the open `folder`; a longer
    // name than MaxName is not taken. Called with the signals held, so that
    // the file and what the handler knows of it never disagree.
    void Remember(int folder, std::string_view name);
    // A signal removes nothing any more.
    void Forget();

private:
    std::array<bool, NSIG> taken_{};
};

// Holds back every signal that would end the program for as long as it
// lives, when `hold`; they arrive when it goes.
class SignalsHeld {
public:
    explicit SignalsHeld(bool hold);
    ~SignalsHeld();
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;

private:
    bool hold_;
    sigset_t previous_{};
};

} // namespace ordavia
