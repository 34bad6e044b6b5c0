// Reading the viewer program's command line: a request, or a person asking
// the program what it is.
#pragma once

#include "Message.hpp"
#include "ViewerRequest.hpp"

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace Brivex {

// A command line that is not one of the request shapes.
class EParameterError : public EMessageError {
public:
    using EMessageError::EMessageError;
};

// An option the program does not know, typed by a person.
class EUnknownOption : public EParameterError {
public:
    using EParameterError::EParameterError;
};

// Answers whether a candidate help file name names an existing file.
using TFileProbe = std::function<bool(const std::string& helpFile)>;

// Reads the request from the program's arguments (without the program name).
//
// One argument is the parameter string as the bridge builds it:
//   "FILE"  |  "FILE" close  |  "FILE" CONTEXT  |  "FILE" "PAGE"
// each but the close request optionally followed by " /defpos:X,Y[,W,H[,stayontop]]".
// Nothing inside the quotes is escaped, so a name holding `" "` can be read two
// ways; `isFile` picks the reading whose help file exists. One argument without
// a leading quote is a help file name alone.
//
// Several arguments are the same pieces already split by a shell:
//   FILE [close | CONTEXT | PAGE] [/defpos:...]
//
// Raises EParameterError naming what is wrong.
TViewerRequest ParseParameters(const std::vector<std::string>& arguments, const TFileProbe& isFile);

// The documentation set's commands change the reader's own set, never a
// window: they are a person's, at a terminal.
enum class TCommand { Request, Usage, Version, AddToSet, RemoveFromSet, ListSet };

struct TCommandLine {
    TCommand Command = TCommand::Request;
    TViewerRequest Request;  // for TCommand::Request
    std::string SetFile{};   // for TCommand::AddToSet and RemoveFromSet
    friend bool operator==(const TCommandLine&, const TCommandLine&) = default;
};

// The whole command line: words typed by a person may begin with options,
// "--help" (or "-h"), "--version", "--list-set", and "--add-to-set FILE" or
// "--remove-from-set FILE" with nothing after them; and "--" ends them, so
// that a help file whose name begins with '-' can follow. The one argument
// the bridge gives begins with a quote and is always a request: a help file
// named "--help" given that way is shown. Raises EUnknownOption for any other
// word that begins with '-' before the help file, EParameterError for a set
// command without its file or with more after it, and as ParseParameters.
TCommandLine ReadCommandLine(const std::vector<std::string>& arguments, const TFileProbe& isFile);

// What the program takes, for --help and beside an unknown option.
TMessage Usage(const std::string& program);

}  // namespace Brivex
