/*
 * Searches the shown page and marks its matches. Mark puts all matches into the shared highlights
 * under the Find kind, while Find moves the page's own cursor from match to match; the count is
 * worked out from those two, with no tally kept here. Editing the text or toggling an option goes
 * through TextEdited, which marks first and then searches. The controls are laid out in one of
 * three arrangements, chosen from the bar's width at each resize.
 */
#include "FindBar.hpp"

#include "FlowLayout.hpp"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QResizeEvent>
#include <QStyle>
#include <QTextCursor>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace Brivex {

namespace {

QTextCharFormat MatchFormat()
{
    QTextCharFormat format;
    // Yellow under dark text reads on light and dark themes alike.
    format.setBackground(QColor(0xff, 0xe0, 0x66));
    format.setForeground(Qt::black);
    return format;
}

// The button shows only an icon, so the accessible name is what a screen reader has to go by.
QToolButton* Button(QWidget* parent, QStyle::StandardPixmap icon, const QString& name, const QString& tip)
{
    auto* button = new QToolButton(parent);
    button->setIcon(parent->style()->standardIcon(icon));
    button->setAccessibleName(name);
    button->setToolTip(tip);
    button->setAutoRaise(true);
    return button;
}

}  // namespace

TFindBar::TFindBar(QTextEdit& page, TPageHighlights& highlights, QWidget* parent)
    : QWidget(parent), FPage(page), FHighlights(highlights)
{
    auto* rows = new QVBoxLayout(this);
    rows->setContentsMargins(6, 2, 6, 2);
    rows->setSpacing(2);
    FFirstRow = new QHBoxLayout;
    FOptions = new TFlowLayout;
    rows->addLayout(FFirstRow);
    rows->addLayout(FOptions);
    FField = new QLineEdit(this);
    FField->setPlaceholderText(tr("Find in page"));
    FField->setAccessibleName(tr("Find in page"));
    FField->setAccessibleDescription(tr("Enter: next match, Shift+Enter: previous match, Escape: close"));
    FField->setClearButtonEnabled(true);
    FField->installEventFilter(this);
    FCount = new QLabel(this);
    FCount->setAccessibleName(tr("Matches"));
    QToolButton* previous = Button(this, QStyle::SP_ArrowUp, tr("Previous match"), tr("Previous match (Shift+F3)"));
    QToolButton* next = Button(this, QStyle::SP_ArrowDown, tr("Next match"), tr("Next match (F3)"));
    FMatchCase = new QCheckBox(tr("&Match case"), this);
    FWholeWords = new QCheckBox(tr("&Whole words"), this);
    QToolButton* close = Button(this, QStyle::SP_DialogCloseButton, tr("Close the find bar"), tr("Close (Escape)"));
    FPrevious = previous;
    FNext = next;
    FClose = close;
    // Before Arrange, and again on a font or style change: WidthOf and minimumSizeHint both take
    // the field's width from the minimum set here.
    FitField();
    Arrange(TArrangement::FieldRow);
    connect(FField, &QLineEdit::textEdited, this, [this] { TextEdited(); });
    connect(FMatchCase, &QCheckBox::toggled, this, [this] { TextEdited(); });
    connect(FWholeWords, &QCheckBox::toggled, this, [this] { TextEdited(); });
    connect(previous, &QToolButton::clicked, this, [this] { FindPrevious(); });
    connect(next, &QToolButton::clicked, this, [this] { FindNext(); });
    connect(close, &QToolButton::clicked, this, [this] { Close(); });
    hide();
}

void TFindBar::FitField() { FField->setMinimumWidth(UsableFieldCharacters * FField->fontMetrics().averageCharWidth()); }

