#include "BoardMeasureModule.h"

#include <dlfcn.h>
#include <filesystem>
#include <system_error>

#ifndef ORDAVIA_BOARD_MEASURE_FROM_BIN
#error "ORDAVIA_BOARD_MEASURE_FROM_BIN must name the module relative to the program's folder"
#endif

namespace ordavia::dat {

std::unique_ptr<BoardMeasureInterface> LoadBoardMeasure()
{
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return nullptr;
    const std::filesystem::path module = program.parent_path() / ORDAVIA_BOARD_MEASURE_FROM_BIN;
    // Kept loaded to the end: the measure's code lives in it. A module that
    // is there but cannot load (a library of the toolkit missing) counts as
    // none.
    void* handle = dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr)
        return nullptr;
    using Factory = BoardMeasureInterface* (*)();
    const auto make = reinterpret_cast<Factory>(dlsym(handle, BoardMeasureFactory));
    if (make == nullptr)
        return nullptr;
    return std::unique_ptr<BoardMeasureInterface>(make());
}

} // namespace ordavia::dat
