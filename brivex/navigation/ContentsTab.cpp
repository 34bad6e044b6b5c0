/*
 * Builds the tree widget once from the contents entries and files each item with an address in a
 * hash under its page and place. Control runs two ways. A click or activation hands the item's
 * address to the callback, and Follow goes the other way, from the page shown to an item by way of
 * the hash. The hash holds plain pointers to items the tree owns, so removing an item would also
 * mean removing its keys.
 */
#include "ContentsTab.hpp"

#include <QHeaderView>

namespace Brivex {

namespace {

constexpr int AddressRole = Qt::UserRole;

QString KeyOf(const QString& page, const QString& place) { return place.isEmpty() ? page : page + "#" + place; }

}  // namespace

TContentsTab::TContentsTab(const std::vector<TContentsEntry>& contents, std::function<void(const QString&)> open,
                           QWidget* parent)
    : QTreeWidget(parent), FOpen(std::move(open))
{
    setHeaderHidden(true);
    setAccessibleName(tr("Contents"));
    setUniformRowHeights(true);
    // openItem decides what a click does to a branch; the tree's own double-click toggle would act
    // on top of it.
    setExpandsOnDoubleClick(false);
    Add(contents, nullptr);
    if (topLevelItemCount() == 1)
        topLevelItem(0)->setExpanded(true);
    auto openItem = [this](QTreeWidgetItem* item) {
        if (!item)
            return;
        // A heading without a page of its own opens and closes its branch.
        if (const QString address = item->data(0, AddressRole).toString(); !address.isEmpty())
            FOpen(address);
        else
            item->setExpanded(!item->isExpanded());
    };
    connect(this, &QTreeWidget::itemClicked, this, openItem);
    connect(this, &QTreeWidget::itemActivated, this, openItem);
}

void TContentsTab::Add(const std::vector<TContentsEntry>& entries, QTreeWidgetItem* parent)
{
    for (const TContentsEntry& entry : entries) {
        auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(this);
        item->setText(0, entry.Title);
        item->setToolTip(0, entry.Title);
        item->setData(0, AddressRole, entry.Address);
        if (!entry.Address.isEmpty()) {
            const TPageAddress address = SplitAddress(entry.Address);
            // The first entry keeps a key. If "a#x" comes before "a#y", the key "a" leads to the
            // entry of "a#x", and "a#y" adds only its own key.
            for (const QString& key : {KeyOf(address.Page, address.Place), address.Page})
                if (!FEntries.contains(key))
                    FEntries.insert(key, item);
        }
        Add(entry.Children, item);
    }
}

void TContentsTab::Follow(const QString& page, const QString& place)
{
    // A place without an entry of its own falls back to the first entry of its page.
    QTreeWidgetItem* item = FEntries.value(KeyOf(page, place), FEntries.value(page));
    // Also ends here when the user's own click made the item current, so the tree does not scroll
    // under the mouse.
    if (item == currentItem())
        return;
    if (!item) {
        setCurrentItem(nullptr);
        clearSelection();
        return;
    }
    // The branches above are opened first: an item in a closed branch has no row to scroll to.
    for (QTreeWidgetItem* above = item->parent(); above; above = above->parent())
        above->setExpanded(true);
    setCurrentItem(item);
    scrollToItem(item);
}

}  // namespace Brivex
