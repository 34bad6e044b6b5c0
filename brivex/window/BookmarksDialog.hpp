// Managing a help file's bookmarks: open one, rename it (F2, or in place with
// a double click on its name) or remove it (Delete).
#pragma once

#include "Bookmarks.hpp"

#include <QDialog>

#include <functional>

class QListWidget;
class QPushButton;

namespace Brivex {

class TBookmarksDialog : public QDialog {
    Q_OBJECT

public:
    TBookmarksDialog(TBookmarks& bookmarks, std::function<void(const QString& address)> open, QWidget* parent);

    QListWidget* List() const { return FList; }

    void OpenSelected();
    void RenameSelected();
    void RemoveSelected();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Fill(int current);
    void SelectionChanged();

    TBookmarks& FBookmarks;
    std::function<void(const QString&)> FOpen;
    QListWidget* FList;
    QPushButton* FOpenButton;
    QPushButton* FRenameButton;
    QPushButton* FRemoveButton;
};

}  // namespace Brivex
