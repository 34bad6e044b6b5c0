// The viewer's icon, drawn rather than shipped: the lines of a page on a blue
// rounded square. Shapes only, no text: drawing glyphs this large would cost
// the first start more than the rest of the window.
#pragma once

#include <QIcon>

namespace Brivex {

QIcon ViewerIcon();

}  // namespace Brivex
