// The help window as a screen reader on the desktop finds it: through AT-SPI,
// on a session bus and an accessibility bus of the test's own, the viewer's
// menus, tabs, tool bar and fields with the names they are given, so that what
// the window names in-process reaches the assistive tools; and a search typed
// in through it, whose status says what it found.
#include "X11Desktop.hpp"

#include "Eventually.hpp"
#include "TempDir.hpp"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QSettings>
#include <QUrl>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

namespace Brivex {
namespace {

using namespace std::chrono_literals;
using TestSupport::TChild;

// Program and HelpFile come from macros that must expand to string literals.
const std::string Program = BRIVEX_PROGRAM;
const std::string HelpFile = BRIVEX_SAMPLE_HELP;
// A fixed path, so the test fails on a system that keeps the daemon elsewhere.
const std::string DBusDaemon = "/usr/bin/dbus-daemon";
// The limit for each wait on its own, not for the whole test.
constexpr auto Patience = 10s;
// More than the window has; a tree that never ends is cut there.
constexpr std::size_t MostNodes = 3000;

// Where an accessible object lives on D-Bus: the bus name of its application and its object path.
// Every call needs both.
struct TReference {
    QString Service;
    QString Path;
};

struct TNode {
    QString Role;
    QString Name;
    TReference At = {};
};

// What an assistive tool reads of the applications on one accessibility bus.
class TAccessibleTree {
public:
    // Copying a QDBusConnection gives another handle to the same connection, so the tree opens
    // none of its own.
    explicit TAccessibleTree(const QDBusConnection& bus) : FBus(bus) {}

    // Every node of the applications called `application`; none while there is none.
    std::vector<TNode> Of(const QString& application) const
    {
        std::vector<TNode> nodes;
        // The children of the registry's root are the running applications. When the registry does
        // not answer there are none, and the result is empty rather than an error, which suits a
        // caller that polls.
        for (const TReference& app : Children({"org.a11y.atspi.Registry", "/org/a11y/atspi/accessible/root"}))
            if (Name(app) == application)
                Walk(app, nodes);
        return nodes;
    }

    // Types `text` into the text field `node`, as an assistive tool may.
    bool SetText(const TNode& node, const QString& text) const
    {
        const QDBusMessage reply = Call(node.At, "org.a11y.atspi.EditableText", "SetTextContents", {text});
        return reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty() &&
               reply.arguments().front().toBool();
    }

private:
    QDBusMessage Call(const TReference& node, const QString& interface, const QString& method,
                      const QVariantList& arguments = {}) const
    {
        QDBusMessage call = QDBusMessage::createMethodCall(node.Service, node.Path, interface, method);
        call.setArguments(arguments);
        // Blocks for up to 2 s. An error or a timeout comes back as a message of another type,
        // which the readers below turn into an empty string or an empty list, so an object that
        // vanishes during the walk does not stop it.
        return FBus.call(call, QDBus::Block, 2000);
    }

    QString Name(const TReference& node) const
    {
        // The name is a property, not a method, so it is read through Properties.Get. The reply
        // wraps the value in a D-Bus variant, which has to be unpacked before it is a string.
        const QDBusMessage reply = Call(node, "org.freedesktop.DBus.Properties", "Get",
                                        {QString("org.a11y.atspi.Accessible"), QString("Name")});
        return reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()
                   ? reply.arguments().front().value<QDBusVariant>().variant().toString()
                   : QString();
    }

    QString Role(const TReference& node) const
    {
        // The role comes from a method that returns a plain string, so there is no variant to
        // unpack as in Name.
        const QDBusMessage reply = Call(node, "org.a11y.atspi.Accessible", "GetRoleName");
        return reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()
                   ? reply.arguments().front().toString()
                   : QString();
    }

    // The reply is an array of structures, each a bus name and an object path, which is decoded by
    // hand below.
    std::vector<TReference> Children(const TReference& node) const
    {
        const QDBusMessage reply = Call(node, "org.a11y.atspi.Accessible", "GetChildren");
        std::vector<TReference> children;
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
            return children;
        // It must be const: on a non-const QDBusArgument, beginStructure() and endStructure() pick
        // the overloads for writing, and the reading would fail.
        const auto list = reply.arguments().front().value<QDBusArgument>();
        list.beginArray();
        while (!list.atEnd()) {
            QString service;
            QDBusObjectPath path;
            list.beginStructure();
            list >> service >> path;
            list.endStructure();
            children.push_back({service, path.path()});
        }
        list.endArray();
        return children;
    }

    void Walk(const TReference& node, std::vector<TNode>& nodes) const
    {
        if (nodes.size() >= MostNodes)
            return;
        nodes.push_back({Role(node), Name(node), node});
        for (const TReference& child : Children(node))
            Walk(child, nodes);
    }

    QDBusConnection FBus;
};

// Puts the nodes on one line for failure messages, such as: page tab "Index"; with "nothing" for
// an empty list.
std::string ToString(const std::vector<TNode>& nodes)
{
    std::string text;
    for (const TNode& node : nodes)
        text += (node.Role + " \"" + node.Name + "\"; ").toStdString();
    return text.empty() ? "nothing" : text;
}

class AtSpiTree : public testing::Test {
protected:
    void SetUp() override
    {
        // For the buses' connections.
        static int argc = 1;
        // QCoreApplication keeps a reference to argc and uses argv for as long as it lives, so
        // these are static like the application itself. Being static, they are also made once,
        // however many tests use the fixture.
        static char name[] = "brivex_atspi_tests";
        static char* argv[] = {name, nullptr};
        static QCoreApplication application(argc, argv);
    }

