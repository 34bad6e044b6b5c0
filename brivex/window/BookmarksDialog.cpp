/*
 * Lists the bookmarks of one help file and lets the user open, rename or remove them. The list's
 * rows mirror FBookmarks by position: row 2 is All()[2], so each handler turns the current row
 * straight into an index. Removing goes to FBookmarks first and then through Fill, which rebuilds
 * the rows; renaming starts in the list's own editor and reaches FBookmarks when the item reports
 * its change. FBookmarks is a reference, so the bookmarks must outlive the dialog.
 */
#include "BookmarksDialog.hpp"

#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace Brivex {

TBookmarksDialog::TBookmarksDialog(TBookmarks& bookmarks, std::function<void(const QString&)> open, QWidget* parent)
    : QDialog(parent), FBookmarks(bookmarks), FOpen(std::move(open))
{
    setWindowTitle(tr("Bookmarks"));
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(tr("&Bookmarks in this help file:"), this);
    FList = new QListWidget(this);
    FList->setAccessibleName(tr("Bookmarks"));
    FList->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    // The dialog sees the list's key presses before the list does, which is how Delete reaches
    // RemoveSelected.
    FList->installEventFilter(this);
    label->setBuddy(FList);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    FOpenButton = buttons->addButton(tr("&Open"), QDialogButtonBox::ActionRole);
    FRenameButton = buttons->addButton(tr("&Rename"), QDialogButtonBox::ActionRole);
    FRemoveButton = buttons->addButton(tr("Re&move"), QDialogButtonBox::ActionRole);
    FOpenButton->setToolTip(tr("Shows the bookmarked page (Enter)"));
    FRenameButton->setToolTip(tr("Gives the bookmark another name (F2)"));
    FRemoveButton->setToolTip(tr("Deletes the bookmark (Delete)"));
    layout->addWidget(label);
    layout->addWidget(FList, 1);
    layout->addWidget(buttons);

    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(FOpenButton, &QPushButton::clicked, this, &TBookmarksDialog::OpenSelected);
    connect(FRenameButton, &QPushButton::clicked, this, &TBookmarksDialog::RenameSelected);
    connect(FRemoveButton, &QPushButton::clicked, this, &TBookmarksDialog::RemoveSelected);
    connect(FList, &QListWidget::itemActivated, this, &TBookmarksDialog::OpenSelected);
    connect(FList, &QListWidget::currentRowChanged, this, &TBookmarksDialog::SelectionChanged);
    connect(FList, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        const int row = FList->row(item);
        FBookmarks.Rename(row, item->text());
        // The name kept may differ from the one typed (blank, or too long).
        const QSignalBlocker quiet(FList);
        // The bookmark's title is read back into the row. Unblocked, this setText would emit
        // itemChanged again and re-enter the handler.
        if (row >= 0 && row < FBookmarks.All().size())
            item->setText(FBookmarks.All()[row].Title);
    });
    Fill(0);
    resize(420, 320);
}

void TBookmarksDialog::Fill(int current)
{
    // Clearing, flagging items and choosing the row would each emit signals, and setFlags would
    // look like a rename. As currentRowChanged is blocked too, SelectionChanged is called by hand
    // at the end.
    const QSignalBlocker quiet(FList);
    FList->clear();
    for (const TBookmark& bookmark : FBookmarks.All()) {
        auto* item = new QListWidgetItem(bookmark.Title, FList);
        item->setToolTip(bookmark.Address);
        item->setFlags(item->flags() | Qt::ItemIsEditable);
    }
    // Keeps the selection near where it was: after removing row 4 of five, four rows are left and
    // min(4, 3) selects the new last one. An empty list gets no current row, which disables the
    // buttons.
    if (FList->count() > 0)
        FList->setCurrentRow(std::min(current, FList->count() - 1));
    SelectionChanged();
}

void TBookmarksDialog::SelectionChanged()
{
    const bool chosen = FList->currentRow() >= 0;
    FOpenButton->setEnabled(chosen);
    FRenameButton->setEnabled(chosen);
    FRemoveButton->setEnabled(chosen);
}

void TBookmarksDialog::OpenSelected()
{
    const int row = FList->currentRow();
    if (row < 0 || row >= FBookmarks.All().size())
        return;
    // The address is copied first, so the callback does not depend on the list entry; the dialog
    // is accepted before the page opens.
    const QString address = FBookmarks.All()[row].Address;
    accept();
    FOpen(address);
}

void TBookmarksDialog::RenameSelected()
{
    if (QListWidgetItem* item = FList->currentItem()) {
        FList->setFocus(Qt::OtherFocusReason);
        FList->editItem(item);
    }
}

void TBookmarksDialog::RemoveSelected()
{
    const int row = FList->currentRow();
    if (row < 0)
        return;
    FBookmarks.Remove(row);
    Fill(row);
}

bool TBookmarksDialog::eventFilter(QObject* watched, QEvent* event)
{
    // While a name is edited, its keys go to the editor, not to the list.
    if (watched == FList && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        RemoveSelected();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace Brivex
