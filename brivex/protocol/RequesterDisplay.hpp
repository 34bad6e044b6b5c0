// Which display a program shows its windows on, as a key that two programs of
// the user on the same display agree on: "x11:<display>" (the screen number
// dropped), "wayland:<socket>", or the platform a test chose. A program shows
// its windows on one display only, so the viewer runs an instance per display.
#pragma once

#include <string>

namespace Brivex {

// From this process's environment, the way the viewer's window part chooses
// its window system (X11 where an X server is there, unless the user chose a
// platform); empty when there is no display at all.
std::string DisplayOfThisProcess();

}  // namespace Brivex
