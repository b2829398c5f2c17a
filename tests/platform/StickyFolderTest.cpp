// Links and files in folders that others may write to: the writer follows a
// link, and writes through a name, exactly when the kernel's own open() of
// that name does, under every setting of fs.protected_symlinks and
// fs.protected_regular that can be set here.

#include "FileReplacer.h"
#include "HeldFiles.h"
#include "StickyFolderSettings.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace ordavia {
namespace {

namespace fs = std::filesystem;
using testing::AsUser;
using testing::Neighbour;
using testing::Stranger;

const std::string Old = "old bytes\r\n";
const std::string Bytes = "new bytes\r\n";

std::string Read(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

bool WriteAs(uid_t uid, const fs::path& path)
{
    return AsUser(uid, [&] {
        std::ofstream(path, std::ios::binary) << Old;
        return Read(path) == Old;
    });
}

bool LinkAs(uid_t uid, const fs::path& target, const fs::path& link)
{
    return AsUser(uid, [&] { return ::symlink(target.c_str(), link.c_str()) == 0; });
}

// One name to write through, and the file where its bytes would land.
struct Name {
    std::string path;    // relative to the arena
    std::string landsIn; // relative to the arena
};

// Folders of every kind that matters, and in each, names made by this
// process (root), by a stranger and by a neighbour: files, links to the
// neighbour's files in a folder of its own, a link to a file in the same
// folder, a dangling link, and a link to a folder used on the way.
class Arena {
public:
    Arena() { ok_ = Build(); }

    bool Ok() const { return ok_; }
    const fs::path& Root() const { return root_.path(); }
    const std::vector<Name>& Names() const { return names_; }

private:
    bool Build()
    {
        const fs::path root = Root();
        if (::chmod(root.c_str(), 0755) != 0)
            return false;
        // The neighbour's own folder, where the links lead.
        const fs::path home = root / "home";
        fs::create_directory(home);
        if (::chown(home.c_str(), Neighbour, Neighbour) != 0)
            return false;

        struct FolderKind {
            const char* name;
            mode_t mode;
            uid_t owner;
        };
        // The group of "shared" is the stranger's, so that it may write there.
        const FolderKind folders[] = {
            {"world", 01777, 0},
            {"strangers", 01777, Stranger},
            {"shared", 01770, 0},
            {"open", 0777, 0},
        };
        int n = 0;
        for (const FolderKind& kind : folders) {
            const fs::path folder = root / kind.name;
            fs::create_directory(folder);
            if (::chmod(folder.c_str(), 01777) != 0)
                return false;
            const std::string in = kind.name;
            for (const auto& [who, uid] :
                 {std::pair<const char*, uid_t>{"mine", 0}, {"strangers", Stranger}, {"neighbours", Neighbour}}) {
                const std::string prefix = in + "/" + who;
                const std::string far = "home/" + in + "-" + who + std::to_string(++n);
                // A file of its own in the folder.
                if (!WriteAs(uid, root / (prefix + "-file")))
                    return false;
                names_.push_back({prefix + "-file", prefix + "-file"});
                // A link to the neighbour's file in its own folder.
                if (!WriteAs(Neighbour, root / (far + ".txt")) ||
                    !LinkAs(uid, root / (far + ".txt"), root / (prefix + "-link")))
                    return false;
                names_.push_back({prefix + "-link", far + ".txt"});
                // A link of this process's own to such a file beside it.
                if (!WriteAs(uid, root / (prefix + "-linked-file")) ||
                    !LinkAs(0, std::string(who) + "-linked-file", root / (prefix + "-own-link")))
                    return false;
                names_.push_back({prefix + "-own-link", prefix + "-linked-file"});
                // A link to nothing yet.
                if (!LinkAs(uid, root / (far + "-new.txt"), root / (prefix + "-dangling")))
                    return false;
                names_.push_back({prefix + "-dangling", far + "-new.txt"});
                // A link to a folder, on the way to a file there.
                if (!WriteAs(Neighbour, root / (far + "-deep.txt")) ||
                    !LinkAs(uid, root / "home", root / (prefix + "-folder")))
                    return false;
                names_.push_back(
                    {prefix + "-folder/" + fs::path(far).filename().string() + "-deep.txt", far + "-deep.txt"});
            }
            if (::chown(folder.c_str(), kind.owner, kind.owner == 0 ? Stranger : kind.owner) != 0 ||
                ::chmod(folder.c_str(), kind.mode) != 0)
                return false;
        }
        return true;
    }

    testing::TempFolder root_;
    std::vector<Name> names_;
    bool ok_ = false;
};

TEST(StickyFolders, TheWriterGoesWhereTheKernelsOwnOpenGoes)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can make another user's links and set the kernel's settings";
    testing::StickyFolderSettings settings;
    const auto original = settings.Original();
    std::cout << "fs.protected_symlinks was " << original.symlinks.value_or(-1) << ", fs.protected_regular was "
              << original.regular.value_or(-1) << "\n";

    int tested = 0;
    int refused = 0;
    for (const int symlinks : {0, 1}) {
        for (const int regular : {0, 1, 2}) {
            const std::string setting = "fs.protected_symlinks=" + std::to_string(symlinks) +
                                        " fs.protected_regular=" + std::to_string(regular);
            SCOPED_TRACE(setting);
            if (const std::string why = settings.Set(symlinks, regular); !why.empty()) {
                std::cout << "skipped " << setting << ": " << why << "\n";
                continue;
            }
            Arena arena;
            ASSERT_TRUE(arena.Ok()) << "the names could not be made: " << std::strerror(errno);
            for (const Name& name : arena.Names()) {
                SCOPED_TRACE(name.path);
                const fs::path path = arena.Root() / name.path;
                const fs::path landing = arena.Root() / name.landsIn;
                const std::string before = fs::exists(landing) ? Read(landing) : "(none)";

                // The writer first: the kernel's open may make the file a
                // dangling link leads to.
                HeldFiles files;
                FileReplacer writer;
                const CheckResult checked = writer.Check(path.string(), files);
                const ReplaceResult written = writer.Replace(path.string(), Bytes, files);
                const bool wrote = Read(landing) == Bytes;

                const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NOCTTY | O_NONBLOCK | O_CLOEXEC, 0666);
                const int error = errno;
                const bool kernelOpens = fd >= 0;
                if (fd >= 0)
                    ::close(fd);

                ++tested;
                EXPECT_EQ(static_cast<bool>(checked), kernelOpens) << "check: " << static_cast<int>(checked.failure);
                EXPECT_EQ(static_cast<bool>(written), kernelOpens) << "write: " << static_cast<int>(written.failure);
                EXPECT_EQ(wrote, kernelOpens);
                if (kernelOpens)
                    continue;
                ++refused;
                EXPECT_EQ(error, EACCES);
                EXPECT_TRUE(written.failure == ReplaceFailure::ProtectedLink ||
                            written.failure == ReplaceFailure::ProtectedFile)
                    << static_cast<int>(written.failure);
                EXPECT_EQ(checked.failure, written.failure);
                EXPECT_EQ(fs::exists(landing) ? Read(landing) : "(none)", before);
            }
        }
    }
    std::cout << tested << " names written through, " << refused << " refused as the kernel refused them\n";
    if (tested == 0)
        GTEST_SKIP() << "no setting of the kernel's could be tried here";
}

} // namespace
} // namespace ordavia
