// A Qt help project (.qhp), as Sphinx's qthelp builder, Doxygen and qdoc
// write it: its namespace, contents (nested sections), keywords and files,
// read from the project's folder. Filter attributes, custom filters and
// keyword identifiers have no place in a Varnel help file: they are told
// once and left out.
#pragma once

#include "Varnel.Sources.hpp"

namespace Varnel::QtHelpProject {

Sources::TSource Read(const std::string& path, const Pack::TProgress& progress);

}  // namespace Varnel::QtHelpProject
