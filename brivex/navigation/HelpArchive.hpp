// A Varnel help file opened for reading: its manifest, and its pages read from
// the archive by name (see FORMAT.md).
#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

struct zip;

namespace Brivex {

// A help file that cannot be shown: missing, unreadable, corrupt, a manifest
// that does not parse, or an entry too large to be a page.
class EHelpFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// No page, style sheet or picture of a help file comes near this; an entry this
// large is a damaged or hostile file, and reading it would only exhaust memory.
constexpr std::int64_t MaxEntrySize = 16 << 20;

class THelpArchive {
public:
    // Opens the file (a path in the system's bytes) and reads its manifest.
    explicit THelpArchive(const std::string& path);
    ~THelpArchive();
    THelpArchive(const THelpArchive&) = delete;
    THelpArchive& operator=(const THelpArchive&) = delete;

    const std::string& Path() const { return FPath; }
    const QString& Title() const { return FTitle; }
    const QString& StartPage() const { return FStartPage; }
    // The page address the manifest binds to `context`, if any.
    std::optional<QString> PageForContext(std::int32_t context) const;

    bool Contains(const QString& entry) const;
    // Raises EHelpFileError when the entry is missing, too large or damaged.
    QByteArray Read(const QString& entry) const;

private:
    void ReadManifest();

    std::string FPath;
    std::unique_ptr<zip, void (*)(zip*)> FArchive;
    QString FTitle;
    QString FStartPage;
    QHash<std::int32_t, QString> FContexts;
};

}  // namespace Brivex
