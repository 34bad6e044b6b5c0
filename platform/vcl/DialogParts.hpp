// The parts of a message box that are the same on every window system: its
// caption, and how a half finds a button in its table of them.
#pragma once

#include "Vcl.Dialogs.hpp"

#include <cassert>
#include <cstddef>

namespace Vcl::Dialogs {

// The word for a box of `type`, in the user's language; the application's
// title for a box of no type.
String CaptionOf(TMsgDlgType type);

// `text` of `context` in the user's language, where the window system's half
// has translations. Each half implements it; the translation tool finds the
// words by the calls to it.
String Translated(const char* context, const char* text);

// The row for `button` in a half's table of what each button is on its
// system, which has a row for every button.
template <class TKind, std::size_t N>
const TKind& KindIn(const TKind (&kinds)[N], TMsgDlgBtn button)
{
    for (const auto& kind : kinds)
        if (kind.Button == button)
            return kind;
    assert(false);
    return kinds[0];
}

}  // namespace Vcl::Dialogs
