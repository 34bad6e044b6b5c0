// Pages link their style sheet with or without `type`, as browsers accept; the
// page view applies a linked sheet only when the link says text/css.
#pragma once

#include <QString>

namespace Brivex {

// The page with `type="text/css"` added to every style sheet link that lacks a type.
QString WithStyleSheetTypes(const QString& html);

}  // namespace Brivex
