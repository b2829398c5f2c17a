/*
 * Replaces a file in one step: the bytes go to a hidden temporary file beside the target, are
 * synced, and a rename then puts them in place. A scope guard removes the temporary file on each
 * early return. The guard shares a path buffer and a flag with a signal handler, which does the
 * same on an interrupt. Both are process-wide, so only one write may run at a time.
 */
#include "AtomicFile.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>

namespace ordavia::dat {

namespace {

// The temporary file that an interrupt must remove; a fixed buffer, since
// the handler may only call async-signal-safe functions.
char pendingPath[4096];
volatile std::sig_atomic_t pending = 0;

constexpr int CleanedSignals[] = {SIGINT, SIGTERM, SIGHUP};

extern "C" void RemovePendingAndDie(int signalNumber)
{
    if (pending)
        ::unlink(pendingPath);
    // The signal is blocked while its handler runs, so the raised one arrives on return and ends
    // the process by the default action; the parent sees a death by signal.
    std::signal(signalNumber, SIG_DFL);
    std::raise(signalNumber);
}

// Removes the temporary file on every way out but success, interrupts
// included.
class PendingFile {
public:
    explicit PendingFile(const std::string& path)
    {
        // A path that does not fit with its terminating null gets no handlers; the destructor
        // still removes that file.
        if (path.size() < sizeof pendingPath) {
            std::memcpy(pendingPath, path.c_str(), path.size() + 1);
            for (int number : CleanedSignals) {
                struct sigaction action {};
                action.sa_handler = RemovePendingAndDie;
                sigemptyset(&action.sa_mask);
                ::sigaction(number, &action, &previous_[Index(number)]);
            }
            // Set last, so the handler never reads a half-copied path.
            pending = 1;
            guarded_ = true;
        }
        path_ = path;
    }

    ~PendingFile()
    {
        // Unlinks before the flag is cleared, so an interrupt in between still finds the file
        // pending.
        if (!kept_)
            ::unlink(path_.c_str());
        if (guarded_) {
            pending = 0;
            for (int number : CleanedSignals)
                ::sigaction(number, &previous_[Index(number)], nullptr);
        }
    }

    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;

    void Keep()
    {
        pending = 0; // renamed: the name now belongs to the finished file
        kept_ = true;
    }

private:
    static std::size_t Index(int number)
    {
        for (std::size_t i = 0; i < std::size(CleanedSignals); ++i)
            if (CleanedSignals[i] == number)
                return i;
        return 0;
    }

    std::string path_;
    bool kept_ = false;
    bool guarded_ = false;
    struct sigaction previous_[std::size(CleanedSignals)] {};
};

std::string Folder(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    // For "/a" the part before the slash is empty, so the root is named outright.
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string BareName(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The mode a newly created file would get: 0666 less the umask.
mode_t NewFileMode()
{
    // The mask can only be read by setting it, hence the second call; 022 gives 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

bool WriteAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        // A write may take only part of the bytes; the loop goes on with the rest.
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

} // namespace

bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string& error)
{
    const auto fail = [&error](int number) {
        error = std::strerror(number);
        return false;
    };
    if (path.empty() || path.back() == '/')
        return fail(EISDIR);

    mode_t mode = NewFileMode();
    struct stat existing {};
    if (::stat(path.c_str(), &existing) == 0) {
        if (S_ISDIR(existing.st_mode))
            return fail(EISDIR);
        mode = existing.st_mode & 07777;
    }

    const std::string folder = Folder(path);
    // "data/a.dat" gives "data/.a.dat.XXXXXX"; the same folder keeps the rename within one file
    // system.
    std::string temporary = folder + "/." + BareName(path) + ".XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return fail(errno);
    PendingFile pendingFile(temporary);

    // mkostemp creates the file as 0600, so the mode is set here, before the rename shows it.
    if (!WriteAll(fd, bytes) || ::fchmod(fd, mode) != 0 || ::fsync(fd) != 0) {
        // Saved first, since close may overwrite errno.
        const int number = errno;
        ::close(fd);
        return fail(number);
    }
    if (::close(fd) != 0)
        return fail(errno);
    if (::rename(temporary.c_str(), path.c_str()) != 0)
        return fail(errno);
    pendingFile.Keep();

    // The rename itself reaches the disk with the folder.
    const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd >= 0) {
        ::fsync(folderFd);
        ::close(folderFd);
    }
    return true;
}

} // namespace ordavia::dat
