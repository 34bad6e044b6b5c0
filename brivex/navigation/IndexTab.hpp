// The index tab: the keywords, narrowed as the user types the start of one.
// Enter or a double click opens the keyword's page; a keyword with several
// pages offers them by title in a "choose a topic" dialog. A keyword without
// pages of its own leads to those of its sub-keywords.
#pragma once

#include "HelpNavigation.hpp"
#include "TopicChooser.hpp"

#include <QPointer>
#include <QWidget>

#include <functional>

class QLineEdit;
class QListView;

namespace Brivex {

class TKeywordModel;

class TIndexTab : public QWidget {
    Q_OBJECT

public:
    TIndexTab(const std::vector<TIndexEntry>& index, std::function<void(const QString& address)> open, QWidget* parent);

    QLineEdit* Filter() const { return FFilter; }
    QListView* Keywords() const { return FKeywords; }
    // The dialog offering the pages of the keyword last opened, while it is open.
    TTopicChooser* Chooser() const { return FChooser; }

    // Opens the selected keyword (the first one shown when none is selected).
    void OpenSelected();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Narrow(const QString& start);

    std::function<void(const QString&)> FOpen;
    TKeywordModel* FModel;
    QLineEdit* FFilter;
    QListView* FKeywords;
    QPointer<TTopicChooser> FChooser;
};

}  // namespace Brivex
