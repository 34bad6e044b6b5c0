// Fixtures shared by the bridge's tests, beside the library every test shares.
#pragma once

#include "System.Process.hpp"
#include "System.SysUtils.hpp"
#include "Vcl.VarnelHelpViewer.hpp"

#include "Eventually.hpp"
#include "ScopedEnv.hpp"
#include "TempDir.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

namespace TestSupport {

using System::String;

// Records every program start instead of starting anything.
class TLaunchRecorder {
public:
    struct TLaunch {
        String Program;
        String Parameters;
        // Whether the program "still runs": set it to hold a start in flight.
        std::shared_ptr<bool> Running;
    };
    TLaunchRecorder();
    ~TLaunchRecorder();
    TLaunchRecorder(const TLaunchRecorder&) = delete;
    TLaunchRecorder& operator=(const TLaunchRecorder&) = delete;

    std::vector<TLaunch> Launches;
    // Parameter strings only, in order.
    std::vector<String> Parameters() const;
    // When set, every start fails with this reason.
    std::optional<String> FailWith;

private:
    System::Process::TProgramStarter FPrevious;
};

// A viewer object of the test's own; the module's object and globals are put
// back afterwards.
class TFreshViewer {
public:
    TFreshViewer();
    ~TFreshViewer();
    TFreshViewer(const TFreshViewer&) = delete;
    TFreshViewer& operator=(const TFreshViewer&) = delete;
    Vcl::VarnelHelpViewer::TVarnelHelpViewer* operator->() const { return FViewer.get(); }
    Vcl::VarnelHelpViewer::TVarnelHelpViewer& operator*() const { return *FViewer; }
    System::Ref<Vcl::VarnelHelpViewer::TVarnelHelpViewer>& Ref() { return FViewer; }

private:
    Vcl::VarnelHelpViewer::TVarnelHelpViewer* FSavedViewer;
    System::Ref<System::HelpIntfs::IExtendedHelpViewer> FSavedIntf;
    System::Ref<Vcl::VarnelHelpViewer::TVarnelHelpViewer> FViewer;
};

// A help manager whose current file the test sets, and which records releases.
class TFakeHelpManager : public System::TInterfacedObject, public System::HelpIntfs::IHelpManager {
public:
    String HelpFile;
    std::vector<System::Integer> Released;
    String GetHelpFile() override { return HelpFile; }
    void Release(System::Integer ViewerID) override { Released.push_back(ViewerID); }
};

std::vector<String> Texts(const System::Classes::TStringList& list);

// Expects the request for `page` of `file` to be refused because the viewer
// program could not be started, for the system's `reason`.
void ExpectStartRefused(Vcl::VarnelHelpViewer::TVarnelHelpViewer& viewer, const String& file, const String& page,
                        const String& reason);

}  // namespace TestSupport
