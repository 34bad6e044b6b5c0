// Fixtures shared by the bridge's tests.
#pragma once

#include "System.Process.hpp"
#include "System.SysUtils.hpp"
#include "Vcl.VarnelHelpViewer.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace TestSupport {

using System::String;

// A private directory, removed with everything in it.
class TTempDir {
public:
    TTempDir();
    ~TTempDir();
    TTempDir(const TTempDir&) = delete;
    TTempDir& operator=(const TTempDir&) = delete;
    const std::filesystem::path& Path() const { return FPath; }
    // The path of `name` inside, as the bridge spells paths.
    String U(const std::string& name) const { return System::SysUtils::Utf16((FPath / name).string()); }
    // Creates an empty regular file and returns its path.
    String File(const std::string& name) const;

private:
    std::filesystem::path FPath;
};

// Sets an environment variable for the scope.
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

// Open descriptors of this process.
int CountOpenDescriptors();
// Children of this process that ended and were not reaped.
int CountZombieChildren();

// Starts `program` with `args` (argv[0] is the program) and returns its pid.
pid_t Spawn(const std::string& program, const std::vector<std::string>& args);
// Waits for the child and returns its exit status, or -signal.
int WaitForExit(pid_t pid);

// Waits up to a few seconds for `condition`.
template <class F>
bool Eventually(F condition)
{
    for (int i = 0; i < 500; ++i) {
        if (condition())
            return true;
        ::usleep(10'000);
    }
    return condition();
}

}  // namespace TestSupport
