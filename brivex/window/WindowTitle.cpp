/*
 * Joins a page's title and its help file's into one line, looking for the file's name after the
 * page title's last separator, then before its first, then in the whole title. Where it is found,
 * the longer spelling goes last; otherwise the file's title is appended.
 */
#include "WindowTitle.hpp"

#include <QRegularExpression>

namespace Brivex {

namespace {

// Whether one names the other, the shorter as the longer's first words.
bool SameName(const QString& a, const QString& b)
{
    const QString& shorter = a.size() <= b.size() ? a : b;
    const QString& longer = a.size() <= b.size() ? b : a;
    // The size test comes first, so that at() stays in range. "Qt Core" matches "Qt Core 5" but
    // not "Qt CoreAudio", where a letter follows.
    return !shorter.isEmpty() && longer.startsWith(shorter, Qt::CaseInsensitive) &&
           (longer.size() == shorter.size() || !longer.at(shorter.size()).isLetterOrNumber());
}

const QString& Longer(const QString& a, const QString& b) { return a.size() >= b.size() ? a : b; }

}  // namespace

QString WindowTitle(const QString& page, const QString& file)
{
    const QString ownTitle = page.simplified();
    const QString fileTitle = file.simplified();
    if (ownTitle.isEmpty())
        return fileTitle;
    if (fileTitle.isEmpty())
        return ownTitle;
    // What generators put between a page's name and its set's.
    static const QRegularExpression separator(R"(\s+[|\x{2013}\x{2014}\x{00b7}-]\s+|:\s+)");
    auto parts = separator.globalMatch(ownTitle);
    QRegularExpressionMatch first, last;
    // With a single separator, first and last are the same match.
    while (parts.hasNext()) {
        last = parts.next();
        if (!first.hasMatch())
            first = last;
    }
    if (last.hasMatch()) {
        const QString head = ownTitle.left(last.capturedStart());
        const QString tail = ownTitle.mid(last.capturedEnd());
        if (SameName(tail, fileTitle))
            return head + " - " + Longer(tail, fileTitle);
        // "Qt Core: Signals: Slots" in "Qt Core" becomes "Signals: Slots - Qt Core".
        const QString lead = ownTitle.left(first.capturedStart());
        const QString rest = ownTitle.mid(first.capturedEnd());
        if (SameName(lead, fileTitle))
            return rest + " - " + Longer(lead, fileTitle);
    }
    if (SameName(ownTitle, fileTitle))
        return Longer(ownTitle, fileTitle);
    return ownTitle + " - " + fileTitle;
}

}  // namespace Brivex
