// The context numbers of an HTML Help project: [MAP] binds names to numbers
// ("#define IDH_PRINT 1001", or the header files it #includes, as C programs
// share them), [ALIAS] binds the names to pages ("IDH_PRINT=print.htm"); a
// number bound through its name to a page is a context of the help file.
#pragma once

#include "Varnel.Draft.hpp"
#include "Varnel.SourceFiles.hpp"
#include "Varnel.Sources.hpp"

#include <map>
#include <set>
#include <string>

namespace Varnel::ContextMap {

struct TLine {
    std::string Text;  // UTF-8, as written
    Draft::TOrigin Origin;
};

class TContextMap {
public:
    // Included files are read from `folder` and turned into UTF-8 from `charset`.
    TContextMap(Sources::TSource& source, const SourceFiles::TFolder& folder, std::string charset);

    // A line of [MAP]: "#define NAME NUMBER" or "#include FILE".
    void Map(const TLine& line);
    // A line of [ALIAS]: "NAME=PAGE" or "#include FILE".
    void Alias(const TLine& line);

    // Each number with the page its name is aliased to; a number whose name
    // has no alias is told and left out.
    std::map<std::int32_t, Draft::TAddress> Contexts();

private:
    enum class TSection { Map, Alias };
    void Line(TSection section, const TLine& line);
    void Include(TSection section, std::string_view written, const Draft::TOrigin& origin);
    void Define(std::string_view rest, const Draft::TOrigin& origin);

    struct TNumber {
        std::int32_t Value;
        Draft::TOrigin Origin;
    };

    Sources::TSource& FSource;
    const SourceFiles::TFolder& FFolder;
    std::string FCharset;
    std::map<std::string, TNumber> FNumbers;
    std::map<std::string, Draft::TAddress> FAliases;
    std::vector<std::string> FNames;   // in the order defined
    std::set<std::string> FIncluding;  // the files being read, against an #include of one in itself
};

}  // namespace Varnel::ContextMap
