// For the window tests: help files written to a private folder, windows on
// them, shown and active so that their keys reach them.
#pragma once

#include "HelpWindow.hpp"
#include "TestArchive.hpp"
#include "ViewerSettings.hpp"

#include <QTemporaryDir>
#include <QTextBrowser>
#include <QtTest>

#include <memory>

namespace Brivex::Testing {

class TWindowFixture {
public:
    // The pages of `entries` behind a manifest titled "Test Help" starting at index.html.
    std::string HelpFile(const TEntries& entries, const std::string& name = "test.varnel",
                         const std::string& manifest = R"({"title": "Test Help", "start": "index.html"})")
    {
        TEntries all{{"varnel.json", manifest}};
        all.insert(all.end(), entries.begin(), entries.end());
        const std::string path = FFolder.filePath(QString::fromStdString(name)).toStdString();
        WriteArchive(path, all);
        return path;
    }

    // A window on the file, showing its start page, shown and active.
    std::unique_ptr<THelpWindow> Window(const std::string& helpFile, std::unique_ptr<IHelpNavigation> navigation = {})
    {
        auto window = std::make_unique<THelpWindow>(helpFile, std::move(navigation));
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        window->ShowContents();
        window->show();
        window->activateWindow();
        if (!QTest::qWaitForWindowActive(window.get()))
            throw std::runtime_error("the help window never became active");
        return window;
    }

    // Every test starts from a user who has chosen nothing yet.
    static void ForgetUserSettings() { UserSettings()->clear(); }

    static QString PageOf(const THelpWindow& window) { return window.Browser()->source().path().mid(1); }

private:
    QTemporaryDir FFolder;
};

// A page with `body`, titled `title`, linking style.css the way browsers accept.
inline std::string Page(const std::string& title, const std::string& body)
{
    return "<html><head><title>" + title + "</title><link rel=\"stylesheet\" href=\"style.css\"></head><body>" + body +
           "</body></html>";
}

}  // namespace Brivex::Testing
