#include "SearchTab.hpp"

#include "ListKeys.hpp"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTextDocument>
#include <QVBoxLayout>

#include <algorithm>

namespace Brivex {

namespace {

constexpr int AddressRole = Qt::UserRole;
constexpr int SnippetRole = Qt::UserRole + 1;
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
        item.text.clear();
        const QWidget* widget = option.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);

        QTextDocument document;
        document.setDefaultFont(option.font);
        document.setHtml(html);
        document.setTextWidth(option.rect.width() - 8);
        QAbstractTextDocumentLayout::PaintContext context;
        context.palette = option.palette;
        const bool selected = option.state.testFlag(QStyle::State_Selected);
        context.palette.setColor(QPalette::Text,
                                 option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        painter->save();
        painter->translate(option.rect.topLeft() + HitTextOffset);
        painter->setClipRect(QRect(QPoint(0, 0), option.rect.size()));
        document.documentLayout()->draw(painter, context);
        painter->restore();
    }

    // A hit gets its title line and SnippetLines of snippet, or one line for
    // its address when it has no snippet: laying out each hit's text just to
    // size it would cost more than the search.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const int width = option.widget ? option.widget->width() - HitRowWidthTaken : HitRowWidthBeforeLayout;
        const int lines = index.data(SnippetRole).toString().isEmpty() ? 2 : 1 + SnippetLines;
        return QSize(std::max(width, NarrowestHitRow), option.fontMetrics.lineSpacing() * lines + HitRowPadding);
    }

private:
    static QString Html(const QModelIndex& index)
    {
        const QString snippet = index.data(SnippetRole).toString();
        return "<b>" + index.data(Qt::DisplayRole).toString().toHtmlEscaped() + "</b><br>" +
               (snippet.isEmpty() ? "<i>" + index.data(AddressRole).toString().toHtmlEscaped() + "</i>" : snippet);
    }
};

}  // namespace

QString MarkedSnippet(const TSearchHit& hit)
{
    auto marks = hit.Marks;
    std::sort(marks.begin(), marks.end());
    QString html;
    qsizetype at = 0;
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
    FQuery->setPlaceholderText(tr("Words, or \"a phrase\""));
    FQuery->setClearButtonEnabled(true);
    FQuery->setAccessibleName(tr("Search words"));
    FQuery->setAccessibleDescription(tr("Searches the pages as you type; Enter shows the selected result"));
    FQuery->installEventFilter(this);
    FStatus = new QLabel(this);
    FStatus->setWordWrap(true);
    FStatus->setAccessibleName(tr("Search status"));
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
        return;
    }
    // Keys that come faster than a search runs are searched for once.
    FPending.setSingleShot(true);
    FPending.setInterval(0);
    connect(&FPending, &QTimer::timeout, this, &TSearchTab::SearchNow);
    connect(FQuery, &QLineEdit::textChanged, &FPending, qOverload<>(&QTimer::start));
    connect(FResults, &QListWidget::itemActivated, this, [this] { OpenSelected(); });
}

QString TSearchTab::Status() const { return FStatus->text(); }

void TSearchTab::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Ready by the time the first key comes; the tab is drawn first.
    if (FNavigation.CanSearch())
        QTimer::singleShot(0, this, [this] { FNavigation.PrepareSearch(); });
}

void TSearchTab::SearchNow()
{
    FPending.stop();
    FResults->clear();
    FHighlights.clear();
    const QString query = FQuery->text().trimmed();
    if (query.isEmpty() || !FNavigation.CanSearch()) {
        if (FNavigation.CanSearch())
            FStatus->clear();
        return;
    }
    TSearchResults results = FNavigation.Search(query, MaxHits);
    if (!results.Problem.isEmpty()) {
        FQuery->setEnabled(false);
        FStatus->setText(results.Problem);
        return;
    }
    FHighlights = std::move(results.Highlights);
    for (const TSearchHit& hit : results.Hits) {
        auto* item = new QListWidgetItem(hit.Title.isEmpty() ? hit.Address : hit.Title, FResults);
        item->setData(AddressRole, hit.Address);
        item->setData(SnippetRole, MarkedSnippet(hit));
    }
    FStatus->setText(results.Hits.empty() ? tr("Nothing found.")
                                          : tr("%n page(s) found.", nullptr, int(results.Hits.size())));
    if (FResults->count() > 0)
        FResults->setCurrentRow(0);
}

void TSearchTab::OpenSelected()
{
    if (FPending.isActive())
        SearchNow();
    if (const QListWidgetItem* item = FResults->currentItem())
        FOpen(item->data(AddressRole).toString(), FHighlights);
}

bool TSearchTab::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == FQuery && RouteListKeys(event, FResults, [this] { OpenSelected(); }))
        return true;
    return QWidget::eventFilter(watched, event);
}

}  // namespace Brivex
