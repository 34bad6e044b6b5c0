// The appearance the reader chose, applied to the whole viewer: the palette
// the desktop gave it, or a light or a dark one of its own.
#pragma once

#include "Preferences.hpp"

#include <QPalette>

namespace Brivex {

void ApplyAppearance(TAppearance appearance);

// Whether text is drawn light on dark.
bool IsDark(const QPalette& palette);

}  // namespace Brivex
