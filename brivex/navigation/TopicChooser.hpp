// "Choose a topic": the pages a keyword of the index leads to, by their
// titles, for the reader to pick one; Enter or a double click shows it.
#pragma once

#include "HelpNavigation.hpp"

#include <QDialog>

#include <functional>

class QListWidget;

namespace Brivex {

class TTopicChooser : public QDialog {
    Q_OBJECT

public:
    // `open` gets the address of the page chosen.
    TTopicChooser(const TIndexEntry& entry, std::function<void(const QString& address)> open, QWidget* parent);

    QListWidget* Topics() const { return FTopics; }

private:
    void Chosen();

    std::function<void(const QString&)> FOpen;
    QListWidget* FTopics;
};

}  // namespace Brivex