// The width the controls need side by side. A gap is counted for each control, one more than lie
// between them, so the estimate errs on the wide side: four controls with gaps of 6 and side
// margins of 6 need 36 beyond their own widths. The style may report a negative spacing, hence the
// least value of 6.
int TFindBar::WidthOf(const QList<QWidget*>& controls) const
{
    const QMargins margins = layout()->contentsMargins();
    const int gap = std::max(style()->layoutSpacing(QSizePolicy::DefaultType, QSizePolicy::DefaultType, Qt::Horizontal),
                             6);
    int width = margins.left() + margins.right() + gap * int(controls.size());
    // The count's width comes from a fixed sample, so the arrangement does not flip as the number
    // of matches changes.
    for (const QWidget* control : controls)
        width += control == FField ? FField->minimumWidth()
                 // The count as wide as it gets in any search a page holds.
                 : control == FCount ? FCount->fontMetrics().horizontalAdvance(tr("%1 of %2").arg(8888).arg(8888))
                                     : control->sizeHint().width();
    return width;
}

void TFindBar::Arrange(TArrangement arrangement)
{
    // The rows are empty on the constructor's call, which must go through even if FArrangement
    // already holds that value.
    if (FArrangement == arrangement && FFirstRow->count() > 0)
        return;
    FArrangement = arrangement;
    // takeAt hands over the layout item, which has to be deleted here. The widgets themselves
    // belong to the bar and live on, ready to be added again.
    for (QLayout* row : {static_cast<QLayout*>(FFirstRow), static_cast<QLayout*>(FOptions)})
        while (QLayoutItem* item = row->takeAt(0))
            delete item;
    FFirstRow->addWidget(FField, 1);
    // In OneRow everything stands beside the field; in FieldRow the buttons do and the options go
    // below; in FieldAlone both go below.
    QLayout* buttons = arrangement == TArrangement::FieldAlone ? static_cast<QLayout*>(FOptions) : FFirstRow;
    QLayout* options = arrangement == TArrangement::OneRow ? static_cast<QLayout*>(FFirstRow) : FOptions;
    buttons->addWidget(FPrevious);
    buttons->addWidget(FNext);
    for (QWidget* control :
         {static_cast<QWidget*>(FMatchCase), static_cast<QWidget*>(FWholeWords), static_cast<QWidget*>(FCount)})
        options->addWidget(control);
    if (arrangement == TArrangement::OneRow)
        FFirstRow->addStretch();
    // Added last, so that the close button ends whichever row holds the buttons.
    buttons->addWidget(FClose);
}

QSize TFindBar::minimumSizeHint() const
{
    // However it is arranged now: it goes to a narrower arrangement when narrowed.
    const QMargins margins = layout()->contentsMargins();
    // The least width is that of the widest single control, as the options can wrap to one on a
    // line. Asking for the present arrangement's width instead would keep the bar from ever being
    // narrowed into the next one.
    int width = FField->minimumWidth();
    for (const QWidget* control :
         std::initializer_list<const QWidget*>{FPrevious, FNext, FMatchCase, FWholeWords, FClose})
        width = std::max(width, control->sizeHint().width());
    // As tall as the lines it takes at the width it has, so that a short
    // window grows rather than cuts the options off.
    return {width + margins.left() + margins.right(),
            std::max(QWidget::minimumSizeHint().height(), heightForWidth(this->width()))};
}

void TFindBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The options, then the buttons, go under the field where the field
    // would be too narrow beside them.
    const QList<QWidget*> fieldRow{FField, FPrevious, FNext, FClose};
    // Tried from the widest down. If everything needs 600 and the field's row 300, a width of 450
    // gives FieldRow, 300 still does, and 299 gives FieldAlone.
    if (width() >= WidthOf(fieldRow + QList<QWidget*>{FMatchCase, FWholeWords, FCount}))
        Arrange(TArrangement::OneRow);
    else if (width() >= WidthOf(fieldRow))
        Arrange(TArrangement::FieldRow);
    else
        Arrange(TArrangement::FieldAlone);
    // The number of lines depends on the width, so the parent layout has to ask for the height
    // again; a change of height alone leaves it as it was.
    if (event->oldSize().width() != width())
        updateGeometry();
}

void TFindBar::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        FitField();
}

void TFindBar::Open()
{
    // Shown before the focus is set, as a hidden field cannot take it. Selecting the old text lets
    // typing replace it, and Mark brings back the highlights that Close cleared.
    show();
    FField->setFocus(Qt::ShortcutFocusReason);
    FField->selectAll();
    Mark();
}

void TFindBar::Close()
{
    hide();
    FHighlights.Set(THighlightKind::Find, {});
    FPage.setFocus(Qt::OtherFocusReason);
}

