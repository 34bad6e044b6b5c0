// Every command of the help window, made once: the menus hold them all with
// their keys, the tool bar and the page's context menu a few of them.
#pragma once

#include "ActionIcons.hpp"

#include <QAction>
#include <QKeySequence>
#include <QList>

#include <initializer_list>

namespace Brivex {

struct TWindowActions {
    // File
    QAction* NewTab = nullptr;
    QAction* CloseTab = nullptr;
    QAction* Print = nullptr;
    QAction* PrintPreview = nullptr;
    QAction* ExportPdf = nullptr;
    QAction* Close = nullptr;
    // Edit
    QAction* Copy = nullptr;
    QAction* SelectAll = nullptr;
    QAction* Find = nullptr;
    QAction* FindNext = nullptr;
    QAction* FindPrevious = nullptr;
    QAction* Preferences = nullptr;
    // View
    QAction* Pane = nullptr;
    QAction* ContentsTab = nullptr;
    QAction* IndexTab = nullptr;
    QAction* SearchTab = nullptr;
    QAction* SyncContents = nullptr;
    QAction* NextTab = nullptr;
    QAction* PreviousTab = nullptr;
    QAction* ZoomIn = nullptr;
    QAction* ZoomOut = nullptr;
    QAction* ZoomReset = nullptr;
    // Go
    QAction* Back = nullptr;
    QAction* Forward = nullptr;
    QAction* Home = nullptr;
    QAction* PreviousPage = nullptr;
    QAction* NextPage = nullptr;
    // Bookmarks
    QAction* AddBookmark = nullptr;
    QAction* ManageBookmarks = nullptr;
    // Help
    QAction* About = nullptr;
};

// The platform's standard keys beside ours; one key twice on an action would
// make it ambiguous, and an ambiguous shortcut does nothing.
QList<QKeySequence> Keys(std::initializer_list<QKeySequence> ours,
                         QKeySequence::StandardKey standard = QKeySequence::UnknownKey);

// An action of `parent` with its keys, and a tool tip that names its first key.
QAction* MakeAction(QObject* parent, const QString& text, const QList<QKeySequence>& keys = {});
QAction* MakeAction(QObject* parent, TActionIcon icon, const QString& text, const QList<QKeySequence>& keys = {});

// "Back (Alt+Left)": the text without its mnemonic, and the first key as the
// desktop writes it.
QString TipWithKey(const QAction& action);

}  // namespace Brivex
