// Help for a Qt Widgets application from the Varnel viewer, through the Varnel
// help bridge: the one viewer object and the help system beneath it, so that
// every request starts the viewer with the bridge's own command line.
//
// One client an application, made after the QApplication, also answers the
// keyboard and the mouse in all its windows:
//  - F1 shows the help of the focused widget, else of the nearest of its
//    parents with help of its own (Varnel.WidgetHelp.hpp), up to its window
//    and on to the windows a dialog belongs to; where none has any, the table
//    of contents;
//  - Shift+F1 enters "What's This?" mode, in which the next click on a widget
//    shows its help in the same way, a disabled one's too; a What's This text
//    of Qt's own that stands nearer than any help is shown instead.
//
// Failures (no viewer program, or one that cannot be started) are never
// thrown: each is sent as ErrorOccurred with the bridge's message and, unless
// SetShowsErrors(false), shown in a message box over the window that asked.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <string>

class QAction;

namespace Varnel::HelpClient {

class THelpClient : public QObject {
    Q_OBJECT

public:
    // The help file help/NAME.varnel and the viewer program Brivex.exe beside
    // the program, NAME being the program file's name without its extension;
    // where no viewer stands beside it, the one the brivex package installs.
    explicit THelpClient(QObject* parent = nullptr);
    ~THelpClient() override;

    // A relative path is taken from the program's folder.
    const QString& HelpFile() const { return FHelpFile; }
    void SetHelpFile(const QString& file);
    const QString& ViewerProgram() const { return FViewerProgram; }
    void SetViewerProgram(const QString& program);

    // The help window opens against the right edge of `widget`'s window, as
    // tall and 1.6 times as wide, in the device pixels of its frame; with no
    // widget, where the viewer chooses. Where the window system does not tell
    // programs where their windows are, the viewer chooses as well.
    QWidget* PlaceBeside() const { return FPlaceBeside; }
    void SetPlaceBeside(QWidget* widget) { FPlaceBeside = widget; }
    // Keeps the help window on top of others; only with a placement.
    bool StayOnTop() const { return FStayOnTop; }
    void SetStayOnTop(bool value) { FStayOnTop = value; }

    bool ShowsErrors() const { return FShowsErrors; }
    void SetShowsErrors(bool value) { FShowsErrors = value; }

    // Each is true once the viewer program was started, false when there is
    // no help file or the request failed.
    bool ShowContents();
    bool ShowContext(int context);
    // A keyword and a topic alike name a page, with an optional "#anchor".
    bool ShowKeyword(const QString& keyword);
    bool ShowTopic(const QString& topic);
    // What F1 shows with the focus on `widget`.
    bool ShowHelpFor(QWidget* widget);
    // Whether the viewer shows any help at all; it works without the viewer
    // program file.
    bool IsShowingHelp();
    // Closes the help windows this program opened that are still showing;
    // false only as the requests above.
    bool CloseHelp();

    // "Help Contents", with the platform's key for it (F1 here, where F1 in a
    // widget with help shows that widget's help instead).
    QAction* CreateContentsAction(QObject* parent);

signals:
    void ErrorOccurred(const QString& message);

private:
    // F1's request: the keyword's when there is one, else the context's, else
    // the table of contents.
    bool ShowFound(QWidget* asking, int context, const QString& keyword);
    // Hands the request the help file in the bridge's strings, once the
    // bridge has this client's viewer program and placement.
    bool Request(QWidget* asking, const std::function<void(const std::u16string& file)>& request);
    void PrepareBridge();
    void Report(QWidget* asking, const QString& message);

    QString FHelpFile;
    QString FViewerProgram;
    QPointer<QWidget> FPlaceBeside;
    bool FStayOnTop = false;
    bool FShowsErrors = true;
};

}  // namespace Varnel::HelpClient
