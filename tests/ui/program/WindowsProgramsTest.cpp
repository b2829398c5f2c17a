// The game, the editor and the tool as Windows sees them before they run:
// each with its application manifest; the game and the editor programs of
// the windows subsystem (no console window opens with them), with the
// program icon at every size it is drawn in, and a version resource that
// names each program in Japanese.

#include <gtest/gtest.h>

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "PathBesideTest.h"

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <regex>
#include <set>
#include <string>
#include <vector>

using ordavia::testing::PathBesideTest;
using ordavia::testing::Wide;

namespace {

struct Program {
    const char* name;
    const char* relative; // from this test's folder
    const wchar_t* description;
};

const Program Programs[] = {
    {"game", ORDAVIA_GAME_FROM_TEST, L"オルダヴィア"},
    {"editor", ORDAVIA_EDITOR_FROM_TEST, L"オルダヴィア 問題エディタ"},
};

// Named in test listings by its name alone.
void PrintTo(const Program& program, std::ostream* out)
{
    *out << program.name;
}

std::wstring PathOf(const Program& program)
{
    return PathBesideTest(program.relative);
}

class WindowsPrograms : public ::testing::TestWithParam<Program> {};

// Read from the file's own headers, as the system reads them when it starts
// the program.
TEST_P(WindowsPrograms, RunInTheWindowsSubsystem)
{
    std::ifstream file(std::filesystem::path(PathOf(GetParam())), std::ios::binary);
    ASSERT_TRUE(file);
    IMAGE_DOS_HEADER dos{};
    file.read(reinterpret_cast<char*>(&dos), sizeof dos);
    ASSERT_EQ(dos.e_magic, IMAGE_DOS_SIGNATURE);
    IMAGE_NT_HEADERS64 headers{};
    file.seekg(dos.e_lfanew);
    file.read(reinterpret_cast<char*>(&headers), sizeof headers);
    ASSERT_EQ(headers.Signature, IMAGE_NT_SIGNATURE);
    EXPECT_EQ(headers.OptionalHeader.Subsystem, IMAGE_SUBSYSTEM_WINDOWS_GUI);
}

// Explorer, the task bar and the window frame each take the size they need.
TEST_P(WindowsPrograms, CarryTheIconAtEverySize)
{
    HMODULE module = ::LoadLibraryExW(PathOf(GetParam()).c_str(), nullptr,
                                      LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    ASSERT_NE(module, nullptr);
    HRSRC group = ::FindResourceW(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(14)); // RT_GROUP_ICON
    ASSERT_NE(group, nullptr);
    const auto* bytes = static_cast<const std::uint8_t*>(::LockResource(::LoadResource(module, group)));
    ASSERT_NE(bytes, nullptr);
    // GRPICONDIR: reserved, type 1, count; then 14 bytes an entry, width first.
    std::uint16_t header[3];
    std::memcpy(header, bytes, sizeof header);
    EXPECT_EQ(header[1], 1);
    std::set<int> sizes;
    for (int i = 0; i < header[2]; ++i) {
        const int side = bytes[6 + 14 * i];
        sizes.insert(side == 0 ? 256 : side);
    }
    EXPECT_EQ(sizes, (std::set<int>{16, 24, 32, 48, 64, 128, 256}));
    for (int side : {16, 32, 256}) {
        HANDLE icon = ::LoadImageW(module, MAKEINTRESOURCEW(1), IMAGE_ICON, side, side, 0);
        EXPECT_NE(icon, nullptr) << side;
        if (icon != nullptr)
            ::DestroyIcon(static_cast<HICON>(icon));
    }
    ::FreeLibrary(module);
}

std::wstring VersionText(const std::vector<char>& info, const wchar_t* name)
{
    void* value = nullptr;
    UINT length = 0;
    const std::wstring key = std::wstring(L"\\StringFileInfo\\041104B0\\") + name;
    if (!::VerQueryValueW(info.data(), key.c_str(), &value, &length) || length == 0)
        return {};
    return std::wstring(static_cast<const wchar_t*>(value), length - 1);
}

// What Explorer's properties show.
TEST_P(WindowsPrograms, NameThemselvesAndTheirVersion)
{
    const std::wstring path = PathOf(GetParam());
    DWORD ignored = 0;
    const DWORD size = ::GetFileVersionInfoSizeW(path.c_str(), &ignored);
    ASSERT_GT(size, 0u);
    std::vector<char> info(size);
    ASSERT_TRUE(::GetFileVersionInfoW(path.c_str(), 0, size, info.data()));
    EXPECT_EQ(VersionText(info, L"FileDescription"), GetParam().description);
    EXPECT_EQ(VersionText(info, L"ProductName"), L"オルダヴィア");
    EXPECT_EQ(VersionText(info, L"ProductVersion"), Wide(ORDAVIA_VERSION));
    EXPECT_EQ(VersionText(info, L"FileVersion"), Wide(ORDAVIA_VERSION));

    void* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(::VerQueryValueW(info.data(), L"\\", &fixed, &length));
    const auto* numbers = static_cast<const VS_FIXEDFILEINFO*>(fixed);
    const std::string version = std::to_string(HIWORD(numbers->dwFileVersionMS)) + "." +
                                std::to_string(LOWORD(numbers->dwFileVersionMS)) + "." +
                                std::to_string(HIWORD(numbers->dwFileVersionLS));
    EXPECT_EQ(version, ORDAVIA_VERSION);
    EXPECT_EQ(numbers->dwFileType, static_cast<DWORD>(VFT_APP));
}

INSTANTIATE_TEST_SUITE_P(Each, WindowsPrograms, ::testing::ValuesIn(Programs),
                         [](const ::testing::TestParamInfo<Program>& info) { return std::string(info.param.name); });

// The manifest as the loader reads it, resource 1 of type RT_MANIFEST;
// empty when there is none.
std::string ManifestOf(const std::wstring& path)
{
    HMODULE module = ::LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    if (module == nullptr)
        return {};
    std::string manifest;
    if (HRSRC found = ::FindResourceW(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24))) { // RT_MANIFEST
        const auto* bytes = static_cast<const char*>(::LockResource(::LoadResource(module, found)));
        if (bytes != nullptr)
            manifest.assign(bytes, ::SizeofResource(module, found));
    }
    ::FreeLibrary(module);
    return manifest;
}

// Windows 10 and 11, paths beyond 260 characters, the DPI awareness that
// the toolkit sets at run time (per monitor, version 2), the common
// controls of version 6, and the rights of whoever starts it: for each
// program, the tool too.
TEST(WindowsManifests, SayWhatEachProgramRunsWith)
{
    const struct {
        const char* name;
        const char* relative;
    } programs[] = {
        {"ordavia", ORDAVIA_GAME_FROM_TEST},
        {"ordavia-editor", ORDAVIA_EDITOR_FROM_TEST},
        {"ordavia-dat", ORDAVIA_DAT_FROM_TEST},
    };
    const std::regex said[] = {
        std::regex(R"(<supportedOS Id="\{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a\}"/>)"),
        std::regex(
            R"(<longPathAware xmlns="http://schemas.microsoft.com/SMI/2016/WindowsSettings">true</longPathAware>)"),
        std::regex(
            R"(<dpiAwareness xmlns="http://schemas.microsoft.com/SMI/2016/WindowsSettings">PerMonitorV2</dpiAwareness>)"),
        std::regex(R"(<dpiAware xmlns="http://schemas.microsoft.com/SMI/2005/WindowsSettings">true/pm</dpiAware>)"),
        std::regex(
            R"(<assemblyIdentity type="win32" name="Microsoft\.Windows\.Common-Controls" version="6\.0\.0\.0"\s+)"
            R"(processorArchitecture="\*" publicKeyToken="6595b64144ccf1df" language="\*"/>)"),
        std::regex(R"(<requestedExecutionLevel level="asInvoker" uiAccess="false"/>)"),
    };
    for (const auto& program : programs) {
        SCOPED_TRACE(program.name);
        const std::string manifest = ManifestOf(PathBesideTest(program.relative));
        ASSERT_FALSE(manifest.empty());
        EXPECT_EQ(manifest.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>", 0), 0u);
        const std::string identity = "<assemblyIdentity type=\"win32\" name=\"ordavia." + std::string(program.name) +
                                     "\"\n      version=\"" + ORDAVIA_VERSION + ".0\"";
        EXPECT_NE(manifest.find(identity), std::string::npos) << manifest;
        for (const std::regex& part : said)
            EXPECT_TRUE(std::regex_search(manifest, part)) << manifest;
    }
}

} // namespace
