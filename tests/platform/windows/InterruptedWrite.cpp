// Writes a file through the program's writer and is ended half-way through
// the bytes, as a player's Ctrl+C or a killed process ends ordavia-dat:
//   ordavia_interrupted_write ctrl-c|kill PATH
// Ends with 7 only if the write came back, which it must not.

#include "ConsoleProgram.h"
#include "FileReplacer.h"
#include "HeldFiles.h"

#include <string>

#include <windows.h>

namespace {

class Interrupted : public ordavia::FileReplacer {
public:
    explicit Interrupted(bool kill) : FileReplacer(Signals::CleanUp), kill_(kill) {}

protected:
    WriteStep WriteTemporary(ordavia::TemporaryFile& file, std::string_view bytes) override
    {
        const WriteStep written = FileReplacer::WriteTemporary(file, bytes.substr(0, (bytes.size() + 1) / 2));
        if (kill_)
            ::TerminateProcess(::GetCurrentProcess(), 9);
        // The console's own handler ends the program, on a thread of its own,
        // once the writer's handler has done.
        ::GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0);
        ::Sleep(20000);
        return written;
    }

private:
    bool kill_;
};

} // namespace

int main(int argc, char** argv)
{
    ordavia::ConsoleProgram program(argc, argv);
    const std::vector<std::string>& arguments = program.Arguments();
    if (arguments.size() != 2)
        return 2;
    ordavia::HeldFiles none;
    Interrupted writer(arguments[0] == "kill");
    writer.Replace(arguments[1], "new bytes\r\n", none);
    return 7;
}
