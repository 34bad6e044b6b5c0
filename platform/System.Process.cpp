#include "System.Process.hpp"

#include <utility>

namespace System::Process {

// The system's own start, in the platform's source.
std::optional<String> StartProgramOnSystem(const String& program, const String& parameters, TRunning& running);

namespace {
// Never destroyed: the bridge starts programs during static destruction, when
// a static of this file may already be gone.
TProgramStarter& CurrentStarter()
{
    static auto* starter = new TProgramStarter;
    return *starter;
}
}  // namespace

std::optional<String> StartProgram(const String& program, const String& parameters, TRunning* running)
{
    TRunning watched;
    const TProgramStarter& starter = CurrentStarter();
    auto refused = starter ? starter(program, parameters, watched) : StartProgramOnSystem(program, parameters, watched);
    if (running && !refused)
        *running = std::move(watched);
    return refused;
}

TProgramStarter SetProgramStarter(TProgramStarter starter)
{
    return std::exchange(CurrentStarter(), std::move(starter));
}

}  // namespace System::Process
