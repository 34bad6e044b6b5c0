// An HTML Help project (.hhp), as Sphinx's htmlhelp builder, Doxygen and
// HTML Help authoring tools write it: [OPTIONS] (title, default topic,
// contents and index files, the language as a Windows LCID), [FILES],
// [MAP] and [ALIAS] with the headers they include, the contents and index
// sitemaps, and the pages, all in the code page of the project's language
// or the one they declare, turned into UTF-8.
#pragma once

#include "Varnel.Sources.hpp"

namespace Varnel::HtmlHelpProject {

Sources::TSource Read(const std::string& path, const Pack::TProgress& progress);

}  // namespace Varnel::HtmlHelpProject
