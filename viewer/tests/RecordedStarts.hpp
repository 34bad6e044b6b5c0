// The recorder program in the viewer program's place, and what each of its
// starts received. The declarations are shared; each system's half reads what
// its recorder wrote.
#pragma once

#include "TestSupport.hpp"

#include <cstddef>
#include <filesystem>
#include <memory>
#include <vector>

namespace TestSupport {

struct TRecordedStart {
    // The program as its start named it: argv[0] on POSIX; on Windows the
    // quoted path the command line opens with, empty when it does not open
    // with one and a blank.
    String Program;
    // The parameter string as it arrived: argv[1] on POSIX (a byte that is
    // not UTF-8 reads as U+FFFD, which no request holds); on Windows the
    // command line after the program and its blank.
    String Parameters;
};

class TRecordedStarts {
public:
    // Puts the recorder at "Brivex viewer.exe" in a folder of its own: a blank
    // in its path, which a start must keep inside the program's name.
    TRecordedStarts();
    ~TRecordedStarts();
    TRecordedStarts(const TRecordedStarts&) = delete;
    TRecordedStarts& operator=(const TRecordedStarts&) = delete;

    const std::filesystem::path& Program() const;
    // The name a start gives the program when the viewer path is its bare
    // file name, taken from the current directory: that name on POSIX; on
    // Windows its full path, so that no search can find another program.
    String NameWhenStartedByFileName() const;
    // Waits until the `count` starts made since the last call have recorded
    // (on Windows, until every program started has ended), and returns and
    // forgets their records. On POSIX it also checks what a start must give
    // every program: one argument, and the standard descriptors alone.
    std::vector<TRecordedStart> Take(std::size_t count);

private:
    struct TState;
    std::unique_ptr<TState> F;
};

// A viewer object whose viewer program is the recorder.
class RealLaunch : public ::testing::Test {
protected:
    RealLaunch() { viewer->SetViewerApp(recorder.Program().u16string()); }

    TRecordedStarts recorder;
    TFreshViewer viewer;
};

}  // namespace TestSupport
