#pragma once

#include <string>

// Marks the functions a module of ordavia's exports for
// FindModuleFunction.
#ifdef _WIN32
#define ORDAVIA_MODULE_EXPORT extern "C" __declspec(dllexport)
#else
#define ORDAVIA_MODULE_EXPORT extern "C" __attribute__((visibility("default")))
#endif

namespace ordavia {

using ModuleFunction = void (*)();

enum class FindModuleFunctionFailure {
    None,
    NoModule,   // not there, or it cannot load (a library it needs is missing)
    NoFunction, // it loads, but has no function of that name
};

struct FindModuleFunctionResult {
    ModuleFunction function = nullptr;
    FindModuleFunctionFailure failure = FindModuleFunctionFailure::None;

    explicit operator bool() const { return failure == FindModuleFunctionFailure::None; }
};

// The function `name` of the module (a shared library: .so, .dll) that
// lies at `relative` from the folder of the running program, found
// wherever the program is installed. The module stays loaded to the end
// of the program, as its code is then in use.
FindModuleFunctionResult FindModuleFunction(const std::string& relative, const char* name);

} // namespace ordavia
