// The search tab: full-text search over the help file's search index while the
// user types, each word matching its other forms and the words it begins; the pages
// whose titles begin with what is typed, then the hits best first, each with
// its page title and a snippet with the words marked. Opening a hit marks the
// words on its page. Searches run on a thread of the tab's own, the latest
// query only, so that the window never waits on one.
#pragma once

#include "HelpNavigation.hpp"

#include <QWidget>

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

class QLabel;
class QLineEdit;
class QListWidget;

namespace Brivex {

class TSearchTab : public QWidget {
    Q_OBJECT

public:
    using TOpen = std::function<void(const QString& address, const QStringList& highlights)>;
    // The navigation outlives the tab.
    TSearchTab(const IHelpNavigation& navigation, TOpen open, QWidget* parent);
    ~TSearchTab() override;

    QLineEdit* Query() const { return FQuery; }
    QListWidget* Results() const { return FResults; }
    QString Status() const;

    // Asks for a search of what is typed now (typing asks at every key). The
    // results come while the window goes on.
    void SearchNow();
    // Whether a search asked for has not shown its results yet.
    bool Searching() const { return FShown != FAsked; }
    // Opens the hit chosen, or, while a search is running, the first of its hits.
    void OpenSelected();

    static constexpr std::size_t MaxHits = 200;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void Ask(std::optional<QString> query);
    void Show(std::uint64_t asked, const TSearchResults& results);
    void RunSearches();

    const IHelpNavigation& FNavigation;
    TOpen FOpen;
    QLineEdit* FQuery;
    QLabel* FStatus;
    QListWidget* FResults;
    QStringList FHighlights;
    std::uint64_t FAsked = 0, FShown = 0;
    bool FOpenWhenShown = false;

    // What the search thread is asked: the latest query (nullopt: only get
    // the search ready), and by which number.
    std::mutex FLock;
    std::condition_variable FWake;
    std::optional<std::optional<QString>> FWanted;
    std::uint64_t FWantedNumber = 0;
    bool FStopping = false;
    std::thread FSearcher;
};

// The snippet as rich text with the marked words in bold.
QString MarkedSnippet(const TSearchHit& hit);

}  // namespace Brivex
