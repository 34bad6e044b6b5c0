// The reader's fonts laid over a page's own: every run of text the page sets
// in a sans-serif, serif or monospace family takes the family the reader
// chose for that kind, and none is smaller than the reader's minimum. Pages
// name fonts of their authors' systems (Arial, Consolas) or only a kind
// (monospace); either way the kind is what the reader's choice replaces.
#pragma once

#include "Preferences.hpp"

#include <QStringList>

class QTextDocument;

namespace Brivex {

enum class TFontKind { SansSerif, Serif, Monospace };

// The kind of the first family in the list that tells one; sans-serif when
// none does.
TFontKind KindOf(const QStringList& families, bool fixedPitch);

// `dotsPerInch` turns sizes the page gives in pixels into points. Changes
// nothing where the preferences leave the page its fonts.
void ApplyReaderFonts(QTextDocument& page, const TPreferences& preferences, double dotsPerInch);

}  // namespace Brivex
