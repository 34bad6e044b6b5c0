/*
 * Finds the link tags of a page with regular expressions and copies the page piece by piece,
 * inserting the missing type on the way.
 */
#include "StyleSheetLinks.hpp"

#include <QRegularExpression>

namespace Brivex {

QString WithStyleSheetTypes(const QString& html)
{
    static const QRegularExpression link(R"(<link\b([^>]*)>)", QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression stylesheet(R"(\brel\s*=\s*["']?\s*stylesheet\b)",
                                               QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression type(R"(\btype\s*=)", QRegularExpression::CaseInsensitiveOption);
    if (!html.contains(QLatin1String("<link"), Qt::CaseInsensitive))
        return html;
    QString result;
    // Each insertion is 16 characters, so two fit before the string has to grow.
    result.reserve(html.size() + 32);
    qsizetype copied = 0;
    for (auto it = link.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const QString attributes = match.captured(1);
        // `copied` stays where it is for a skipped link, so the next piece takes that link along
        // unchanged.
        if (!attributes.contains(stylesheet) || attributes.contains(type))
            continue;
        // The attributes start right after "<link", so <link rel="stylesheet"> becomes <link
        // type="text/css" rel="stylesheet">.
        const qsizetype at = match.capturedStart(1);
        result += QStringView(html).mid(copied, at - copied);
        result += QLatin1String(" type=\"text/css\"");
        copied = at;
    }
    result += QStringView(html).mid(copied);
    return result;
}

}  // namespace Brivex
