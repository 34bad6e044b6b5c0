// Marks on the page that are not the selection: the find bar's matches and the
// words of the search result the page was opened from. Each kind is kept apart
// so that closing the find bar leaves the search words marked, and the other
// way round.
#pragma once

#include <QList>
#include <QTextDocument>
#include <QTextEdit>

namespace Brivex {

enum class THighlightKind { Find, Search };

class TPageHighlights {
public:
    explicit TPageHighlights(QTextEdit& page) : FPage(page) {}
    void Set(THighlightKind kind, QList<QTextEdit::ExtraSelection> marks);
    const QList<QTextEdit::ExtraSelection>& Of(THighlightKind kind) const;

private:
    QTextEdit& FPage;
    QList<QTextEdit::ExtraSelection> FFind;
    QList<QTextEdit::ExtraSelection> FSearch;
};

// A page marks no more than this: beyond it the marks only slow typing down.
constexpr int MaxMarks = 5000;

// The places where `text` occurs in `document`, each marked in `format`.
QList<QTextEdit::ExtraSelection> MarkAll(const QTextDocument& document, const QString& text,
                                         QTextDocument::FindFlags flags, const QTextCharFormat& format);

}  // namespace Brivex
