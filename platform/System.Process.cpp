#include "System.Process.hpp"

#include <utility>

namespace System::Process {

// The system's own start, in the platform's source.
std::optional<String> StartProgramOnSystem(const String& program, const String& parameters);

namespace {
TProgramStarter& CurrentStarter()
{
    static TProgramStarter starter;
    return starter;
}
}  // namespace

std::optional<String> StartProgram(const String& program, const String& parameters)
{
    const TProgramStarter& starter = CurrentStarter();
    return starter ? starter(program, parameters) : StartProgramOnSystem(program, parameters);
}

TProgramStarter SetProgramStarter(TProgramStarter starter)
{
    return std::exchange(CurrentStarter(), std::move(starter));
}

}  // namespace System::Process
