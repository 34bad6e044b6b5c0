// Fixtures shared by the bridge's tests.
#pragma once

#include "System.Process.hpp"
#include "System.SysUtils.hpp"
#include "Vcl.VarnelHelpViewer.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace TestSupport {

using System::String;

// A private directory, removed with everything in it. Made by the system's part.
class TTempDir {
public:
    TTempDir();
    ~TTempDir();
    TTempDir(const TTempDir&) = delete;
    TTempDir& operator=(const TTempDir&) = delete;
    const std::filesystem::path& Path() const { return FPath; }
    // The path of `name` inside, as the bridge spells paths.
    String U(const std::string& name) const { return (FPath / name).u16string(); }
    // Creates an empty regular file and returns its path.
    String File(const std::string& name) const;

private:
    std::filesystem::path FPath;
};

// Sets an environment variable for the scope, for this process and the programs
// it starts. Made by the system's part.
class TScopedEnv {
public:
    TScopedEnv(const char* name, const std::optional<std::string>& value);
    ~TScopedEnv();
    TScopedEnv(const TScopedEnv&) = delete;
    TScopedEnv& operator=(const TScopedEnv&) = delete;

private:
    std::string FName;
    std::optional<std::string> FOld;
};

// Records every program start instead of starting anything.
class TLaunchRecorder {
public:
    struct TLaunch {
        String Program;
        String Parameters;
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

// Waits up to a few seconds for `condition`.
template <class F>
bool Eventually(F condition)
{
    for (int i = 0; i < 500; ++i) {
        if (condition())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return condition();
}

}  // namespace TestSupport
