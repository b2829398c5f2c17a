#pragma once

#include <string>

// Marks the one function a module of ordavia's exports for
// FindModuleFunction.
#ifdef _WIN32
#define ORDAVIA_MODULE_EXPORT extern "C" __declspec(dllexport)
#else
#define ORDAVIA_MODULE_EXPORT extern "C" __attribute__((visibility("default")))
#endif

namespace ordavia {

using ModuleFunction = void (*)();

// The function `name` of the module (a shared library: .so, .dll) that
// lies at `relative` from the folder of the running program, found
// wherever the program is installed. The module stays loaded to the end
// of the program, as its code is then in use. Nothing when the module is
// not there, cannot load (a library it needs is missing) or lacks the
// function.
ModuleFunction FindModuleFunction(const std::string& relative, const char* name);

} // namespace ordavia
