// Writes Japanese text through the program's console streams and reads
// back what its console shows, one line for each line written, into a
// file, as UTF-8:
//   ordavia_console_text RESULT
// Run in a console of its own.

#include "ConsoleProgram.h"
#include "ConsoleScreen.h"

#include <fstream>
#include <ostream>
#include <string>

int main(int argc, char** argv)
{
    std::string result;
    {
        ordavia::ConsoleProgram program(argc, argv);
        if (program.Arguments().size() != 1)
            return 2;
        result = program.Arguments().front();
        const std::string text = "ordavia-dat: 「公平な判断.dat」を開けません。";
        // Flushed in the middle of a character, which waits for the rest.
        program.Out() << text.substr(0, 17) << std::flush << text.substr(17) << "\n" << std::flush;
        program.Err() << "警告: ｸｲｽﾞ\n";
    }
    std::ofstream(result, std::ios::binary) << ordavia::testing::ConsoleRows(2);
    return 0;
}
