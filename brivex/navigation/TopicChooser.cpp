/*
 * Turns an index entry into a dialog with one row per target, each row carrying its page address
 * as item data. The Show button and the activation of a row both end in Chosen, which closes the
 * dialog and passes the address on; Cancel rejects and passes nothing.
 */
#include "TopicChooser.hpp"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace Brivex {

namespace {

constexpr int AddressRole = Qt::UserRole;

}  // namespace

TTopicChooser::TTopicChooser(const TIndexEntry& entry, std::function<void(const QString&)> open, QWidget* parent)
    : QDialog(parent), FOpen(std::move(open))
{
    setWindowTitle(tr("Choose a Topic"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(
        tr("The keyword \u201c%1\u201d is on several pages. &Choose one to show:").arg(entry.Keyword), this);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    FTopics = new QListWidget(this);
    FTopics->setAccessibleName(tr("Topics"));
    FTopics->setAccessibleDescription(tr("The pages the keyword \u201c%1\u201d leads to").arg(entry.Keyword));
    label->setBuddy(FTopics);
    for (const TIndexTarget& target : entry.Targets) {
        auto* item = new QListWidgetItem(target.Title.isEmpty() ? target.Address : target.Title, FTopics);
        item->setData(AddressRole, target.Address);
        item->setToolTip(target.Address);
    }
    // Makes the first row current so that Show has a page to open at once; with no targets there
    // is no current item, and Chosen then opens nothing.
    FTopics->setCurrentRow(0);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    buttons->addButton(tr("&Show"), QDialogButtonBox::AcceptRole)->setDefault(true);
    layout->addWidget(label);
    layout->addWidget(FTopics, 1);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &TTopicChooser::Chosen);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(FTopics, &QListWidget::itemActivated, this, &TTopicChooser::Chosen);
    resize(380, 260);
}

void TTopicChooser::Chosen()
{
    const QListWidgetItem* item = FTopics->currentItem();
    // Copied out before accept. Closing deletes the dialog through the event loop, not at once, so
    // FOpen can still be called afterwards.
    const QString address = item ? item->data(AddressRole).toString() : QString();
    accept();
    if (!address.isEmpty())
        FOpen(address);
}

}  // namespace Brivex
