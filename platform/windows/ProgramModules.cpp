#include "ProgramModules.h"

#include "Utf16.h"

#include <algorithm>
#include <windows.h>

namespace ordavia {

FindModuleFunctionResult FindModuleFunction(const std::string& relative, const char* name)
{
    constexpr FindModuleFunctionResult noModule{nullptr, FindModuleFunctionFailure::NoModule};
    std::wstring program(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = ::GetModuleFileNameW(nullptr, program.data(), static_cast<DWORD>(program.size()));
        if (length == 0)
            return noModule;
        if (length < program.size()) {
            program.resize(length);
            break;
        }
        program.resize(program.size() * 2);
    }
    const std::optional<std::wstring> wide = ToUtf16(relative);
    if (!wide)
        return noModule;
    std::wstring module = program.substr(0, program.find_last_of(L'\\') + 1) + *wide;
    std::replace(module.begin(), module.end(), L'/', L'\\');
    // The libraries the module needs are looked for in its own folder
    // first, where an installed program keeps them; one that is missing
    // shows no box, as a module that cannot load counts as none.
    DWORD previous = 0;
    ::SetThreadErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX, &previous);
    const HMODULE loaded = ::LoadLibraryExW(module.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    ::SetThreadErrorMode(previous, nullptr);
    if (loaded == nullptr)
        return noModule;
    const auto function = reinterpret_cast<ModuleFunction>(::GetProcAddress(loaded, name));
    if (function == nullptr)
        return {nullptr, FindModuleFunctionFailure::NoFunction};
    return {function};
}

} // namespace ordavia
