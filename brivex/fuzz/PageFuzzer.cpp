// Pages of a help file (HTML, a style sheet and a picture, cut from the input)
// through the bounded pass, the resource loader and the renderer, offscreen:
// whatever they hold, the window shows them or refuses them with a notice,
// without crashing, reading outside the file or running away with memory.
#include "HelpWindow.hpp"
#include "TestArchive.hpp"

#include <QApplication>
#include <QCoreApplication>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <unistd.h>

using namespace Brivex;

namespace {

std::string ArchivePath() { return "/tmp/brivex-page-fuzz-" + std::to_string(::getpid()) + ".varnel"; }

}  // namespace

// The font library keeps what it loads once for the life of the process.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // Never destroyed: at exit it would outlive what it depends on.
    new QApplication(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // "page \0 style sheet \0 picture"; missing parts are empty.
    std::string_view input(reinterpret_cast<const char*>(data), size);
    std::string parts[3];
    for (auto& part : parts) {
        const std::size_t end = std::min(input.find('\0'), input.size());
        part = std::string(input.substr(0, end));
        input.remove_prefix(std::min(end + 1, input.size()));
    }
    Testing::WriteArchive(ArchivePath(), {{"varnel.json", R"({"title": "Fuzz", "start": "index.html"})"},
                                          {"index.html", parts[0]},
                                          {"style.css", parts[1]},
                                          {"picture.png", parts[2]}});
    THelpWindow window(ArchivePath());
    window.setAttribute(Qt::WA_DeleteOnClose, false);
    window.ShowContents();
    window.show();
    window.grab();
    QCoreApplication::processEvents();
    return 0;
}
