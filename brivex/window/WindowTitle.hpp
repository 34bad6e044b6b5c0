// The window's title: the page's, then the help file's. Generated pages often
// name their documentation set in their own title already ("QString Class |
// Qt Core 5.15.8" in "Qt Core"); that part is said once, in its longer form.
#pragma once

#include <QString>

namespace Brivex {

QString WindowTitle(const QString& page, const QString& file);

}  // namespace Brivex
