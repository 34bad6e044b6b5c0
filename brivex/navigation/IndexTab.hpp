// The index tab: the keywords, narrowed as the user types the start of one.
// Enter or a double click opens the keyword's page; a keyword with several
// pages lists them below to choose from.
#pragma once

#include "HelpNavigation.hpp"

#include <QWidget>

#include <functional>

class QLineEdit;
class QListView;
class QListWidget;

namespace Brivex {

class TKeywordModel;

class TIndexTab : public QWidget {
public:
    TIndexTab(const std::vector<TIndexEntry>& index, std::function<void(const QString& address)> open, QWidget* parent);

    QLineEdit* Filter() const { return FFilter; }
    QListView* Keywords() const { return FKeywords; }
    // The pages of the keyword last opened, when it has several; hidden otherwise.
    QListWidget* Choices() const { return FChoices; }

    // Opens the selected keyword (the first one shown when none is selected).
    void OpenSelected();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Narrow(const QString& start);
    void OpenChoice();

    std::function<void(const QString&)> FOpen;
    TKeywordModel* FModel;
    QLineEdit* FFilter;
    QListView* FKeywords;
    QListWidget* FChoices;
};

}  // namespace Brivex
