/*
 * Finds the runs of text whose family or size the reader's preferences override, and gives them a
 * changed copy of their format. It works in two passes: the first walks the blocks and notes
 * positions and new formats, the second writes them through one cursor. KindOf decides which of
 * the three chosen families applies, by the names first and by the pitch last.
 */
#include "ReaderFonts.hpp"

#include <QFontDatabase>
#include <QHash>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <cmath>
#include <optional>
#include <vector>

namespace Brivex {

namespace {

// Families pages name often, installed here or not: Debian puts others of
// the same metrics in their place, so the database cannot be asked.
std::optional<TFontKind> KnownKind(const QString& family)
{
    const QString name = family.trimmed().remove('"').remove('\'').toLower();
    if (name == "monospace" || name == "ui-monospace")
        return TFontKind::Monospace;
    if (name == "serif" || name == "ui-serif")
        return TFontKind::Serif;
    // The order settles names that match twice: "DejaVu Sans Mono" is monospace because "mono" is
    // looked for before "sans", and "sans-serif" is not taken for a serif because "sans" is looked
    // for before "serif".
    for (const char* mono : {"mono", "courier", "consolas", "menlo", "monaco", "code", "fixed", "typewriter"})
        if (name.contains(QLatin1String(mono)))
            return TFontKind::Monospace;
    if (name.contains("sans") || name == "system-ui")
        return TFontKind::SansSerif;
    for (const char* serif : {"serif", "times", "georgia", "palatino", "garamond", "cambria", "baskerville", "bookman",
                              "century", "charter", "minion", "roman"})
        if (name.contains(QLatin1String(serif)))
            return TFontKind::Serif;
    // A name not recognised above tells something only if it is installed and of fixed pitch;
    // otherwise nothing is returned, and KindOf goes on to the next family.
    if (name.isEmpty() || !QFontDatabase::hasFamily(family.trimmed()))
        return std::nullopt;
    return QFontDatabase::isFixedPitch(family.trimmed()) ? std::optional(TFontKind::Monospace) : std::nullopt;
}

QStringList FamiliesOf(const QTextCharFormat& format)
{
    QStringList families = format.property(QTextFormat::FontFamilies).toStringList();
    if (const QString family = format.property(QTextFormat::FontFamily).toString(); !family.isEmpty())
        families.append(family);
    return families;
}

}  // namespace

TFontKind KindOf(const QStringList& families, bool fixedPitch)
{
    for (const QString& entry : families)
        // One entry may be a list itself: the page's markup gives them so.
        for (const QString& family : entry.split(',', Qt::SkipEmptyParts))
            if (const auto kind = KnownKind(family))
                return *kind;
    return fixedPitch ? TFontKind::Monospace : TFontKind::SansSerif;
}

void ApplyReaderFonts(QTextDocument& page, const TPreferences& preferences, double dotsPerInch)
{
    // In the order of TFontKind, whose value is the index into it below.
    const QString chosen[] = {preferences.FontFamily, preferences.SerifFamily, preferences.MonospaceFamily};
    const double minimum = preferences.MinimumFontSize;
    if (chosen[0].isEmpty() && chosen[1].isEmpty() && chosen[2].isEmpty() && minimum <= 0)
        return;
    // A point is 1/72 of an inch: 10 points at 96 dots per inch are 13.33 pixels, so text of 13
    // pixels is raised to 14, rounded up so as not to fall below the minimum.
    const double minimumPixels = minimum * dotsPerInch / 72;
    // A page has few formats and many runs of text: each format is looked at once.
    QHash<int, std::optional<QTextCharFormat>> changed;
    const auto reFonted = [&](const QTextCharFormat& format) -> std::optional<QTextCharFormat> {
        if (format.isImageFormat())
            return std::nullopt;
        QTextCharFormat result = format;
        bool change = false;
        const QStringList families = FamiliesOf(format);
        if (!families.isEmpty() || format.fontFixedPitch()) {
            const QString& family = chosen[static_cast<int>(KindOf(families, format.fontFixedPitch()))];
            if (!family.isEmpty() && families != QStringList{family}) {
                // The single-family property would otherwise stay beside the new list, and
                // FamiliesOf reads both.
                result.clearProperty(QTextFormat::FontFamily);
                result.setFontFamilies(QStringList{family});
                change = true;
            }
        }
        // fontPointSize gives 0 where a format sets no size; without hasProperty such text would
        // be taken for too small and be given a size of its own.
        if (minimum > 0 && format.hasProperty(QTextFormat::FontPointSize) && format.fontPointSize() < minimum) {
            result.setFontPointSize(minimum);
            change = true;
        }
        if (minimum > 0 && format.hasProperty(QTextFormat::FontPixelSize) &&
            format.intProperty(QTextFormat::FontPixelSize) < minimumPixels) {
            result.setProperty(QTextFormat::FontPixelSize, int(std::ceil(minimumPixels)));
            change = true;
        }
        return change ? std::optional(result) : std::nullopt;
    };
    struct TRun {
        int Start;
        int End;
        QTextCharFormat Format;
    };
    // Changing a run while the blocks are walked would split and join the rest.
    std::vector<TRun> runs;
    for (QTextBlock block = page.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            auto known = changed.find(fragment.charFormatIndex());
            if (known == changed.end())
                known = changed.insert(fragment.charFormatIndex(), reFonted(fragment.charFormat()));
            if (*known)
                runs.push_back({fragment.position(), fragment.position() + fragment.length(), **known});
        }
    if (runs.empty())
        return;
    // No undo for a page the reader does not edit, and one layout for all the changes.
    const bool undo = page.isUndoRedoEnabled();
    // Turning undo off also empties the undo stack; the last line brings back the switch, not the
    // steps.
    page.setUndoRedoEnabled(false);
    QTextCursor cursor(&page);
    cursor.beginEditBlock();
    for (const TRun& run : runs) {
        // The positions noted earlier still hold, as a change of format neither adds nor removes
        // characters.
        cursor.setPosition(run.Start);
        cursor.setPosition(run.End, QTextCursor::KeepAnchor);
        cursor.setCharFormat(run.Format);
    }
    cursor.endEditBlock();
    page.setUndoRedoEnabled(undo);
}

}  // namespace Brivex
