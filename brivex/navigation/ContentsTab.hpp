// The contents tab: the help file's contents tree. A click or Enter opens an
// entry; the entry of the page shown is selected and scrolled into view.
#pragma once

#include "HelpNavigation.hpp"

#include <QHash>
#include <QTreeWidget>

#include <functional>

namespace Brivex {

class TContentsTab : public QTreeWidget {
    Q_OBJECT

public:
    TContentsTab(const std::vector<TContentsEntry>& contents, std::function<void(const QString& address)> open,
                 QWidget* parent);

    // Selects the entry of `page` (with `place` when the file has an entry for
    // that place), or none when the page has no entry.
    void Follow(const QString& page, const QString& place);

private:
    void Add(const std::vector<TContentsEntry>& entries, QTreeWidgetItem* parent);

    std::function<void(const QString&)> FOpen;
    // "page" and "page#place" to the first entry that shows it.
    QHash<QString, QTreeWidgetItem*> FEntries;
};

}  // namespace Brivex
