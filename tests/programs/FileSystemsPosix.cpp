/*
 * Gives a test a file system of its own and takes it away again with the object. The constructor
 * picks a recipe: tmpfs is mounted directly, while the others go through MountImage, which formats
 * an image file and tries the kernel's driver before a FUSE program. The outside tools run one at
 * a time through Run, and their errors collect in tools.log, whose last line ends up in WhyNot.
 * Failures are recorded rather than thrown, so callers must look at Mounted first. A non-empty
 * loop_ means a device is attached, and the destructor relies on that to know what to detach.
 */
#include "FileSystems.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <thread>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace ordavia::testing {

namespace {

// The tools' folders, which a user's PATH may lack.
constexpr const char* ToolPath = "/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin";

bool HasTool(const std::string& name)
{
    // The same folders as ToolPath, so a tool found here is also found by execvp in Run.
    for (const char* folder : {"/usr/local/sbin", "/usr/local/bin", "/usr/sbin", "/usr/bin", "/sbin", "/bin"})
        if (::access((std::string(folder) + "/" + name).c_str(), X_OK) == 0)
            return true;
    return false;
}

// Runs a tool, its output appended to `log`: its exit status, or -1.
int Run(const std::vector<std::string>& words, const std::string& log, std::string* out = nullptr)
{
    // Standard output goes to a file of its own, so `out` gets no error text mixed in. A file also
    // lets Run return while a FUSE driver lives on in the background with it open; reading a pipe
    // to its end would wait for that driver.
    const std::string outPath = log + ".out";
    const pid_t child = ::fork();
    if (child == 0) {
        const int logFd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        const int outFd = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        const int null = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        if (logFd < 0 || outFd < 0 || null < 0)
            ::_exit(127);
        ::dup2(null, 0);
        ::dup2(outFd, 1);
        ::dup2(logFd, 2);
        ::setenv("PATH", ToolPath, 1);
        // execvp wants writable, null-terminated words, so the pointers refer to `copies`, which
        // must stay alive until the call.
        std::vector<char*> argv;
        std::vector<std::string> copies = words;
        for (std::string& word : copies)
            argv.push_back(word.data());
        argv.push_back(nullptr);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    // A child that could not be started or was killed by a signal gives -1; a tool that could not
    // be executed gives 127 instead.
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    if (out != nullptr) {
        std::ifstream in(outPath);
        *out = std::string(std::istreambuf_iterator<char>(in), {});
        // losetup prints "/dev/loop3\n"; without the trim the line end would become part of the
        // device's name.
        while (!out->empty() && (out->back() == '\n' || out->back() == ' '))
            out->pop_back();
    }
    ::unlink(outPath.c_str());
    return WEXITSTATUS(status);
}

std::string Tail(const std::string& log)
{
    std::ifstream in(log);
    std::string text(std::istreambuf_iterator<char>(in), {});
    while (!text.empty() && text.back() == '\n')
        text.pop_back();
    // With the closing line ends gone, "a\nb\n" yields "b"; a text of one line is returned whole,
    // and a missing log gives an empty string.
    const std::size_t line = text.rfind('\n');
    return line == std::string::npos ? text : text.substr(line + 1);
}

// Whether a folder is the root of a file system of its own.
bool IsMountPoint(const std::string& folder)
{
    // The ".." of a mounted root leads to the folder that holds it, on another device; in a plain
    // folder both device numbers agree.
    struct stat inside {};
    struct stat parent {};
    return ::stat(folder.c_str(), &inside) == 0 && ::stat((folder + "/..").c_str(), &parent) == 0 &&
           inside.st_dev != parent.st_dev;
}

bool KernelHas(const std::string& type)
{
    std::ifstream in("/proc/filesystems");
    std::string line;
    // Lines read "nodev\ttmpfs" or "\tvfat". The tab must stand right before the name, so asking
    // for "fat" does not match "vfat".
    while (std::getline(in, line))
        if (line.size() > type.size() && line.compare(line.size() - type.size(), type.size(), type) == 0 &&
            line[line.size() - type.size() - 1] == '\t')
            return true;
    return false;
}

} // namespace

const char* NameOf(FileSystem system)
{
    switch (system) {
    case FileSystem::Tmpfs: return "tmpfs";
    case FileSystem::ReadOnly: return "read-only";
    case FileSystem::Ntfs: return "NTFS";
    case FileSystem::Exfat: return "exFAT";
    case FileSystem::Vfat: return "FAT";
    }
    return "?";
}

bool TakesName(const std::string& folder, const std::string& name)
{
    const std::string path = folder + "/" + name;
    // O_EXCL makes a name that already exists count as not taken, so the unlink below can only
    // remove the file made here.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    ::close(fd);
    ::unlink(path.c_str());
    return true;
}

MountedFileSystem::MountedFileSystem(FileSystem system, const std::string& work)
    : system_(system), work_(work), image_(work + "/image"), folder_(work + "/mounted")
{
    if (::geteuid() != 0) {
        Fail("only root mounts a file system of its own");
        return;
    }
    if (::mkdir(folder_.c_str(), 0700) != 0) {
        Fail(std::string("no folder to mount on: ") + std::strerror(errno));
        return;
    }
    switch (system) {
    case FileSystem::Tmpfs:
    case FileSystem::ReadOnly:
        // The read-only one starts out writable too, so that the test can fill it before
        // MakeReadOnly.
        if (::mount("ordavia-test", folder_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=1m,mode=0755") != 0) {
            Fail(std::string("tmpfs could not be mounted: ") + std::strerror(errno));
            return;
        }
        how_ = "tmpfs";
        mounted_ = true;
        return;
    case FileSystem::Ntfs:
        MountImage("ntfs3", {"mkntfs", "-F", "-Q", "-q", image_}, {"ntfs-3g", image_, folder_}, false);
        return;
    case FileSystem::Exfat:
        // The empty word is a placeholder: the loop device is known only once attached, and
        // MountImage then puts it there.
        MountImage("exfat", {"mkfs.exfat", image_}, {"mount.exfat-fuse", "", folder_}, true);
        return;
    case FileSystem::Vfat:
        MountImage("vfat", {"mkfs.vfat", image_}, {"fusefat", "-o", "rw+", image_, folder_}, false);
        return;
    }
}

bool MountedFileSystem::Fail(std::string why)
{
    // Gives texts such as "NTFS: mkntfs is not installed"; a later failure replaces an earlier
    // one.
    whyNot_ = std::string(NameOf(system_)) + ": " + why;
    return false;
}

bool MountedFileSystem::AttachLoop()
{
    if (!HasTool("losetup"))
        return Fail("losetup is not installed (apt-get install mount)");
    const std::string log = work_ + "/tools.log";
    // Tests that run at once may reach for the same free device: the one
    // that loses tries again.
    for (int attempt = 0; attempt < 5; ++attempt) {
        if (Run({"losetup", "--find", "--show", image_}, log, &loop_) == 0 && !loop_.empty())
            return true;
        // Whatever a failed try printed must not stay, or the destructor would try to detach it.
        loop_.clear();
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return Fail("no loop device could be attached: " + Tail(log));
}

bool MountedFileSystem::MountImage(const std::string& kernelType, const std::vector<std::string>& make,
                                   const std::vector<std::string>& fuse, bool fuseWantsDevice)
{
    const std::string log = work_ + "/tools.log";
    if (!HasTool(make.front()))
        return Fail(make.front() + " is not installed");
    {
        // truncate does not create a file, so an empty one is made first, then grown to 16 MiB for
        // the formatting tool to fill.
        std::ofstream(image_, std::ios::binary).close();
        if (::truncate(image_.c_str(), 16 * 1024 * 1024) != 0)
            return Fail(std::string("no image file: ") + std::strerror(errno));
    }
    if (Run(make, log) != 0)
        return Fail(make.front() + " failed: " + Tail(log));

    // The kernel's own driver, where it has one, on a loop device.
    if (KernelHas(kernelType) && AttachLoop()) {
        if (::mount(loop_.c_str(), folder_.c_str(), kernelType.c_str(), MS_NOSUID | MS_NODEV, nullptr) == 0) {
            how_ = "the kernel's " + kernelType;
            mounted_ = true;
            return true;
        }
        // Not final: the result is dropped and FUSE gets its turn. The device stays attached, for
        // a FUSE driver that wants one or for the destructor to detach.
        Fail(kernelType + " could not be mounted: " + std::strerror(errno));
    }
    // Else FUSE.
    if (!HasTool(fuse.front()))
        return Fail("the kernel has no " + kernelType + ", and " + fuse.front() + " is not installed");
    if (::access("/dev/fuse", R_OK | W_OK) != 0)
        return Fail("the kernel has no " + kernelType + ", and there is no /dev/fuse for " + fuse.front());
    std::vector<std::string> words = fuse;
    if (fuseWantsDevice) {
        if (loop_.empty() && !AttachLoop())
            return false;
        for (std::string& word : words)
            if (word.empty())
                word = loop_;
    }
    // A zero exit status alone is not taken as proof; the folder must also have become a mount
    // point.
    if (Run(words, log) != 0 || !IsMountPoint(folder_))
        return Fail(fuse.front() + " could not mount it: " + Tail(log));
    // "mount.exfat-fuse" is shown as "exfat-fuse": 6 is the length of "mount.".
    how_ = fuse.front().starts_with("mount.") ? fuse.front().substr(6) : fuse.front();
    mounted_ = true;
    // A failed kernel attempt may have left its reason behind.
    whyNot_.clear();
    return true;
}

bool MountedFileSystem::MakeReadOnly()
{
    // A remount replaces the flags, so nosuid and nodev are stated again to keep them.
    if (::mount("ordavia-test", folder_.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV, "size=1m") ==
        0)
        return true;
    return Fail(std::string("no read-only remount: ") + std::strerror(errno));
}

MountedFileSystem::~MountedFileSystem()
{
    // The order matters: the file system must go before its loop device can be released, and the
    // folder can be removed only once nothing is mounted on it.
    if (mounted_ && ::umount2(folder_.c_str(), 0) != 0)
        ::umount2(folder_.c_str(), MNT_DETACH); // busy: it goes once let go of
    if (!loop_.empty()) {
        // A FUSE driver lets go of the device once it has ended.
        const std::string log = work_ + "/tools.log";
        // Up to 100 tries, 50 ms apart, so about five seconds of waiting at most, plus the time
        // losetup takes.
        for (int attempt = 0; attempt < 100 && Run({"losetup", "--detach", loop_}, log) != 0; ++attempt)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ::rmdir(folder_.c_str());
    ::unlink(image_.c_str());
}

} // namespace ordavia::testing
