/*
 * Runs the C client through Run, appending its error output to its output.
 */
#include "ClientRun.hpp"

#include "Child.hpp"

namespace TestSupport {

TClientRun RunClient(const std::vector<std::string>& args, const TTempDir&)
{
    const TRun run = Run(C_CLIENT_PATH, args);
    return {run.Status, run.Out + run.Err};
}

}  // namespace TestSupport
