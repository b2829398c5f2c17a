#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace ordavia::testing {

// A path given as the program's UTF-8 text, for the standard library,
// which on Windows would read a narrow string in the ANSI code page.
inline std::filesystem::path PathOf(std::string_view utf8)
{
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

// A path as the program's UTF-8 text.
inline std::string Utf8Of(const std::filesystem::path& path)
{
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

// A fresh folder for one test, removed with everything in it.
class TempFolder {
public:
    TempFolder()
    {
        const std::filesystem::path base = std::filesystem::temp_directory_path();
        std::random_device random;
        for (int attempt = 0; attempt < 100; ++attempt) {
            const std::filesystem::path path = base / ("ordavia-test-" + std::to_string(random() % 1000000000));
            std::error_code error;
            if (std::filesystem::create_directory(path, error)) {
                // Its owner's alone, as mkdtemp makes one.
                std::filesystem::permissions(path, std::filesystem::perms::owner_all, error);
                path_ = path;
                return;
            }
        }
        throw std::runtime_error("no temporary folder could be made");
    }
    ~TempFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::string operator/(const std::string& name) const { return Utf8Of(path_ / PathOf(name)); }
    // A file of these bytes in the folder; its path.
    std::string Write(const std::string& name, std::string_view bytes) const
    {
        const std::filesystem::path path = path_ / PathOf(name);
        std::ofstream(path, std::ios::binary) << bytes;
        return Utf8Of(path);
    }
    const std::filesystem::path& path() const { return path_; }

    // The names in the folder, to see that nothing was left behind.
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(path_))
            names.push_back(Utf8Of(entry.path().filename()));
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    std::filesystem::path path_;
};

} // namespace ordavia::testing
