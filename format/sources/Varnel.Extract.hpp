// The way back out of a help file: a source folder with its pages and
// resources as they were packed, and its manifest (with the contents and
// index in entries of their own where the file keeps them so), which varnel
// pack makes into a file with the same pages, contents, index and contexts.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>

namespace Varnel::Extract {

class EExtractError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Writes the folder `folder`, which must not exist or be empty: made whole
// beside it first and renamed into place, so that on any error nothing is
// there. Returns the number of files written. Raises EExtractError, and
// HelpFile::EHelpFileError for a file that cannot be read.
std::size_t Extract(const std::string& file, const std::string& folder);

}  // namespace Varnel::Extract
