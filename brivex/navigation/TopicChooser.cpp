/*
 * Lists the targets of one index entry in a dialog and hands the address of the one chosen to a
 * callback. Each row keeps its address as item data, so the choice does not rest on the text
 * shown. Typing in the filter hides rows but removes none, and the Show button, an activated row
 * and Enter in the filter all end in the one method that closes the dialog and calls back.
 */
#include "TopicChooser.hpp"

#include "ListKeys.hpp"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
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
    // Closing the dialog deletes it, so one that lives on the stack has to clear this attribute
    // first.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(
        tr("The keyword \u201c%1\u201d is on several pages. &Choose one to show:").arg(entry.Keyword), this);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    FFilter = new QLineEdit(this);
    FFilter->setAccessibleName(tr("Filter"));
    FFilter->setAccessibleDescription(tr("Narrows the list to the topics whose titles hold what is typed"));
    FFilter->setClearButtonEnabled(true);
    FFilter->installEventFilter(this);
    auto* filterRow = new QFormLayout;
    filterRow->addRow(tr("&Filter:"), FFilter);
    FTopics = new QListWidget(this);
    FTopics->setAccessibleName(tr("Topics"));
    FTopics->setAccessibleDescription(tr("The pages the keyword \u201c%1\u201d leads to").arg(entry.Keyword));
    label->setBuddy(FTopics);
    for (const TIndexTarget& target : entry.Targets) {
        // A target without a title is listed by its address, which the filter then matches
        // instead.
        auto* item = new QListWidgetItem(target.Title.isEmpty() ? target.Address : target.Title, FTopics);
        item->setData(AddressRole, target.Address);
        item->setToolTip(target.Address);
    }
    FTopics->setCurrentRow(0);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    buttons->addButton(tr("&Show"), QDialogButtonBox::AcceptRole)->setDefault(true);
    layout->addLayout(filterRow);
    layout->addWidget(label);
    layout->addWidget(FTopics, 1);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &TTopicChooser::Chosen);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(FTopics, &QListWidget::itemActivated, this, &TTopicChooser::Chosen);
    connect(FFilter, &QLineEdit::textChanged, this, &TTopicChooser::Narrow);
    FFilter->setFocus(Qt::OtherFocusReason);
    resize(380, 300);
}

void TTopicChooser::Narrow(const QString& text)
{
    // An empty filter is contained in every text, so clearing it shows all rows again.
    const QString wanted = text.simplified();
    QListWidgetItem* first = nullptr;
    for (int row = 0; row < FTopics->count(); ++row) {
        QListWidgetItem* item = FTopics->item(row);
        const bool shown = item->text().contains(wanted, Qt::CaseInsensitive);
        item->setHidden(!shown);
        if (shown && !first)
            first = item;
    }
    // Enter shows what is selected, so something shown is.
    if (!FTopics->currentItem() || FTopics->currentItem()->isHidden())
        FTopics->setCurrentItem(first);
}

// The focus can stay in the filter: keys meant for the list are taken here, the others go on to
// the dialog.
bool TTopicChooser::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == FFilter && RouteListKeys(event, FTopics, [this] { Chosen(); }))
        return true;
    return QDialog::eventFilter(watched, event);
}

void TTopicChooser::Chosen()
{
    const QListWidgetItem* item = FTopics->currentItem();
    if (!item || item->isHidden())
        return;  // the filter left nothing to show
    // The address is read before accept(), which starts the dialog's deletion; Qt defers that to
    // the event loop, so FOpen can still be called here.
    const QString address = item->data(AddressRole).toString();
    accept();
    FOpen(address);
}

}  // namespace Brivex
