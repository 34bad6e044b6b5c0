// The window that shows one help file: a page view with back, forward and
// contents, a notice line for requests it could not follow, and placement.
#pragma once

#include "HelpArchive.hpp"
#include "ViewerRequest.hpp"
#include "WindowPlacer.hpp"

#include <QMainWindow>

#include <memory>

class QTextBrowser;

namespace Brivex {

class TNoticeLine;

class THelpWindow : public QMainWindow {
public:
    explicit THelpWindow(std::unique_ptr<THelpArchive> archive);

    // Shows the page an address names: "page", "frame?page" (the page shown
    // inside the frame page) and either with "#place". An address that names
    // no page of the file shows the start page with a notice instead.
    // Raises EHelpFileError when the page is there but cannot be read.
    void ShowAddress(const QString& address);
    // Raise EHelpFileError like ShowAddress.
    void ShowContents();
    void ShowContext(std::int32_t context);
    // Shows the window with its outer frame where the placement puts it (in
    // device pixels), kept on screen.
    void Place(const TPlacement& placement);

    QTextBrowser* Browser() const { return FBrowser; }
    QString Notice() const;

private:
    void Open(const QString& page, const QString& place);
    void ShowStartPageWithNotice(const QString& notice);
    void FollowLink(const QUrl& link);

    std::unique_ptr<THelpArchive> FArchive;
    QTextBrowser* FBrowser;
    TNoticeLine* FNotice;
    TWindowPlacer FPlacer;
};

}  // namespace Brivex
