/*
 * Loads a module by its place relative to the running program's own folder, not the working
 * directory, and looks up one function in it.
 */
#include "ProgramModules.h"

#include <dlfcn.h>
#include <filesystem>
#include <system_error>

namespace ordavia {

FindModuleFunctionResult FindModuleFunction(const std::string& relative, const char* name)
{
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return {nullptr, FindModuleFunctionFailure::NoModule};
    const std::filesystem::path module = program.parent_path() / relative;
    // The handle is not kept: a function handed out needs its module loaded until the program
    // ends.
    void* handle = ::dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr)
        return {nullptr, FindModuleFunctionFailure::NoModule};
    const auto function = reinterpret_cast<ModuleFunction>(::dlsym(handle, name));
    if (function == nullptr)
        return {nullptr, FindModuleFunctionFailure::NoFunction};
    return {function};
}

} // namespace ordavia
