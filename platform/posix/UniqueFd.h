#pragma once

namespace ordavia {

// Owns one open file descriptor and closes it when it goes: every
// descriptor the POSIX platform opens is held by one of these, so that no
// way out of a function leaves one open.
class UniqueFd {
public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) : fd_(fd) {}
    UniqueFd(UniqueFd&& other) noexcept;
    UniqueFd& operator=(UniqueFd&& other) noexcept;
    ~UniqueFd() { Reset(); }
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;

    int Get() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }

    // Closes the descriptor: 0, or the error number of the close, where a
    // delayed write error shows.
    int Close();

    // Closes the descriptor, if any, without asking how it went.
    void Reset();

    // Hands the descriptor over to whatever closes it from now on (a
    // directory stream), without closing it.
    int Release();

private:
    int fd_ = -1;
};

} // namespace ordavia
