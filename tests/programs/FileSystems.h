#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace ordavia::testing {

// The file systems a Linux player saves onto: the system's own (tmpfs), a
// read-only one, a Windows partition (NTFS), and USB sticks (exFAT, FAT).
// POSIX only.
enum class FileSystem { Tmpfs, ReadOnly, Ntfs, Exfat, Vfat };

inline const std::vector<FileSystem>& EveryFileSystem()
{
    static const std::vector<FileSystem> all{FileSystem::Tmpfs, FileSystem::ReadOnly, FileSystem::Ntfs,
                                             FileSystem::Exfat, FileSystem::Vfat};
    return all;
}

const char* NameOf(FileSystem system);

// Named in a test's listing by its name.
inline void PrintTo(FileSystem system, std::ostream* out)
{
    *out << NameOf(system);
}

// Whether the file system under `folder` takes a file of this name, tried
// with a file that goes again at once.
bool TakesName(const std::string& folder, const std::string& name);

// One file system made and mounted for one test, in a folder of the test's
// own: tmpfs by the kernel; NTFS in an image file by mkntfs, mounted by the
// kernel's ntfs3 where it has one, else by ntfs-3g; exFAT and FAT likewise,
// by the kernel on a loop device where it has exfat or vfat, else by
// exfat-fuse (on a loop device: it wants a block device) or fusefat. The
// read-only one is a tmpfs that MakeReadOnly remounts read-only. Whatever
// it mounted and attached it unmounts and detaches when it goes, however
// the test ended. Only root mounts: elsewhere, and where a tool, /dev/fuse
// or a loop device is missing, it is not mounted and says why.
class MountedFileSystem {
public:
    MountedFileSystem(FileSystem system, const std::string& work);
    ~MountedFileSystem();
    MountedFileSystem(const MountedFileSystem&) = delete;
    MountedFileSystem& operator=(const MountedFileSystem&) = delete;

    bool Mounted() const { return mounted_; }
    const std::string& WhyNot() const { return whyNot_; }
    // What mounted it: "tmpfs", "ntfs-3g", "the kernel's vfat" and the like.
    const std::string& How() const { return how_; }
    // Its root, where the test writes.
    const std::string& Folder() const { return folder_; }

    // Remounts it read-only, once the test has put its files there (the
    // read-only one). False, with WhyNot, when it cannot.
    bool MakeReadOnly();

private:
    bool MountImage(const std::string& kernelType, const std::vector<std::string>& make,
                    const std::vector<std::string>& fuse, bool fuseWantsDevice);
    bool AttachLoop();
    bool Fail(std::string why);

    FileSystem system_;
    std::string work_;
    std::string image_;
    std::string folder_;
    std::string loop_; // the loop device attached, if any
    std::string how_;
    std::string whyNot_;
    bool mounted_ = false;
};

} // namespace ordavia::testing
