#include "NavigationPane.hpp"

#include <QLineEdit>

namespace Brivex {

TNavigationPane::TNavigationPane(const IHelpNavigation& navigation, TSearchTab::TOpen open, QWidget* parent)
    : QTabWidget(parent)
{
    auto openPlain = [open](const QString& address) { open(address, {}); };
    FContents = new TContentsTab(navigation.Contents(), openPlain, this);
    FIndex = new TIndexTab(navigation.Index(), openPlain, this);
    FSearch = new TSearchTab(navigation, open, this);
    addTab(FContents, tr("Contents"));
    addTab(FIndex, tr("Index"));
    addTab(FSearch, tr("Search"));
    setDocumentMode(true);
    // Typing goes where the user looks.
    connect(this, &QTabWidget::currentChanged, this, [this](int tab) {
        if (tab == indexOf(FIndex))
            FIndex->Filter()->setFocus(Qt::OtherFocusReason);
        else if (tab == indexOf(FSearch))
            FSearch->Query()->setFocus(Qt::OtherFocusReason);
    });
}

}  // namespace Brivex
