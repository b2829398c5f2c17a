#include "BoardMeasureModule.h"

#include "DatCommands.h"
#include "ProgramModules.h"

#ifndef ORDAVIA_BOARD_MEASURE_FROM_BIN
#error "ORDAVIA_BOARD_MEASURE_FROM_BIN must name the module relative to the program's folder"
#endif
#ifndef ORDAVIA_VERSION
#error "ORDAVIA_VERSION must be the project's version"
#endif

namespace ordavia::dat {

LoadBoardMeasureResult LoadBoardMeasure()
{
    using Entry = BoardMeasureInterface* (*)(const char*);
    using Version = const char* (*)();
    const FindModuleFunctionResult entry = FindModuleFunction(ORDAVIA_BOARD_MEASURE_FROM_BIN, BoardMeasureEntry);
    if (entry.failure == FindModuleFunctionFailure::NoModule)
        return {nullptr, LoadBoardMeasureFailure::Absent, {}};
    if (entry) {
        std::unique_ptr<BoardMeasureInterface> measure(reinterpret_cast<Entry>(entry.function)(ORDAVIA_VERSION));
        if (measure != nullptr)
            return {std::move(measure), LoadBoardMeasureFailure::None, {}};
    }
    // Refused, or a module without the entry point: the measure it would
    // make is not this tool's to call.
    const FindModuleFunctionResult version = FindModuleFunction(ORDAVIA_BOARD_MEASURE_FROM_BIN, BoardMeasureVersion);
    const char* told = version ? reinterpret_cast<Version>(version.function)() : nullptr;
    return {nullptr, LoadBoardMeasureFailure::Stranger, told != nullptr ? told : ""};
}

std::string UnmeasuredMessage(const LoadBoardMeasureResult& result)
{
    const std::string program(ProgramName);
    const std::string unmeasured = "盤面やボタンに収まるかどうかは調べません。";
    if (result.failure == LoadBoardMeasureFailure::Absent)
        return program + ": ゲーム（ordavia）がインストールされていないため、" + unmeasured;
    const std::string told = result.strangerVersion.empty() ? "" : " " + result.strangerVersion + " ";
    return program + ": インストールされているゲーム（ordavia）のバージョン" + told + "が、この " + program +
           " のバージョン " + ORDAVIA_VERSION + " と違うため、" + unmeasured;
}

} // namespace ordavia::dat
