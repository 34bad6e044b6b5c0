/*
 * Swaps the process-wide program starter and viewer globals for ones a test controls, and puts the
 * previous ones back on destruction. While a launch recorder lives, a start ends as an entry in
 * its list, or as a refusal when a reason is set. Because the replaced state is global, nested
 * replacements have to be undone in reverse order.
 */
#include "TestSupport.hpp"

namespace TestSupport {

TLaunchRecorder::TLaunchRecorder()
{
    FPrevious = System::Process::SetProgramStarter(
        [this](const String& program, const String& parameters, System::Process::TRunning& running) {
            // The refusal comes before the recording, so a failed start leaves no entry in
            // Launches.
            if (FailWith)
                return FailWith;
            Launches.push_back({program, parameters, std::make_shared<bool>(false)});
            // The callback shares ownership of the flag instead of pointing into Launches, whose
            // elements move when the vector grows.
            running = [still = Launches.back().Running] { return *still; };
            return std::optional<String>();
        });
}

TLaunchRecorder::~TLaunchRecorder() { System::Process::SetProgramStarter(std::move(FPrevious)); }

std::vector<String> TLaunchRecorder::Parameters() const
{
    std::vector<String> out;
    for (const auto& launch : Launches)
        out.push_back(launch.Parameters);
    return out;
}

// Members initialise in declaration order, so both globals are saved before the new viewer is
// constructed.
TFreshViewer::TFreshViewer()
    : FSavedViewer(Vcl::VarnelHelpViewer::HelpViewer), FSavedIntf(Vcl::VarnelHelpViewer::HelpViewerIntf),
      FViewer(new Vcl::VarnelHelpViewer::TVarnelHelpViewer)
{
}

TFreshViewer::~TFreshViewer()
{
    Vcl::VarnelHelpViewer::HelpViewerIntf = FSavedIntf;
    FViewer = nullptr;
    Vcl::VarnelHelpViewer::HelpViewer = FSavedViewer;
}

std::vector<String> Texts(const System::Classes::TStringList& list)
{
    std::vector<String> out;
    for (int i = 0; i < list.Count(); ++i)
        out.push_back(list[i]);
    return out;
}

void ExpectStartRefused(Vcl::VarnelHelpViewer::TVarnelHelpViewer& viewer, const String& file, const String& page,
                        const String& reason)
{
    try {
        viewer.CallVarnelHelp(file, page, 0, false);
        ADD_FAILURE() << "no exception";
    } catch (const System::HelpIntfs::EHelpSystemException& e) {
        EXPECT_EQ(e.Message(), u"Unable to start help viewer \"" + viewer.ViewerApp() + u"\": " + reason);
    }
}

}  // namespace TestSupport
