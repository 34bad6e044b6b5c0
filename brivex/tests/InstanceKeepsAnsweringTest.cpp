// The real Brivex.exe keeps answering what would hold its event loop: a page
// taller than the renderer can lay out, and logging rules that are not a file.
#include "TestArchive.hpp"

#include "Child.hpp"
#include "Eventually.hpp"
#include "ScopedEnv.hpp"
#include "TempDir.hpp"

#include "System.Presence.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <sys/stat.h>

namespace Brivex {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

TestSupport::TChild Viewer(const std::string& parameters)
{
    return TestSupport::TChild(BRIVEX_PROGRAM, {parameters}, {.Error = TestSupport::TStream::Pipe()});
}

// A private runtime and configuration folder, and the offscreen platform.
class InstanceKeepsAnswering : public testing::Test {
protected:
    InstanceKeepsAnswering()
    {
        fs::create_directories(FDirectory / "run");
        fs::permissions(FDirectory / "run", fs::perms::owner_all, fs::perm_options::replace);
    }

    std::string HelpFile(const std::string& name, const Testing::TEntries& entries) const
    {
        const std::string path = (FDirectory / name).string();
        Testing::WriteArchive(path, entries);
        return path;
    }

    // Starts the instance on `help` (at `place` on its start page) and
    // expects later starts to be answered while it shows it, the last
    // closing it; what the instance said.
    static std::string ExpectAnswers(const std::string& help, const std::string& other, const std::string& place = {})
    {
        auto instance = Viewer(Quoted(help) + (place.empty() ? "" : " " + Quoted("index.html#" + place)));
        if (!TestSupport::Eventually([] { return System::Presence::Exists(u"Brivex.exe"); }, 20s)) {
            ADD_FAILURE() << "no instance: " << instance.ErrorOutput();
            return {};
        }
        auto shown = Viewer(Quoted(other));
        EXPECT_EQ(shown.Wait(30s), std::optional(0)) << shown.ErrorOutput();
        auto again = Viewer(Quoted(help));
        EXPECT_EQ(again.Wait(30s), std::optional(0)) << again.ErrorOutput();
        for (const std::string* file : {&other, &help}) {
            auto close = Viewer(Quoted(*file) + " close");
            EXPECT_EQ(close.Wait(30s), std::optional(0)) << close.ErrorOutput();
        }
        EXPECT_EQ(instance.Wait(30s), std::optional(0));
        return instance.ErrorOutput();
    }

    TestSupport::TTempDir FFolder;
    const fs::path& FDirectory = FFolder.Path();
    TestSupport::TScopedEnv FRuntime{"XDG_RUNTIME_DIR", (FDirectory / "run").string()},
        FPlatform{"QT_QPA_PLATFORM", "offscreen"}, FConfig{"XDG_CONFIG_HOME", (FDirectory / "config").string()};
};

// Within every bound, yet far taller than 8,388,607 pixels: ordinary
// paragraphs at the largest text, and pictures as tall as a page may name
// them. Shown at their end, they are laid out that far at once.
TEST_F(InstanceKeepsAnswering, WhileAPageTallerThanTheRendererCanLayOutIsShown)
{
    std::string paragraph = "<p>";
    for (int i = 0; i < 40; ++i)
        paragraph += "word" + std::to_string(i) + " ";
    std::string text = "<body style=\"font-size: 160px\">", pictures;
    while (text.size() < 1'800'000)
        text += paragraph + "</p>\n";
    for (int i = 0; i < 2000; ++i)
        pictures += "<p><img src=\"none.png\" height=\"10000\">";
    const std::string other = HelpFile("other.varnel", Testing::ValidHelp("Other"));
    for (const auto& [name, page] : {std::pair{"text", text}, {"pictures", pictures}}) {
        SCOPED_TRACE(name);
        const std::string help = HelpFile(std::string(name) + ".varnel",
                                          {{"varnel.json", R"({"title": "Tall", "start": "index.html"})"},
                                           {"index.html", page + "<p><a name=\"end\">end</a>"}});
        ExpectAnswers(help, other, "end");
    }
}

TEST_F(InstanceKeepsAnswering, WhenLoggingRulesAreNotARegularFile)
{
    const std::string help = HelpFile("a.varnel", Testing::ValidHelp("A"));
    const std::string other = HelpFile("b.varnel", Testing::ValidHelp("B"));
    const fs::path fifo = FDirectory / "rules.fifo", folder = FDirectory / "rules";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    fs::create_directory(folder);
    const fs::path userRules = FDirectory / "config" / "QtProject" / "qtlogging.ini";
    fs::create_directories(userRules.parent_path());
    ASSERT_EQ(::mkfifo(userRules.c_str(), 0600), 0);
    const struct {
        const char* Name;
        fs::path Named;  // by QT_LOGGING_CONF
    } cases[] = {
        {"the user's own, a FIFO", {}},
        {"the file QT_LOGGING_CONF names, a FIFO", fifo},
        {"the file QT_LOGGING_CONF names, a folder", folder},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        std::optional<TestSupport::TScopedEnv> named;
        if (!c.Named.empty())
            named.emplace("QT_LOGGING_CONF", c.Named.string());
        const std::string said = ExpectAnswers(help, other);
        if (!c.Named.empty()) {
            EXPECT_NE(said.find("The logging rules " + c.Named.string()), std::string::npos) << said;
        }
    }
}

}  // namespace
}  // namespace Brivex
