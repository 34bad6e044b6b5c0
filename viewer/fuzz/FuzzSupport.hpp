// Shared by the fuzz targets: the module's viewer with a current help file and a
// start that records instead of starting anything.
#pragma once

#include "System.HelpIntfs.hpp"
#include "System.Process.hpp"
#include "Vcl.VarnelHelpViewer.hpp"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace FuzzSupport {

using System::String;

inline String LastParameters;

// Reads the input as UTF-16 code units, so that lone surrogates and every
// other unit are reachable.
inline String Units(const std::uint8_t* data, std::size_t size)
{
    String out(size / 2, u'\0');
    std::memcpy(out.data(), data, out.size() * 2);
    return out;
}

inline Vcl::VarnelHelpViewer::TVarnelHelpViewer& Viewer()
{
    static Vcl::VarnelHelpViewer::TVarnelHelpViewer& viewer = []() -> Vcl::VarnelHelpViewer::TVarnelHelpViewer& {
        System::Process::SetProgramStarter([](const String&, const String& parameters, System::Process::TRunning&) {
            LastParameters = parameters;
            return std::optional<String>();
        });
        System::Ref<System::HelpIntfs::IHelpSystem> helpSystem;
        System::HelpIntfs::GetHelpSystem(helpSystem);
        // Makes "f" the current help file.
        helpSystem->Hook(0, u"f", 0, 0);
        auto& v = *Vcl::VarnelHelpViewer::HelpViewer;
        v.SetViewerApp(u"/proc/self/exe");
        return v;
    }();
    return viewer;
}

[[noreturn]] inline void Fail() { std::abort(); }

}  // namespace FuzzSupport
