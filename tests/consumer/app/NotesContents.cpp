// notes_contents HELPFILE: shows the table of contents of HELPFILE and ends.
// It names nothing of the bridge, and notes_help links it privately: the
// bridge is there all the same, registered before main.
#include "NotesHelp.hpp"

#include <cstdio>
#include <stdexcept>

int main(int argc, char* argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: notes_contents HELPFILE\n");
        return 2;
    }
    try {
        NotesHelp::ShowContents(argv[1]);
    } catch (const std::runtime_error& e) {
        std::fprintf(stderr, "notes_contents: %s\n", e.what());
        return 1;
    }
    return 0;
}
