// Reading a request from the viewer program's command line.
#pragma once

#include "ViewerRequest.hpp"

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace Brivex {

// A command line that is not one of the request shapes.
class EParameterError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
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

}  // namespace Brivex
