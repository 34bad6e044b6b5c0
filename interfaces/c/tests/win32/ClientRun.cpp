/*
 * Runs the C client through RunProgram, with its arguments as paths and a "client output" path
 * below the scratch directory.
 */
#include "ClientRun.hpp"

#include "ProgramRun.hpp"

namespace TestSupport {

TClientRun RunClient(const std::vector<std::string>& args, const TTempDir& scratch)
{
    const std::vector<std::filesystem::path> paths(args.begin(), args.end());
    const TProgramRun run = RunProgram(C_CLIENT_PATH, paths, scratch.Path() / "client output");
    return {static_cast<int>(run.Status), run.Output};
}

}  // namespace TestSupport
