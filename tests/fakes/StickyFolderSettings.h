#pragma once

// What the tests of links and files in sticky folders need of the real
// system: another user's names, made by a child that becomes that user, and
// the kernel's own settings for such folders, set for one test.

#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <grp.h>
#include <optional>
#include <string>
#include <sys/file.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace ordavia::testing {

// Users that no account on the machine is likely to have.
inline constexpr uid_t Stranger = 61001;
inline constexpr uid_t Neighbour = 61002;

// Runs `make` in a child that has become `uid` (group `uid`, no other
// groups); whether it says it succeeded. Only root may become another user.
inline bool AsUser(uid_t uid, const std::function<bool()>& make)
{
    const pid_t child = ::fork();
    if (child < 0)
        return false;
    if (child == 0) {
        const gid_t gid = static_cast<gid_t>(uid);
        if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0)
            ::_exit(2);
        ::_exit(make() ? 0 : 1);
    }
    int status = 0;
    return ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// fs.protected_symlinks and fs.protected_regular as a test sets them, put
// back as they were when it ends. One such test runs at a time on the
// machine (a lock beside the other tests' folders), and a child that waits
// for the test's end puts the settings back even if the test dies.
class StickyFolderSettings {
public:
    static constexpr const char* SymlinksFile = "/proc/sys/fs/protected_symlinks";
    static constexpr const char* RegularFile = "/proc/sys/fs/protected_regular";

    StickyFolderSettings()
    {
        lock_ = ::open("/tmp/ordavia-test-sticky-folder-settings.lock", O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (lock_ >= 0)
            ::flock(lock_, LOCK_EX);
        original_ = {Read(SymlinksFile), Read(RegularFile)};
        int ended[2];
        if (!original_.symlinks || !original_.regular || ::pipe2(ended, O_CLOEXEC) != 0)
            return;
        guard_ = ::fork();
        if (guard_ == 0) {
            ::close(ended[1]);
            char byte;
            while (::read(ended[0], &byte, 1) < 0 && errno == EINTR) {
            }
            Write(SymlinksFile, *original_.symlinks);
            Write(RegularFile, *original_.regular);
            ::_exit(0);
        }
        ::close(ended[0]);
        ended_ = ended[1];
    }

    ~StickyFolderSettings()
    {
        if (original_.symlinks && original_.regular) {
            Write(SymlinksFile, *original_.symlinks);
            Write(RegularFile, *original_.regular);
        }
        if (ended_ >= 0)
            ::close(ended_);
        if (guard_ > 0) {
            int status = 0;
            ::waitpid(guard_, &status, 0);
        }
        if (lock_ >= 0)
            ::close(lock_);
    }

    StickyFolderSettings(const StickyFolderSettings&) = delete;
    StickyFolderSettings& operator=(const StickyFolderSettings&) = delete;

    struct Values {
        std::optional<int> symlinks;
        std::optional<int> regular;
    };

    Values Original() const { return original_; }
    Values Now() const { return {Read(SymlinksFile), Read(RegularFile)}; }

    // Whether both are now as asked: set, or as they were already. Empty
    // when so, else why not.
    std::string Set(int symlinks, int regular)
    {
        if (guard_ <= 0)
            return "the settings cannot be read or kept safe here";
        const int symlinksError = Write(SymlinksFile, symlinks);
        const int regularError = Write(RegularFile, regular);
        const Values now = Now();
        if (now.symlinks == symlinks && now.regular == regular)
            return {};
        return std::string("the kernel's settings cannot be set here (") +
               std::to_string(symlinksError ? symlinksError : regularError) + ")";
    }

private:
    static std::optional<int> Read(const char* path)
    {
        const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return std::nullopt;
        char text[16] = {};
        const ssize_t length = ::read(fd, text, sizeof text - 1);
        ::close(fd);
        if (length <= 0 || text[0] < '0' || text[0] > '9')
            return std::nullopt;
        return text[0] - '0';
    }

    // 0, or the error number.
    static int Write(const char* path, int value)
    {
        const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
        if (fd < 0)
            return errno;
        const char text[2] = {static_cast<char>('0' + value), '\n'};
        const int error = ::write(fd, text, sizeof text) == static_cast<ssize_t>(sizeof text) ? 0 : errno;
        ::close(fd);
        return error;
    }

    int lock_ = -1;
    Values original_;
    pid_t guard_ = -1;
    int ended_ = -1;
};

} // namespace ordavia::testing
