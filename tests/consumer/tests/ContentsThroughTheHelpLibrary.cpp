// notes_help_contents HELPFILE: asks for the table of contents of HELPFILE
// through Notes' help library alone. It names nothing of the bridge, and the
// help library links the bridge privately: the bridge is there all the same,
// registered before main, and starts the viewer program where it looks by
// default, Brivex.exe in the working directory.
#include "NotesHelp.hpp"

#include <cstdio>
#include <stdexcept>

int main(int argc, char* argv[])
{
    if (argc != 2)
        return 2;
    try {
        NotesHelp::ShowContents(argv[1]);
    } catch (const std::runtime_error& e) {
        std::fprintf(stderr, "notes_help_contents: %s\n", e.what());
        return 1;
    }
    return 0;
}