    // Only this display, runtime directory and buses, in English.
    std::vector<std::string> Environment() const
    {
        // The bus daemon gets this environment too, and what it starts inherits it, so the
        // accessibility bus belongs to the same display and runtime directory.
        // QT_LINUX_ACCESSIBILITY_ALWAYS_ON makes Qt offer its tree though no screen reader has
        // asked for it. The language matters because the test compares English names.
        return {"DISPLAY=" + FServer.Display(),
                "XDG_RUNTIME_DIR=" + FFolder.Path().string(),
                "XDG_CONFIG_HOME=" + (FFolder.Path() / "config").string(),
                "DBUS_SESSION_BUS_ADDRESS=" + FAddress,
                "QT_QPA_PLATFORM=xcb",
                "WAYLAND_DISPLAY=",
                "QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1",
                "LANG=en_GB.UTF-8",
                "LC_ALL=",
                "LC_MESSAGES=",
                "LANGUAGE="};
    }

    // Declared before FAddress, which is built from its path, and therefore destroyed after it.
    TestSupport::TTempDir FFolder;
    Testing::TXServer FServer;
    std::string FAddress = "unix:path=" + (FFolder.Path() / "session-bus").string();
};

TEST_F(AtSpiTree, TheWindowsControlsReachAssistiveToolsByName)
{
    // The session bus starts the accessibility bus when it is first asked
    // for it. It prints its address once it takes connections; its socket
    // file is there a moment before.
    TChild session(DBusDaemon, {"--session", "--nofork", "--address=" + FAddress, "--print-address"},
                   {.Environment = Environment(), .Output = TestSupport::TStream::Pipe()});
    ASSERT_NE(session.ReadLine(Patience), "") << "the session bus did not start";
    QDBusConnection bus = QDBusConnection::connectToBus(QString::fromStdString(FAddress), "session");
    ASSERT_TRUE(bus.isConnected()) << bus.lastError().message().toStdString();
    const QDBusMessage reply = bus.call(
        QDBusMessage::createMethodCall("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress"), QDBus::Block,
        static_cast<int>(std::chrono::milliseconds(Patience).count()));
    ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    QDBusConnection accessibility = QDBusConnection::connectToBus(reply.arguments().front().toString(), "a11y");
    ASSERT_TRUE(accessibility.isConnected()) << accessibility.lastError().message().toStdString();

    // A page left open last time comes back in a tab of its own, beside the
    // start page's, each named by its page.
    {
        QSettings kept(QString::fromStdString((FFolder.Path() / "config/Varnel/Brivex.conf").string()),
                       QSettings::IniFormat);
        kept.setValue("page/reopenPages", true);
        kept.beginWriteArray("openPages/" + QUrl::toPercentEncoding("title Varnel Kodo Help"), 1);
        kept.setArrayIndex(0);
        kept.setValue("title", "Topic 2");
        kept.setValue("address", "topic2.html");
        kept.endArray();
    }
    TChild viewer(Program, {"\"" + HelpFile + "\""},
                  {.Environment = Environment(), .Output = TestSupport::TStream::Null()});
    const std::vector<TNode> expected = {
        {"page tab", "Topic 2"},      {"menu bar", "Menu bar"}, {"menu item", "File"},    {"menu item", "Go"},
        {"menu item", "Bookmarks"},   {"menu item", "Help"},    {"page tab", "Contents"}, {"page tab", "Index"},
        {"page tab", "Search"},       {"tree", "Contents"},     {"text", "Keyword"},      {"list", "Keywords"},
        {"text", "Search words"},     {"tool bar", "Tools"},    {"button menu", "Back"},  {"push button", "Next Page"},
        {"status bar", "Status bar"}, {"label", "Zoom"},
    };
    const TAccessibleTree tree(accessibility);
    std::vector<TNode> nodes;
    std::vector<TNode> missing;
    TestSupport::Eventually(
        [&] {
            nodes = tree.Of("Brivex.exe");
            missing.clear();
            for (const TNode& node : expected)
                if (std::ranges::none_of(nodes,
                                         [&](const TNode& n) { return n.Role == node.Role && n.Name == node.Name; }))
                    missing.push_back(node);
            return !nodes.empty() && missing.empty();
        },
        Patience);
    EXPECT_TRUE(missing.empty()) << "missing: " << ToString(missing) << "\nthe tree: " << ToString(nodes);
    EXPECT_TRUE(std::ranges::any_of(nodes, [](const TNode& n) {
        return n.Role == "frame" && n.Name.endsWith(" - Varnel Kodo Help");
    })) << ToString(nodes);

    // A search typed in says what it found, and the field's clear button
    // says what it does.
    const auto field = std::ranges::find_if(
        nodes, [](const TNode& n) { return n.Role == "text" && n.Name == "Search words"; });
    ASSERT_NE(field, nodes.end());
    EXPECT_TRUE(tree.SetText(*field, "window"));
    const std::vector<TNode> searched = {{"label", "3 pages found."}, {"push button", "Clear the search"}};
    TestSupport::Eventually(
        [&] {
            nodes = tree.Of("Brivex.exe");
            return std::ranges::all_of(searched, [&](const TNode& node) {
                return std::ranges::any_of(nodes,
                                           [&](const TNode& n) { return n.Role == node.Role && n.Name == node.Name; });
            });
        },
        Patience);
    for (const TNode& node : searched)
        EXPECT_TRUE(
            std::ranges::any_of(nodes, [&](const TNode& n) { return n.Role == node.Role && n.Name == node.Name; }))
            << "missing: " << ToString({node}) << "\nthe tree: " << ToString(nodes);

    TChild close(Program, {"\"" + HelpFile + "\" close"}, {.Environment = Environment()});
    EXPECT_EQ(close.Wait(Patience), 0);
    EXPECT_TRUE(viewer.Wait(Patience)) << "the viewer did not end after the close request";
}

}  // namespace
}  // namespace Brivex
