// What a page loads from its help file: the page, its style sheets and its
// pictures. Nothing outside the help file is ever read for a page. The text
// browser reads a name from the disk itself whenever it gets nothing back, so
// every name gets an answer: the entry, or a placeholder when the name lies
// outside the file, the entry is missing or damaged, a picture does not
// decode, or the page has used up its budget. Pictures are decoded with a
// limit each, and all a page loads stays within one budget.
#pragma once

#include <QCoreApplication>
#include <QString>
#include <QUrl>
#include <QVariant>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace Varnel::HelpFile {
class TArchive;
}

namespace Brivex {

// Pages live under this scheme so that relative links resolve inside the file.
inline constexpr const char* PageScheme = "varnel";

// A picture decoded larger than this, on either side or in all, is left out.
constexpr int MaxPictureSide = 8192;
constexpr std::int64_t MaxPictureBytes = 32 << 20;
// All that one page loads: the page, style sheets and decoded pictures.
constexpr std::int64_t PageBudget = 96 << 20;

class TPageResources {
    Q_DECLARE_TR_FUNCTIONS(Brivex::TPageResources)

public:
    // `notice` is called with a line for the reader when a page is refused or
    // loses pictures or style sheets to the limits.
    TPageResources(const Varnel::HelpFile::TArchive& archive, std::function<void(const QString&)> notice);

    // Never a null variant; `type` is a QTextDocument::ResourceType. A page
    // (HtmlResource) starts a new budget.
    QVariant Load(int type, const QUrl& url);

    // Reads the page `entry` now, for the load the view makes next, which
    // takes these bytes instead of reading the page again. Raises
    // EHelpFileError when the page cannot be read.
    void ReadAhead(const QString& entry);
    // Drops what was read ahead and no load took (the view stayed on its
    // page, going to another place on it).
    void DropReadAhead() { FReadAhead.reset(); }
    // The help file opened again, as it is now on disk.
    void SetArchive(const Varnel::HelpFile::TArchive& archive) { FArchive = &archive; }

private:
    struct TReadAhead {
        QString Entry;
        std::string Bytes;
    };

    QVariant Page(const QString& entry);
    QVariant StyleSheet(const QString& entry);
    QVariant Picture(const QString& entry);
    bool Spend(std::int64_t bytes);
    void LeaveOut(const QString& what);

    const Varnel::HelpFile::TArchive* FArchive;
    std::function<void(const QString&)> FNotice;
    std::optional<TReadAhead> FReadAhead;
    std::int64_t FSpent = 0;
    bool FLeftOut = false;
};

}  // namespace Brivex
