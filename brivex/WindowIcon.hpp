// The viewer's icon, drawn rather than shipped: a question mark on a blue
// rounded square, sharp at every size the desktop asks for.
#pragma once

#include <QIcon>

namespace Brivex {

QIcon ViewerIcon();

}  // namespace Brivex
