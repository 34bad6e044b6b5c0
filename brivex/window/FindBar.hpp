// Find in page: a bar under the page (Ctrl+F) that marks every match, moves to
// the next one with Enter or F3 and to the previous one with Shift+Enter or
// Shift+F3, wrapping at either end, and closes with Escape. Matches are found
// without regard to case and inside words unless the user asks otherwise.
#pragma once

#include "PageHighlights.hpp"

#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;

namespace Brivex {

class TFindBar : public QWidget {
    Q_OBJECT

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
    QCheckBox* MatchCase() const { return FMatchCase; }
    QCheckBox* WholeWords() const { return FWholeWords; }
    int MatchCount() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Find(bool backward);
    void TextEdited();
    void Mark();
    void ShowCount();
    QTextDocument::FindFlags Flags() const;

    QTextEdit& FPage;
    TPageHighlights& FHighlights;
    QLineEdit* FField;
    QCheckBox* FMatchCase;
    QCheckBox* FWholeWords;
    QLabel* FCount;
};

}  // namespace Brivex
