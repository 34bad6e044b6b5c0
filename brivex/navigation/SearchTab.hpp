// The search tab: full-text search over the help file's search index while the
// user types; the hits best first, each with its page title and a snippet with
// the words marked. Opening a hit marks the words on its page.
#pragma once

#include "HelpNavigation.hpp"

#include <QTimer>
#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;
class QListWidget;

namespace Brivex {

class TSearchTab : public QWidget {
    Q_OBJECT

public:
    using TOpen = std::function<void(const QString& address, const QStringList& highlights)>;
    TSearchTab(const IHelpNavigation& navigation, TOpen open, QWidget* parent);

    QLineEdit* Query() const { return FQuery; }
    QListWidget* Results() const { return FResults; }
    QString Status() const;

    // Searches at once for what is typed (typing searches once the keys stop coming).
    void SearchNow();
    void OpenSelected();

    static constexpr std::size_t MaxHits = 200;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    const IHelpNavigation& FNavigation;
    TOpen FOpen;
    QLineEdit* FQuery;
    QLabel* FStatus;
    QListWidget* FResults;
    QTimer FPending;
    QStringList FHighlights;
};

// The snippet as rich text with the marked words in bold.
QString MarkedSnippet(const TSearchHit& hit);

}  // namespace Brivex
