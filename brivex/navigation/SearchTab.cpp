/*
 * Searches off the window's thread and lists the answers. SearchNow numbers each request with
 * FAsked, and Ask leaves a query in a one-place slot guarded by FLock. The search thread empties
 * the slot, searches, and queues the results back to the tab's thread, where Show drops those
 * whose number is no longer FAsked. Widgets, FAsked, FShown, FHighlights and FOpenWhenShown are
 * touched on the tab's thread alone; the slot, its number and the stop flag are shared under the
 * lock.
 */
#include "SearchTab.hpp"

#include "ListKeys.hpp"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTextDocument>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace Brivex {

namespace {

constexpr int AddressRole = Qt::UserRole;
// Holds rich text already escaped by MarkedSnippet, so Html adds it as it is and escapes the title
// alone.
constexpr int SnippetRole = Qt::UserRole + 1;
constexpr int SuggestionRole = Qt::UserRole + 2;
constexpr int SnippetLines = 3;
// Where a hit's text sits in its row, and what is left of the row's width for
// it beside the list's frame and scroll bar; a row is never narrower than
// what shows a few words, even before the list has a width of its own.
const QPoint HitTextOffset(4, 2);
constexpr int HitRowWidthTaken = 24;
constexpr int HitRowWidthBeforeLayout = 240;
constexpr int NarrowestHitRow = 120;
constexpr int HitRowPadding = 6;

// Draws a hit as its title over its snippet, both rich text.
class THitDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem item = option;
        initStyleOption(&item, index);
        const QString html = Html(index);
        // With the text gone the style draws just the row's background and selection; otherwise
        // the plain title would show beneath the rich one.
        item.text.clear();
        const QWidget* widget = option.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);

        QTextDocument document;
        document.setDefaultFont(option.font);
        document.setHtml(html);
        // The text starts 4 pixels in, so taking off 8 leaves the same margin on the right.
        document.setTextWidth(option.rect.width() - 8);
        QAbstractTextDocumentLayout::PaintContext context;
        context.palette = option.palette;
        const bool selected = option.state.testFlag(QStyle::State_Selected);
        // The document knows nothing of the row's selection, so its text colour is chosen here.
        context.palette.setColor(QPalette::Text,
                                 option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        // The view paints other rows with the same painter, so the shift and the clip must not
        // outlast this one.
        painter->save();
        painter->translate(option.rect.topLeft() + HitTextOffset);
        painter->setClipRect(QRect(QPoint(0, 0), option.rect.size()));
        document.documentLayout()->draw(painter, context);
        painter->restore();
    }

    // A hit gets its title line and SnippetLines of snippet, or its title
    // alone: laying out each hit's text just to size it would cost more than
    // the search.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // A list 300 pixels wide gives rows of 276; one of 100 gives 76, which is raised to 120
        // below.
        const int width = option.widget ? option.widget->width() - HitRowWidthTaken : HitRowWidthBeforeLayout;
        const int lines = index.data(SnippetRole).toString().isEmpty() ? 1 : 1 + SnippetLines;
        // With a line spacing of 16, a hit with a snippet is 16 * 4 + 6 = 70 pixels high, and a
        // title alone 22.
        return QSize(std::max(width, NarrowestHitRow), option.fontMetrics.lineSpacing() * lines + HitRowPadding);
    }

private:
    static QString Html(const QModelIndex& index)
    {
        const QString snippet = index.data(SnippetRole).toString();
        const QString title = "<b>" + index.data(Qt::DisplayRole).toString().toHtmlEscaped() + "</b>";
        return snippet.isEmpty() ? title : title + "<br>" + snippet;
    }
};

}  // namespace

QString MarkedSnippet(const TSearchHit& hit)
{
    auto marks = hit.Marks;
    std::sort(marks.begin(), marks.end());
    QString html;
    qsizetype at = 0;
    // In "save the file", the marks (9, 4), (0, 4) and (2, 4) sort to 0, 2 and 9. The first makes
    // "save" bold and moves at to 4, the one at 2 is skipped as it starts before that, and the
    // last makes "file" bold, ending exactly at the snippet's size of 13.
    for (const auto& [start, length] : marks) {
        if (start < at || start < 0 || length <= 0 || start + length > hit.Snippet.size())
            continue;  // overlapping or out of the snippet
        html += hit.Snippet.mid(at, start - at).toHtmlEscaped();
        html += "<b>" + hit.Snippet.mid(start, length).toHtmlEscaped() + "</b>";
        at = start + length;
    }
    return html + hit.Snippet.mid(at).toHtmlEscaped();
}

