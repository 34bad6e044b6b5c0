// "Choose a topic": the pages a keyword of the index leads to, by their
// titles, for the reader to pick one; Enter or a double click shows it.
// Typing in the filter above the list narrows it to the titles that hold
// what is typed, the arrow keys moving through what is left.
#pragma once

#include "HelpNavigation.hpp"

#include <QDialog>

#include <functional>

class QLineEdit;
class QListWidget;

namespace Brivex {

class TTopicChooser : public QDialog {
    Q_OBJECT

public:
    // `open` gets the address of the page chosen.
    TTopicChooser(const TIndexEntry& entry, std::function<void(const QString& address)> open, QWidget* parent);

    QListWidget* Topics() const { return FTopics; }
    QLineEdit* Filter() const { return FFilter; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Chosen();
    void Narrow(const QString& text);

    std::function<void(const QString&)> FOpen;
    QLineEdit* FFilter;
    QListWidget* FTopics;
};

}  // namespace Brivex
