// The entry points of the viewer's GUI part. The program proper stays free of
// the GUI libraries so that a start which only forwards its request never loads
// them; it loads this module only when it becomes the instance or must show an
// error in a window. Plain C signatures: the two sides meet through dlsym.
#pragma once

#include <cstddef>

extern "C" {

// Runs the instance: shows the request encoded in `requestFrame`, takes further
// requests on `listeningSocket` (which it takes over), hands `presence` (the
// descriptor of its hold on the presence object) to instances starting on
// other displays, and returns the exit status once its last window has closed.
// `closesRecord` is the record of closes made while no instance ran
// (StartOrder.hpp), shared by the instances of all displays.
int BrivexRunInstance(const char* programPath, int listeningSocket, int presence, const char* closesRecord,
                      const char* requestFrame, std::size_t requestFrameSize);
using TBrivexRunInstance = decltype(&BrivexRunInstance);

// Shows `message` (UTF-8) in a message box and waits until it is closed;
// nothing where the display cannot be reached.
void BrivexShowError(const char* programPath, const char* message);
using TBrivexShowError = decltype(&BrivexShowError);

// The pattern `pattern` of `context` (BRIVEX_TRANSLATABLE, Message.hpp) in
// the reader's language, from the translations beside `programPath`, into
// `translated` (UTF-8, cut to fit `size` bytes with its terminating NUL);
// false, `translated` untouched, where they do not have it.
bool BrivexTranslate(const char* programPath, const char* context, const char* pattern, char* translated,
                     std::size_t size);
using TBrivexTranslate = decltype(&BrivexTranslate);

// Whether windows cannot be shown on this process's display, which the
// toolkit would answer by ending the process: true, and why in `message`
// (UTF-8, cut to fit `size` bytes with its terminating NUL); false when they
// can, `message` untouched.
bool BrivexDisplayUnreachable(char* message, std::size_t size);
using TBrivexDisplayUnreachable = decltype(&BrivexDisplayUnreachable);

// Changes the reader's documentation set, for a person at a terminal:
// 'a' adds the help file `helpFile` (an absolute path), 'r' removes it, 'l'
// lists the set's files, one a line, on standard output. What went wrong is
// said on standard error, in the reader's language; the result is the exit
// status.
int BrivexDocumentationSet(const char* programPath, char operation, const char* helpFile);
using TBrivexDocumentationSet = decltype(&BrivexDocumentationSet);
}

namespace Brivex {
// The module's file name, beside the program's own file.
inline constexpr const char* WindowModuleFileName = "BrivexWindow.so";
}  // namespace Brivex