TSearchTab::TSearchTab(const IHelpNavigation& navigation, TOpen open, QWidget* parent)
    : QWidget(parent), FNavigation(navigation), FOpen(std::move(open))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    FQuery = new QLineEdit(this);
    FQuery->setPlaceholderText(tr("Words, \"a phrase\", OR, -word, title:word, word*"));
    FQuery->setToolTip(
        tr("<p>Pages that hold every word are found, other forms of a word too; the word being typed matches "
           "the words it begins.</p>"
           "<p><b>\"a phrase\"</b> the words in this order<br>"
           "<b>one OR other</b> either of them<br>"
           "<b>-word</b> pages without the word<br>"
           "<b>title:word</b> the word in the page's title<br>"
           "<b>word*</b> the words it begins</p>"
           "<p>Pages whose titles begin with what is typed come first.</p>"));
    FQuery->setClearButtonEnabled(true);
    // The clear button is the field's own, nameless: named here, so that an
    // assistive tool can say what it does.
    if (auto* clear = FQuery->findChild<QAction*>("_q_qlineeditclearaction")) {
        clear->setText(tr("Clear the search"));
        clear->setToolTip(clear->text());
        for (QToolButton* button : FQuery->findChildren<QToolButton*>())
            if (button->defaultAction() == clear)
                button->setAccessibleName(clear->text());
    }
    FQuery->setAccessibleName(tr("Search words"));
    FQuery->setAccessibleDescription(tr("Searches the pages as you type; Enter shows the selected result"));
    FQuery->installEventFilter(this);
    FStatus = new QLabel(this);
    FStatus->setWordWrap(true);
    // Named by its text ("3 pages found."), which an assistive tool reads as it changes.
    FStatus->setAccessibleDescription(tr("Search status"));
    FResults = new QListWidget(this);
    FResults->setItemDelegate(new THitDelegate(FResults));
    FResults->setWordWrap(true);
    FResults->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    FResults->setAccessibleName(tr("Search results"));
    layout->addWidget(FQuery);
    layout->addWidget(FStatus);
    layout->addWidget(FResults, 1);

    if (!FNavigation.CanSearch()) {
        FQuery->setEnabled(false);
        FStatus->setText(tr("This help file has no search index."));
        // Leaves before the connections are made, so typing and activation do nothing in a file
        // without an index.
        return;
    }
    // Every key asks; the search thread takes the latest query when it is free.
    connect(FQuery, &QLineEdit::textChanged, this, [this] { SearchNow(); });
    connect(FResults, &QListWidget::itemActivated, this, [this] { OpenSelected(); });
}

TSearchTab::~TSearchTab()
{
    {
        // Set under the lock, so that the thread cannot miss it between testing its condition and
        // going to sleep.
        const std::lock_guard lock(FLock);
        FStopping = true;
    }
    FWake.notify_all();
    // A search's work is bounded: this waits for one at most.
    if (FSearcher.joinable())
        FSearcher.join();
}

QString TSearchTab::Status() const { return FStatus->text(); }

void TSearchTab::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Ready by the time the first key comes.
    if (FNavigation.CanSearch())
        Ask(std::nullopt);
}

void TSearchTab::Ask(std::optional<QString> query)
{
    {
        const std::lock_guard lock(FLock);
        // A new query replaces one still waiting: if "p", "pr" and "pri" are typed during one
        // search, "pri" alone is searched next. A request just to get ready never pushes out a
        // waiting query.
        if (query || !FWanted)
            FWanted = std::move(query);
        // Copied here so that the search thread never reads FAsked itself.
        FWantedNumber = FAsked;
        // Started with the first request and kept until the destructor, so there is one thread at
        // most.
        if (!FSearcher.joinable())
            FSearcher = std::thread([this] { RunSearches(); });
    }
    FWake.notify_one();
}

