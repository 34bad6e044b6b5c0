// A program that uses the bridge the way an application does: it names no
// symbol of the bridge before main, asks for help, and ends. Usage:
//   BridgeProgram VIEWER HELPFILE [--unstartable-at-exit PATH | --after-the-viewers-end]
// It registers a witness viewer of its own; the help system shuts that down
// when it is torn down, and the witness prints whether the bridge's object was
// already gone by then. With --after-the-viewers-end it ends only once every
// viewer program it started has ended and been collected, so that no show is
// still starting when the bridge shuts down.
#include "System.HelpIntfs.hpp"
#include "System.Process.hpp"
#include "Vcl.VarnelHelpViewer.hpp"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>
#include <vector>

using namespace System;
using namespace System::HelpIntfs;

namespace {

std::vector<System::Process::TRunning> StartedViewers;

// The system's start, watched: the starter steps aside for the start it makes.
std::optional<String> StartWatched(const String& program, const String& parameters, System::Process::TRunning& running)
{
    const auto self = System::Process::SetProgramStarter({});
    auto refused = System::Process::StartProgram(program, parameters, &running);
    System::Process::SetProgramStarter(self);
    if (!refused)
        StartedViewers.push_back(running);
    return refused;
}

void WaitForTheViewersToEnd()
{
    for (const auto& running : StartedViewers)
        while (running && running())
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

class TWitness : public TInterfacedObject, public ICustomHelpViewer {
public:
    String GetViewerName() override { return u"witness"; }
    Integer UnderstandsKeyword(const String&) override { return 0; }
    std::unique_ptr<Classes::TStringList> GetHelpStrings(const String&) override { return nullptr; }
    bool CanShowTableOfContents() override { return false; }
    void ShowTableOfContents() override {}
    void ShowHelp(const String&) override {}
    void NotifyID(const Integer) override {}
    void SoftShutDown() override {}
    void ShutDown() override
    {
        std::printf("witness shut down; bridge object %s\n",
                    Vcl::VarnelHelpViewer::HelpViewer ? "still there" : "gone");
        std::fflush(stdout);
    }
};

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
        return 2;
    Ref<IHelpManager> manager;
    RegisterViewer(Ref<ICustomHelpViewer>(new TWitness), manager);

    const bool afterTheViewersEnd = argc > 3 && std::strcmp(argv[3], "--after-the-viewers-end") == 0;
    if (afterTheViewersEnd)
        System::Process::SetProgramStarter(StartWatched);
    auto* viewer = Vcl::VarnelHelpViewer::HelpViewer;
    viewer->SetViewerApp(SysUtils::Utf16(argv[1]));
    Ref<IHelpSystem> helpSystem;
    GetHelpSystem(helpSystem);
    helpSystem->ShowTopicHelp(u"topic1#anchor1", SysUtils::Utf16(argv[2]));
    // A second file, so that finalization compares list entries.
    helpSystem->ShowContextHelp(1001, u"/srv/help/second.varnel");
    if (argc > 4 && std::strcmp(argv[3], "--unstartable-at-exit") == 0)
        viewer->SetViewerApp(SysUtils::Utf16(argv[4]));
    if (afterTheViewersEnd)
        WaitForTheViewersToEnd();
    return 0;
}
