// The contents (.hhc) and index (.hhk) files of an HTML Help project:
// tolerant HTML in which each <OBJECT type="text/sitemap"> is an entry, its
// <param>s its name, keyword and pages, and nested <UL> lists its children.
// Text in the code page the file declares, or else the project's.
#pragma once

#include "Varnel.Draft.hpp"
#include "Varnel.Sources.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace Varnel::Sitemap {

// `file`: the sitemap's entry name, for the problems; `text` its bytes as
// UTF-8 already.
std::vector<Draft::TContents> ReadContents(Sources::TSource& source, const std::string& file, std::string_view text);
std::vector<Draft::TKeyword> ReadIndex(Sources::TSource& source, const std::string& file, std::string_view text);

}  // namespace Varnel::Sitemap
