// Keeps a page readable on a dark background whatever colours its author
// chose for a light one: backgrounds the author made light are darkened (their
// hue kept, so a note box stays a note box), and text, borders and rules whose
// colour would not stand out against what lies under them are made lighter
// until they do.
#pragma once

#include <QColor>

class QTextDocument;

namespace Brivex {

// The contrast ratio of two colours as accessibility guidelines count it,
// from 1 (the same) to 21 (black on white).
double ContrastRatio(const QColor& a, const QColor& b);

// Text at least this far from its background reads without effort.
constexpr double ReadableContrast = 4.5;

// `colour`, or the nearest colour of its hue that stands out against `under`.
QColor Readable(const QColor& colour, const QColor& under);

// Corrects the colours of `page` for a dark `background`; on a light one it
// leaves the page as its author made it.
void KeepReadable(QTextDocument& page, const QColor& background);

}  // namespace Brivex
