// The atomic writer on every file system a Linux player saves onto, each
// made and mounted by the test itself: what it keeps of the file it
// replaces (owner, mode) where the file system keeps it, the names the file
// system refuses, the name looked at just before an ordinary rename where
// the file system cannot swap two names, and nothing left behind. POSIX
// only; each file system is skipped, with the reason, where the machine
// cannot make it.

#include "FileSystems.h"
#include "FileReplacer.h"
#include "FolderSnapshot.h"
#include "HeldFiles.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ordavia {
namespace {

namespace fs = std::filesystem;
using testing::FileSystem;
using testing::MountedFileSystem;
using testing::Snapshot;

const std::string Bytes = "new bytes\r\n";
const std::string Old = "old bytes\r\n";

std::string Path(const MountedFileSystem& mounted, const std::string& name)
{
    return mounted.Folder() + "/" + name;
}

void Write(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// What the file system itself does with a file of its own: whether it takes
// a name, keeps a mode, keeps an owner.
struct Keeps {
    bool mode = false;
    bool owner = false;
};

Keeps WhatItKeeps(const MountedFileSystem& mounted)
{
    const std::string probe = Path(mounted, "probe");
    Write(probe, "p");
    Keeps keeps;
    struct stat status {};
    keeps.mode =
        ::chmod(probe.c_str(), 0640) == 0 && ::stat(probe.c_str(), &status) == 0 && (status.st_mode & 07777) == 0640;
    keeps.owner = ::chown(probe.c_str(), 61001, 61002) == 0 && ::stat(probe.c_str(), &status) == 0 &&
                  status.st_uid == 61001 && status.st_gid == 61002;
    ::unlink(probe.c_str());
    return keeps;
}

class FileSystems : public ::testing::TestWithParam<FileSystem> {
protected:
    void SetUp() override
    {
        mounted_ = std::make_unique<MountedFileSystem>(GetParam(), temp_.path().string());
        if (!mounted_->Mounted()) {
            GTEST_SKIP() << mounted_->WhyNot();
        }
    }

    testing::TempFolder temp_;
    std::unique_ptr<MountedFileSystem> mounted_;
    HeldFiles files_;
};

// A new file and a replaced one; the replaced file's owner and mode where
// the file system keeps them; a name it refuses, refused as such; what a
// killed write left, removed; and nothing else left in the folder.
TEST_P(FileSystems, WritesWhatTheFileSystemTakes)
{
    const MountedFileSystem& mounted = *mounted_;
    const bool readOnly = GetParam() == FileSystem::ReadOnly;
    const Keeps keeps = WhatItKeeps(mounted);
    const std::string old = Path(mounted, "old.txt");
    Write(old, Old);
    Write(Path(mounted, ".ordavia-Left01"), "left by a killed write\r\n");
    const bool root = ::geteuid() == 0;
    if (keeps.owner && root) {
        ASSERT_EQ(::chown(old.c_str(), 61001, 61002), 0);
    }
    if (keeps.mode) {
        ASSERT_EQ(::chmod(old.c_str(), 0640), 0);
    }
    const std::string japanese = "公平な判断.txt";
    const std::string questionMark = "結果?.txt";
    const bool takesJapanese = testing::TakesName(mounted.Folder(), japanese);
    const bool takesQuestionMark = testing::TakesName(mounted.Folder(), questionMark);
    if (readOnly) {
        ASSERT_TRUE(mounted_->MakeReadOnly()) << mounted.WhyNot();
    }
    std::cout << testing::NameOf(GetParam()) << " through " << mounted.How() << ": keeps modes "
              << (keeps.mode ? "yes" : "no") << ", owners " << (keeps.owner ? "yes" : "no") << "; takes " << japanese
              << " " << (takesJapanese ? "yes" : "no") << ", " << questionMark << " "
              << (takesQuestionMark ? "yes" : "no") << "\n";
    auto expected = Snapshot(mounted.Folder());

    FileReplacer replacer;
    const struct {
        std::string name;
        ReplaceFailure failure;
    } writes[] = {
        {"old.txt", readOnly ? ReplaceFailure::ReadOnlyPlace : ReplaceFailure::None},
        {"new.txt", readOnly ? ReplaceFailure::ReadOnlyPlace : ReplaceFailure::None},
        {japanese, readOnly        ? ReplaceFailure::ReadOnlyPlace
                   : takesJapanese ? ReplaceFailure::None
                                   : ReplaceFailure::NameRefused},
        {questionMark, readOnly            ? ReplaceFailure::ReadOnlyPlace
                       : takesQuestionMark ? ReplaceFailure::None
                                           : ReplaceFailure::NameRefused},
    };
    for (const auto& write : writes) {
        SCOPED_TRACE(write.name);
        const ReplaceResult result = replacer.Replace(Path(mounted, write.name), Bytes, files_);
        EXPECT_EQ(result.failure, write.failure) << "error " << result.errorNumber;
        if (write.failure == ReplaceFailure::None)
            expected[write.name] = Bytes;
    }
    if (!readOnly)
        expected.erase(".ordavia-Left01");
    EXPECT_EQ(Snapshot(mounted.Folder()), expected);

    struct stat status {};
    ASSERT_EQ(::stat(old.c_str(), &status), 0);
    if (keeps.mode) {
        EXPECT_EQ(status.st_mode & 07777, 0640u);
    }
    if (keeps.owner && root) {
        EXPECT_EQ(status.st_uid, 61001u);
        EXPECT_EQ(status.st_gid, 61002u);
    }
}

// Another program puts a file of its own at the name while the bytes are
// written: where the file system swaps the two names, what comes out shows
// it; where it cannot, the name is looked at just before an ordinary
// rename. Either way the other file stays, and nothing is left.
TEST_P(FileSystems, RefusesANameThatChangedWhileWriting)
{
    if (GetParam() == FileSystem::ReadOnly) {
        GTEST_SKIP() << "nothing is written on a read-only file system";
    }
    class Meanwhile : public FileReplacer {
    public:
        explicit Meanwhile(std::function<void()> during) : during_(std::move(during)) {}

    protected:
        WriteStep WriteTemporary(TemporaryFile& file, std::string_view bytes) override
        {
            during_();
            return FileReplacer::WriteTemporary(file, bytes);
        }

    private:
        std::function<void()> during_;
    };
    const MountedFileSystem& mounted = *mounted_;
    const std::string result = Path(mounted, "result.txt");
    const std::string theirs = Path(mounted, "theirs.txt");
    const struct {
        const char* name;
        bool existing;
    } cases[] = {{"an existing file replaced by another", true}, {"a free name taken", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.existing)
            Write(result, Old);
        Meanwhile replacer([&] {
            Write(theirs, "theirs\r\n");
            ::rename(theirs.c_str(), result.c_str());
        });
        EXPECT_EQ(replacer.Replace(result, Bytes, files_).failure, ReplaceFailure::Changed);
        EXPECT_EQ(Snapshot(mounted.Folder()), (std::map<std::string, std::string>{{"result.txt", "theirs\r\n"}}));
        ::unlink(result.c_str());
    }
}

INSTANTIATE_TEST_SUITE_P(Every, FileSystems, ::testing::ValuesIn(testing::EveryFileSystem()), [](const auto& info) {
    std::string name = testing::NameOf(info.param);
    for (char& c : name)
        if (c == '-')
            c = '_';
    return name;
});

} // namespace
} // namespace ordavia
