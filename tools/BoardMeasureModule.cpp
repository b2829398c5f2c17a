/*
 * Loads the board measure from a module whose path, relative to the program, is fixed at build
 * time, and words the reason when there is none. LoadBoardMeasure offers the module this tool's
 * version, and if no measure comes back it asks for the module's own version instead.
 * UnmeasuredMessage then works from the returned result alone.
 */
#include "BoardMeasureModule.h"

#include "DatCommands.h"
#include "Filled.h"
#include "ProgramModules.h"

#ifndef ORDAVIA_BOARD_MEASURE_FROM_BIN
#error "ORDAVIA_BOARD_MEASURE_FROM_BIN must name the module relative to the program's folder"
#endif
#ifndef ORDAVIA_VERSION
#error "ORDAVIA_VERSION must be the project's version"
#endif

namespace ordavia::dat {

namespace {

// %1 the tool's name.
constexpr std::string_view GameAbsent =
    "%1: ゲーム（ordavia）がインストールされていないため、盤面やボタンに収まるかどうかは調べません。";
// %1 the tool's name, %2 its version.
constexpr std::string_view GameOfAnotherVersion =
    "%1: インストールされているゲーム（ordavia）のバージョンが、この %1 "
    "のバージョン %2 と違うため、盤面やボタンに収まるかどうかは調べません。";
// %1 the tool's name, %2 the game's version, %3 the tool's.
constexpr std::string_view GameOfVersion =
    "%1: インストールされているゲーム（ordavia）のバージョン %2 が、この %1 のバージョン %3 "
    "と違うため、盤面やボタンに収まるかどうかは調べません。";

} // namespace

LoadBoardMeasureResult LoadBoardMeasure()
{
    using Entry = BoardMeasureInterface* (*)(const char*);
    using Version = const char* (*)();
    const FindModuleFunctionResult entry = FindModuleFunction(ORDAVIA_BOARD_MEASURE_FROM_BIN, BoardMeasureEntry);
    // Only a missing module ends here. One that is there but lacks the entry point goes on to the
    // version question below.
    if (entry.failure == FindModuleFunctionFailure::NoModule)
        return {nullptr, LoadBoardMeasureFailure::Absent, {}};
    if (entry) {
        // The unique_ptr owns the measure from the moment it is made. A null return is the
        // module's refusal of the version passed.
        std::unique_ptr<BoardMeasureInterface> measure(reinterpret_cast<Entry>(entry.function)(ORDAVIA_VERSION));
        if (measure != nullptr)
            return {std::move(measure), LoadBoardMeasureFailure::None, {}};
    }
    // Refused, or a module without the entry point: the measure it would
    // make is not this tool's to call.
    const FindModuleFunctionResult version = FindModuleFunction(ORDAVIA_BOARD_MEASURE_FROM_BIN, BoardMeasureVersion);
    const char* told = version ? reinterpret_cast<Version>(version.function)() : nullptr;
    // A std::string cannot be made from a null pointer, so no answer becomes the empty string,
    // which UnmeasuredMessage tests for.
    return {nullptr, LoadBoardMeasureFailure::Stranger, told != nullptr ? told : ""};
}

std::string UnmeasuredMessage(const LoadBoardMeasureResult& result)
{
    switch (result.failure) {
    case LoadBoardMeasureFailure::None: return {};
    case LoadBoardMeasureFailure::Absent: return Filled(GameAbsent, {ProgramName});
    case LoadBoardMeasureFailure::Stranger:
        // A module that says "1.0.0" to a tool of "1.1.0" has both versions named; a silent one
        // leaves only the tool's to name.
        if (result.strangerVersion.empty())
            return Filled(GameOfAnotherVersion, {ProgramName, ORDAVIA_VERSION});
        return Filled(GameOfVersion, {ProgramName, result.strangerVersion, ORDAVIA_VERSION});
    }
    return {};
}

} // namespace ordavia::dat
