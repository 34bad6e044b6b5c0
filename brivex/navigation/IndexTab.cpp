/*
 * Sorts the keyword index once and shows the run of it that matches the typed text. Each text
 * change goes through Narrow to the model, which moves two bounds instead of copying entries.
 * Enter in the field and activation in the list both end in OpenSelected, which calls the open
 * callback for one page and puts up a chooser for several. Rows count from the run's start, so
 * they hold just until the next narrowing.
 */
#include "IndexTab.hpp"

#include "ListKeys.hpp"
#include "TopicChooser.hpp"

#include <QAbstractListModel>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QVBoxLayout>

#include <algorithm>

namespace Brivex {

namespace {

// The binary searches below compare in the same case-insensitive way; a different order here would
// break them.
bool KeywordBefore(const TIndexEntry& a, const TIndexEntry& b)
{
    return QString::compare(a.Keyword, b.Keyword, Qt::CaseInsensitive) < 0;
}

}  // namespace

// The keywords that start with what the user typed: sorted without regard to
// case, they are one run of the list, found by binary search on every key.
class TKeywordModel : public QAbstractListModel {
public:
    TKeywordModel(std::vector<TIndexEntry> index, QObject* parent)
        : QAbstractListModel(parent), FIndex(std::move(index))
    {
        // Keywords that differ only in case compare equal and keep the order they came in.
        std::stable_sort(FIndex.begin(), FIndex.end(), KeywordBefore);
        FLast = FIndex.size();
    }

    int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : int(FLast - FFirst); }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || index.row() >= rowCount({}))
            return {};
        if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
            return Entry(index.row()).Keyword;
        return {};
    }

    // The row must be below rowCount, as nothing here checks it.
    const TIndexEntry& Entry(int row) const { return FIndex[FFirst + std::size_t(row)]; }

    // The pages of the sub-keywords of `keyword`, each named by its sub-keyword and title.
    std::vector<TIndexTarget> SubKeywordTargets(const QString& keyword) const
    {
        // The comma and space keep longer words out: for "print", "print, duplex" matches and
        // "printer" does not.
        const QString prefix = keyword + ", ";
        const auto first = std::partition_point(FIndex.begin(), FIndex.end(), [&](const TIndexEntry& entry) {
            return QString::compare(entry.Keyword, prefix, Qt::CaseInsensitive) < 0;
        });
        std::vector<TIndexTarget> targets;
        // Deeper levels come along too: under "print", the keyword "print, duplex, edge" with a
        // page titled "Margins" is offered as "duplex, edge — Margins".
        for (auto sub = first; sub != FIndex.end() && sub->Keyword.startsWith(prefix, Qt::CaseInsensitive); ++sub)
            for (const TIndexTarget& target : sub->Targets)
                targets.push_back({sub->Keyword.mid(prefix.size()) + QStringLiteral(" \u2014 ") +
                                       (target.Title.isEmpty() ? target.Address : target.Title),
                                   target.Address});
        return targets;
    }

    void Narrow(const QString& start)
    {
        beginResetModel();
        // With apple, Print, printer and zoom, typing "pr" puts first at 1 and last at 3, so two
        // rows show. Text that matches nothing gives equal bounds and an empty list.
        const auto first = std::partition_point(FIndex.begin(), FIndex.end(), [&](const TIndexEntry& entry) {
            return QString::compare(entry.Keyword, start, Qt::CaseInsensitive) < 0;
        });
        // Starts at first because partition_point needs the matching entries in front, and the
        // smaller keywords before it do not match.
        const auto last = std::partition_point(first, FIndex.end(), [&](const TIndexEntry& entry) {
            return entry.Keyword.startsWith(start, Qt::CaseInsensitive);
        });
        FFirst = std::size_t(first - FIndex.begin());
        FLast = std::size_t(last - FIndex.begin());
        endResetModel();
    }

private:
    std::vector<TIndexEntry> FIndex;
    // The shown run goes from FFirst up to but not including FLast, both positions in FIndex.
    std::size_t FFirst = 0;
    std::size_t FLast = 0;
};

TIndexTab::TIndexTab(const std::vector<TIndexEntry>& index, std::function<void(const QString&)> open, QWidget* parent)
    : QWidget(parent), FOpen(std::move(open)), FModel(new TKeywordModel(index, this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    FFilter = new QLineEdit(this);
    FFilter->setPlaceholderText(tr("Type a keyword"));
    FFilter->setAccessibleName(tr("Keyword"));
    FFilter->setAccessibleDescription(tr("Narrows the index to the keywords that start with what is typed; Enter "
                                         "shows the selected keyword's page"));
    FFilter->setClearButtonEnabled(true);
    FFilter->installEventFilter(this);
    FKeywords = new QListView(this);
    FKeywords->setModel(FModel);
    FKeywords->setUniformItemSizes(true);
    FKeywords->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FKeywords->setAccessibleName(tr("Keywords"));
    layout->addWidget(FFilter);
    layout->addWidget(FKeywords, 1);
    if (index.empty()) {
        FFilter->setEnabled(false);
        FFilter->setPlaceholderText(tr("This help file has no keyword index"));
    }

    connect(FFilter, &QLineEdit::textChanged, this, &TIndexTab::Narrow);
    connect(FKeywords, &QListView::activated, this, [this] { OpenSelected(); });
    // The model already shows the whole list; this call selects its first row.
    Narrow({});
}

void TIndexTab::Narrow(const QString& start)
{
    FModel->Narrow(start.trimmed());
    // The model's reset drops the current row, so the first match is selected anew.
    if (FModel->rowCount({}) > 0)
        FKeywords->setCurrentIndex(FModel->index(0));
}

bool TIndexTab::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == FFilter && RouteListKeys(event, FKeywords, [this] { OpenSelected(); }))
        return true;
    return QWidget::eventFilter(watched, event);
}

void TIndexTab::OpenSelected()
{
    QModelIndex selected = FKeywords->currentIndex();
    if (!selected.isValid() && FModel->rowCount({}) > 0)
        selected = FModel->index(0);
    if (!selected.isValid())
        return;
    // A copy, because the sub-keywords' pages may be filled in below and must not end up in the
    // model's entry.
    TIndexEntry entry = FModel->Entry(selected.row());
    // A keyword that only groups its sub-keywords leads to their pages.
    if (entry.Targets.empty())
        entry.Targets = FModel->SubKeywordTargets(entry.Keyword);
    if (entry.Targets.empty())
        return;
    if (entry.Targets.size() == 1) {
        FOpen(entry.Targets.front().Address);
        return;
    }
    if (FChooser)
        FChooser->close();
    // Over the window, which waits for the choice; the index keeps its place.
    FChooser = new TTopicChooser(entry, FOpen, this);
    FChooser->setWindowModality(Qt::WindowModal);
    FChooser->open();
}

}  // namespace Brivex
