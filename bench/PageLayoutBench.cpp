// How long the help window takes to lay out and paint the slowest pages the
// page bounds let through: each page is built to press on one limit (or on
// the renderer's slow paths within them), checked to pass the bounds, and
// shown in a window as a request would show it, until all of it the window
// shows is laid out. Figures, not a test.
//
// Usage: pellbrook_page_layout_bench [FILE.html...]   (QT_QPA_PLATFORM=offscreen)
// With files, those pages instead of the built-in ones.
#include "Figures.hpp"
#include "HelpWindow.hpp"
#include "PageHeight.hpp"
#include "Varnel.Pack.hpp"
#include "Varnel.PageBounds.hpp"

#include <QTextBrowser>

#include <QApplication>
#include <QTemporaryDir>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using TClock = std::chrono::steady_clock;

std::string Repeat(const std::string& text, std::size_t times)
{
    std::string out;
    out.reserve(text.size() * times);
    for (std::size_t i = 0; i < times; ++i)
        out += text;
    return out;
}

// As much of `unit` as fits in the page's bytes, inside `before` and `after`.
std::string Filled(const std::string& before, const std::string& unit, const std::string& after,
                   std::size_t bytes = Varnel::PageBounds::TPageLimits{}.Bytes)
{
    return before + Repeat(unit, (bytes - before.size() - after.size()) / unit.size()) + after;
}

struct TPage {
    const char* Name;
    std::string Html;
};

std::vector<TPage> SlowPages()
{
    const Varnel::PageBounds::TPageLimits limits;
    const std::size_t elements = limits.Elements - 10;
    const std::string word(limits.Word, 'w');
    const std::string font = "font-size: " + std::to_string(int(limits.FontSize)) + "px";
    std::vector<TPage> pages;
    pages.push_back({"words of the longest length", Filled("", "<p>" + Repeat(word + " ", 8), "")});
    // As long as a paragraph may grow: its letters fill the lines the bounds allow for.
    const auto longest = [&](const std::string& unit) {
        return "<p>" +
               Repeat(unit, std::size_t(limits.ParagraphHeight / (1.25 * limits.FontSize) *
                                        std::floor(Varnel::PageBounds::NarrowestLayout / (0.6 * limits.FontSize)) /
                                        unit.size()) -
                                1);
    };
    pages.push_back({"the longest paragraph of long words", longest(word + " ")});
    pages.push_back({"the longest paragraph of short words", longest("ab ")});
    pages.push_back({"short words in paragraphs", Filled("", "<p>" + Repeat("ab ", 10000), "")});
    pages.push_back({"preformatted lines", "<pre>" + Repeat("ab ab ab\n", elements) + "</pre>"});
    pages.push_back(
        {"lines kept by a style", "<p style=\"white-space: pre-wrap\">" + Repeat("ab ab ab\n", elements) + "</p>"});
    pages.push_back({"unbroken lines", Filled("", "<p style=\"white-space: nowrap\">" + Repeat("ab ", 10000), "")});
    pages.push_back({"elements nested to the depth",
                     Repeat(Repeat("<span>", limits.Depth - 4) + "x" + Repeat("</span>", limits.Depth - 4),
                            elements / (limits.Depth - 4))});
    pages.push_back({"stray markup nested to the depth",
                     Repeat(Repeat("< x>", limits.Depth - 4) + "x" + Repeat("</x>", limits.Depth - 4),
                            elements / (limits.Depth - 4))});
    pages.push_back({"paragraphs", Repeat("<p>x", elements)});
    pages.push_back({"line breaks", "<p>" + Repeat("x<br>", elements / 4) + Repeat("<p>x<br>", elements / 4)});
    pages.push_back({"the longest list", "<ol>" + Repeat("<li>x", limits.ListItems) + "</ol>"});
    pages.push_back({"as many lists as take as long", Repeat("<ul>" + Repeat("<li>x", 1000) + "</ul>", 25)});
    pages.push_back({"list items in short lists", Repeat("<ul>" + Repeat("<li>x", 10) + "</ul>", elements / 11)});
    pages.push_back({"floats", Repeat("<div style=\"float: left\">x</div>", elements)});
    pages.push_back(
        {"table cells",
         "<table border=1>" + Repeat("<tr>" + Repeat("<td>x</td>", 100), limits.TableCells / 100 - 1) + "</table>"});
    pages.push_back({"tables nested to the depth", Repeat("<table><tr><td>", limits.TableDepth) + "x"});
    pages.push_back(
        {"the longest paragraph at the largest font", "<p style=\"" + font + "\">" + longest("ab ").substr(3)});
    pages.push_back(
        {"the largest line height",
         Repeat("<p style=\"line-height: " + std::to_string(int(limits.FontSize)) + "px\">" + Repeat("ab<br>", 3000),
                10)});
    // Taller than the renderer's largest coordinate: a page of ordinary
    // paragraphs at the largest text, and pictures as tall as a page may name.
    std::string paragraph = "<p>";
    for (int i = 0; i < 40; ++i)
        paragraph += "word" + std::to_string(i) + " ";
    pages.push_back({"an ordinary long page at the largest font",
                     Filled("<body style=\"" + font + "\">", paragraph + "</p>\n", "")});
    pages.push_back(
        {"paragraphs of the tallest pictures",
         Repeat("<p><img src=\"none.png\" height=\"" + std::to_string(int(limits.Length)) + "\">", elements / 2)});
    return pages;
}

std::string Contents(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

double ShownMilliseconds(const std::string& folder, const std::string& html)
{
    const std::string path = folder + "/page.varnel";
    Varnel::Pack::WriteHelpFile(
        path, {{"varnel.json", R"({"title": "Slow", "start": "index.html"})", {}}, {"index.html", html, {}}}, "");
    auto* window = new Brivex::THelpWindow(path);
    const auto began = TClock::now();
    window->ShowContents();
    window->show();
    window->grab();
    // The rest of the page, which the view lays out in steps while the reader reads.
    window->Browser()->document()->pageCount();
    do
        QCoreApplication::processEvents();
    while (window->Height().Revealing());
    const double took = std::chrono::duration<double, std::milli>(TClock::now() - began).count();
    if (window->Height().Shortened())
        std::printf("  (shown in part: %.0f pixels of it)\n", window->Browser()->document()->size().height());
    if (!window->Notice().isEmpty())
        std::printf("  (notice: %s)\n", qPrintable(window->Notice()));
    delete window;
    return took;
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QTemporaryDir folder;
    std::vector<TPage> pages;
    for (int i = 1; i < argc; ++i)
        pages.push_back({argv[i], Contents(argv[i])});
    if (pages.empty())
        pages = SlowPages();
    for (const TPage& page : pages) {
        if (const auto why = Varnel::PageBounds::PageBeyondLimits(page.Html)) {
            std::printf("%-56s beyond the bounds: %s\n", page.Name, why->c_str());
            continue;
        }
        std::vector<double> times;
        for (int run = 0; run < 3; ++run)
            times.push_back(ShownMilliseconds(folder.path().toStdString(), page.Html));
        Bench::Report(page.Name, times);
        std::fflush(stdout);
    }
    return 0;
}
