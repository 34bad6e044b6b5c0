// Find in page: a bar under the page (Ctrl+F) that marks every match, moves to
// the next one with Enter or F3 and to the previous one with Shift+Enter or
// Shift+F3, wrapping at either end, and closes with Escape. Matches are found
// without regard to case and inside words unless the user asks otherwise.
// Its field stays wide enough to type in: where longer words or a larger font
// leave too little room beside it, the options go to a line of their own.
#pragma once

#include "PageHighlights.hpp"

#include <QList>
#include <QWidget>

class QCheckBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;

namespace Brivex {

class TFlowLayout;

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
    // As narrow as the narrowest arrangement, so that the window may be narrowed.
    QSize minimumSizeHint() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // Never narrower than this many characters of its font.
    static constexpr int UsableFieldCharacters = 12;

    // Everything in one line; the field and its buttons, the options below;
    // the field alone, the rest below.
    enum class TArrangement { OneRow, FieldRow, FieldAlone };

    void FitField();
    // The width `controls` take in one line, the field at its narrowest.
    int WidthOf(const QList<QWidget*>& controls) const;
    void Arrange(TArrangement arrangement);
    void Find(bool backward);
    void TextEdited();
    void Mark();
    void ShowCount();
    QString CountText() const;
    QTextDocument::FindFlags Flags() const;

    QTextEdit& FPage;
    TPageHighlights& FHighlights;
    QLineEdit* FField;
    QCheckBox* FMatchCase;
    QCheckBox* FWholeWords;
    QLabel* FCount;
    QWidget* FPrevious;
    QWidget* FNext;
    QWidget* FClose;
    QHBoxLayout* FFirstRow;
    TFlowLayout* FOptions;
    TArrangement FArrangement = TArrangement::FieldRow;
};

}  // namespace Brivex
