// The side pane beside the page: Contents, Index and Search tabs over the help
// file's navigation data.
#pragma once

#include "ContentsTab.hpp"
#include "IndexTab.hpp"
#include "SearchTab.hpp"

#include <QTabWidget>

namespace Brivex {

class TNavigationPane : public QTabWidget {
    Q_OBJECT

public:
    // `open` shows an address, marking `highlights` on its page.
    TNavigationPane(const IHelpNavigation& navigation, TSearchTab::TOpen open, QWidget* parent);

    // As narrow as the pane can be, its tabs whole, before it is made.
    static int NarrowestWidth();

    TContentsTab* Contents() const { return FContents; }
    TIndexTab* Index() const { return FIndex; }
    TSearchTab* Search() const { return FSearch; }

private:
    TContentsTab* FContents;
    TIndexTab* FIndex;
    TSearchTab* FSearch;
};

}  // namespace Brivex
