/*
 * Holds the two kinds of marks in separate lists, and finds the places in a document to be marked.
 */
#include "PageHighlights.hpp"

#include <QTextCursor>

namespace Brivex {

void TPageHighlights::Set(THighlightKind kind, QList<QTextEdit::ExtraSelection> marks)
{
    (kind == THighlightKind::Find ? FFind : FSearch) = std::move(marks);
    // The page's extra selections are replaced as a whole, so both lists are handed over together.
    FPage.setExtraSelections(FSearch + FFind);
}

const QList<QTextEdit::ExtraSelection>& TPageHighlights::Of(THighlightKind kind) const
{
    return kind == THighlightKind::Find ? FFind : FSearch;
}

QList<QTextEdit::ExtraSelection> MarkAll(const QTextDocument& document, const QString& text,
                                         QTextDocument::FindFlags flags, const QTextCharFormat& format)
{
    QList<QTextEdit::ExtraSelection> marks;
    if (text.isEmpty())
        return marks;
    flags &= ~QTextDocument::FindBackward;
    // Each search goes on after the last match: "aa" in "aaaa" is marked twice, not three times.
    for (QTextCursor found = document.find(text, 0, flags); !found.isNull() && marks.size() < MaxMarks;
         found = document.find(text, found, flags))
        marks.append({found, format});
    return marks;
}

}  // namespace Brivex
