// Find in page: a bar under the page (Ctrl+F) that marks every match, moves to
// the next one with Enter or F3 and to the previous one with Shift+Enter or
// Shift+F3, wrapping at either end, and closes with Escape.
#pragma once

#include "PageHighlights.hpp"

#include <QWidget>

class QLabel;
class QLineEdit;

namespace Brivex {

class TFindBar : public QWidget {
public:
    TFindBar(QTextEdit& page, TPageHighlights& highlights, QWidget* parent);

    // Shows the bar with its text selected, so that typing replaces it.
    void Open();
    void Close();
    void FindNext() { Find(false); }
    void FindPrevious() { Find(true); }
    // The page changed under the bar: mark the matches on the new one.
    void PageChanged();

    QLineEdit* Field() const { return FField; }
    int MatchCount() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Find(bool backward);
    void TextEdited();
    void Mark();
    void ShowCount();

    QTextEdit& FPage;
    TPageHighlights& FHighlights;
    QLineEdit* FField;
    QLabel* FCount;
};

}  // namespace Brivex
