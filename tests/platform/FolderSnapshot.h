#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

namespace ordavia::testing {

// Every entry under a folder with what it is: a file's bytes, a link's
// target, or the kind of anything else; hidden names too, so that a left-over
// temporary shows.
inline std::map<std::string, std::string> Snapshot(const std::filesystem::path& folder)
{
    namespace fs = std::filesystem;
    std::map<std::string, std::string> entries;
    for (auto it = fs::recursive_directory_iterator(folder); it != fs::recursive_directory_iterator(); ++it) {
        const fs::path& path = it->path();
        const std::u8string relative = path.lexically_relative(folder).generic_u8string();
        const std::string name(relative.begin(), relative.end());
        const auto status = fs::symlink_status(path);
        if (fs::is_symlink(status)) {
            entries[name] = "-> " + fs::read_symlink(path).string();
        } else if (fs::is_regular_file(status)) {
            std::ifstream in(path, std::ios::binary);
            entries[name] = std::string(std::istreambuf_iterator<char>(in), {});
        } else {
            entries[name] = "type " + std::to_string(static_cast<int>(status.type()));
        }
    }
    return entries;
}

} // namespace ordavia::testing