void TFindBar::PageChanged()
{
    // A closed bar leaves a new page unmarked; Open marks it when needed.
    if (isVisible())
        Mark();
}

int TFindBar::MatchCount() const { return int(FHighlights.Of(THighlightKind::Find).size()); }

bool TFindBar::eventFilter(QObject* watched, QEvent* event)
{
    // Handled before the field sees the key, and returning true stops it there, so that Enter
    // searches and goes no further.
    if (watched == FField && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape) {
            Close();
            return true;
        }
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            Find(key->modifiers().testFlag(Qt::ShiftModifier));
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TFindBar::keyPressEvent(QKeyEvent* event)
{
    // From any of the bar's controls.
    if (event->key() == Qt::Key_Escape) {
        Close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TFindBar::Find(bool backward)
{
    const QString text = FField->text();
    if (text.isEmpty()) {
        // With nothing to look for yet, finding the next or previous match opens the bar to ask
        // for a text.
        if (isHidden())
            Open();
        return;
    }
    const QTextDocument::FindFlags flags = Flags() |
                                           (backward ? QTextDocument::FindBackward : QTextDocument::FindFlags());
    QTextDocument& document = *FPage.document();
    // The search starts from the selection's far side in its direction: with a match selected at
    // 10 to 14, forward begins at 14 and backward at 10, so the same match is not found again.
    QTextCursor found = document.find(text, FPage.textCursor(), flags);
    if (found.isNull()) {
        // Past either end: go round to the other.
        QTextCursor end(&document);
        end.movePosition(backward ? QTextCursor::End : QTextCursor::Start);
        found = document.find(text, end, flags);
    }
    // Still null after going round means no match anywhere, and the page's cursor stays where it
    // is.
    if (!found.isNull()) {
        FPage.setTextCursor(found);
        FPage.ensureCursorVisible();
    }
    ShowCount();
}

void TFindBar::TextEdited()
{
    // Typing refines the match where it is instead of moving on to the next.
    QTextCursor from = FPage.textCursor();
    // With "he" found at 10 to 12, typing "l" puts the cursor back at 10, so "hel" is found right
    // there. Left selected, the search would begin at 12 and miss it.
    from.setPosition(from.selectionStart());
    FPage.setTextCursor(from);
    // Before Find, whose count is read from these marks and would otherwise be that of the old
    // text.
    Mark();
    if (!FField->text().isEmpty())
        Find(false);
}

void TFindBar::Mark()
{
    FHighlights.Set(THighlightKind::Find, MarkAll(*FPage.document(), FField->text(), Flags(), MatchFormat()));
    ShowCount();
}

QTextDocument::FindFlags TFindBar::Flags() const
{
    QTextDocument::FindFlags flags;
    if (FMatchCase->isChecked())
        flags |= QTextDocument::FindCaseSensitively;
    if (FWholeWords->isChecked())
        flags |= QTextDocument::FindWholeWords;
    return flags;
}

void TFindBar::ShowCount()
{
    FCount->setText(CountText());
    // A longer count may take a line of its own: the bar's least height follows.
    updateGeometry();
}

QString TFindBar::CountText() const
{
    const auto& marks = FHighlights.Of(THighlightKind::Find);
    if (FField->text().isEmpty())
        return {};
    if (marks.isEmpty())
        return tr("Not found");
    const QTextCursor current = FPage.textCursor();
    qsizetype at = 0;
    // Relies on the marks being in page order: it stops at the first that does not start before
    // the selection. With marks at 5, 20 and 40 and the one at 20 selected, `at` is 1 and the text
    // "2 of 3".
    while (at < marks.size() && marks[at].cursor.selectionStart() < current.selectionStart())
        ++at;
    // A bare cursor at a match's start is not on it: without a selection only the total is shown.
    const bool onMatch = at < marks.size() && marks[at].cursor.selectionStart() == current.selectionStart() &&
                         current.hasSelection();
    return onMatch ? tr("%1 of %2").arg(at + 1).arg(marks.size()) : tr("%n match(es)", nullptr, int(marks.size()));
}

}  // namespace Brivex