void TSearchTab::RunSearches()
{
    for (;;) {
        std::optional<QString> query;
        std::uint64_t number = 0;
        {
            std::unique_lock lock(FLock);
            // The condition is tested before sleeping, so a request made while the thread was busy
            // is taken at once.
            FWake.wait(lock, [this] { return FStopping || FWanted; });
            if (FStopping)
                return;
            query = std::move(*FWanted);
            number = FWantedNumber;
            // Moving the query out leaves the slot still counted as full; without the reset the
            // loop would run again at once on a moved-from value.
            FWanted.reset();
        }
        if (!query) {
            FNavigation.PrepareSearch();
            continue;
        }
        // The lock is released by now, so typing can leave the next query while this one runs.
        TSearchResults results;
        // An exception that left the thread's function would end the program, so it is turned into
        // a message for the status line.
        try {
            results = FNavigation.Search(*query, MaxHits);
        } catch (const std::exception& e) {
            results.Problem = tr("Search failed: %1").arg(QString::fromUtf8(e.what()));
        }
        // The tab takes them on its own thread; one gone by then never sees them.
        QMetaObject::invokeMethod(
            this, [this, number, results = std::move(results)] { Show(number, results); }, Qt::QueuedConnection);
    }
}

void TSearchTab::SearchNow()
{
    // Text of blanks alone counts as empty; other text is passed on with its blanks.
    const QString query = FQuery->text().trimmed().isEmpty() ? QString() : FQuery->text();
    // Raised even when nothing will be searched, which makes results still under way outdated.
    ++FAsked;
    if (query.isEmpty() || !FNavigation.CanSearch()) {
        // No answer will come for this number, so it counts as shown and Searching() turns false.
        FShown = FAsked;
        FResults->clear();
        FHighlights.clear();
        FOpenWhenShown = false;
        // Without a search index the status keeps the message that says so.
        if (FNavigation.CanSearch())
            FStatus->clear();
        return;
    }
    Ask(query);
}

void TSearchTab::Show(std::uint64_t asked, const TSearchResults& results)
{
    // If request 5 was made while 4 was being searched, the results of 4 end here and the list
    // waits for those of 5.
    if (asked != FAsked)
        return;  // a later query is on its way
    FShown = asked;
    FResults->clear();
    FHighlights.clear();
    // A problem switches the field off, and nothing in this class enables it again; a refusal,
    // further down, leaves it on so that the query can be changed.
    if (!results.Problem.isEmpty()) {
        FQuery->setEnabled(false);
        FStatus->setText(results.Problem);
        return;
    }
    FHighlights = results.Highlights;
    for (const auto& [hits, suggested] : {std::pair{&results.Suggestions, true}, std::pair{&results.Hits, false}})
        for (const TSearchHit& hit : *hits) {
            // Created with the list as its parent, the item appends itself and belongs to the
            // list, so suggestions come above hits.
            auto* item = new QListWidgetItem(hit.Title, FResults);
            item->setData(AddressRole, hit.Address);
            item->setData(SuggestionRole, suggested);
            item->setData(SnippetRole, MarkedSnippet(hit));
        }
    const int found = int(results.Suggestions.size() + results.Hits.size());
    FStatus->setText(!results.Refusal.isEmpty() ? results.Refusal
                     : found == 0               ? tr("Nothing found.")
                     : results.More             ? tr("More than %n page(s) found.", nullptr, found)
                                                : tr("%n page(s) found.", nullptr, found));
    if (FResults->count() > 0)
        FResults->setCurrentRow(0);
    // The flag is cleared before opening, and FShown is already up to date, so OpenSelected opens
    // the hit instead of putting it off again.
    if (std::exchange(FOpenWhenShown, false))
        OpenSelected();
}

void TSearchTab::OpenSelected()
{
    // The list still holds an earlier query's hits, so opening waits until Show has replaced them.
    if (Searching()) {
        FOpenWhenShown = true;
        return;
    }
    if (const QListWidgetItem* item = FResults->currentItem())
        FOpen(item->data(AddressRole).toString(), FHighlights);
}

bool TSearchTab::eventFilter(QObject* watched, QEvent* event)
{
    // A key the list has handled stops here, so the line edit does not act on it as well.
    if (watched == FQuery && RouteListKeys(event, FResults, [this] { OpenSelected(); }))
        return true;
    return QWidget::eventFilter(watched, event);
}

}  // namespace Brivex
