// The C interface's entry points, on the bridge: each request goes to the help
// system as an application's requests go, so that its help file becomes the
// current one and the one registered viewer object serves it. The handle
// keeps what the application set; its placement is handed to the bridge
// before every request, as an application's help hook does.
#include "varnel-help.h"

#include "Failures.hpp"
#include "ProgramPaths.hpp"

#include "System.HelpIntfs.hpp"
#include "System.SysUtils.hpp"
#include "Vcl.VarnelHelpViewer.hpp"

#include <mutex>
#include <new>
#include <string>

static_assert(sizeof(int) == 4, "context numbers and coordinates are 32-bit ints");

using System::String;
using System::HelpIntfs::EHelpSystemException;
using System::HelpIntfs::IHelpSystem;
using System::SysUtils::Utf16Exact;
using System::SysUtils::Utf8;
using System::Types::TPoint;
using Vcl::VarnelHelpViewer::TVarnelHelpViewer;
using namespace VarnelHelpC;

struct varnel_help {
    String HelpFile;
    std::string HelpFileText;
    String Viewer;
    std::string ViewerText;
    TPoint Pos{0, 0};
    TPoint Size{0, 0};
    bool OnTop = false;
    // What the last call failed with: Message's text, or a text of the library's own.
    std::string Message;
    const char* MessageText = "";
};

namespace {

const String hBridgeGone = u"The help viewer bridge has already been shut down";

// The bridge serves one request at a time.
std::mutex& Lock()
{
    static std::mutex lock;
    return lock;
}

// The UTF-8 text `text`, which must be there, as UTF-16.
String Text(const char* text, const char16_t* name)
{
    if (!text)
        throw NullArgument(name);
    auto converted = Utf16Exact(text);
    if (!converted)
        throw NotUtf8(name);
    return std::move(*converted);
}

// A path that may be left out: NULL and "" both mean none.
String OptionalPath(const char* path, const char16_t* name)
{
    return path ? FromProgramDirectory(Text(path, name)) : String();
}

void SetHelpFile(varnel_help& help, const char* path)
{
    String file = OptionalPath(path, u"help_file");
    std::string text = Utf8(file);
    help.HelpFile = std::move(file);
    help.HelpFileText = std::move(text);
}

void SetViewer(varnel_help& help, const char* path)
{
    String viewer = OptionalPath(path, u"viewer_program");
    if (viewer.empty())
        viewer = DefaultViewerProgram();
    std::string text = Utf8(viewer);
    help.Viewer = std::move(viewer);
    help.ViewerText = std::move(text);
}

void Succeeded(varnel_help& help) noexcept
{
    help.Message.clear();
    help.MessageText = "";
}

varnel_help_status Failed(varnel_help& help, const String& viewer) noexcept
{
    try {
        const TFailure failure = CurrentFailure(viewer);
        help.Message = Utf8(failure.Message);
        help.MessageText = help.Message.c_str();
        return failure.Status;
    } catch (...) {
        help.MessageText = NoMemoryMessage();
        return VARNEL_HELP_NO_MEMORY;
    }
}

// Runs `body` for the handle, one call at a time, and turns whatever it
// throws into a status and the handle's message.
template <class TBody>
varnel_help_status Call(varnel_help* help, TBody&& body) noexcept
{
    if (!help)
        return VARNEL_HELP_NULL_HANDLE;
    std::unique_lock guard(Lock(), std::defer_lock);
    try {
        guard.lock();
        body(*help);
        Succeeded(*help);
        return VARNEL_HELP_OK;
    } catch (...) {
        return Failed(*help, help->Viewer);
    }
}

// The one viewer object, set up for the handle's request.
TVarnelHelpViewer& Bridge(const varnel_help& help)
{
    TVarnelHelpViewer* viewer = Vcl::VarnelHelpViewer::HelpViewer;
    if (!viewer)
        throw EHelpSystemException(hBridgeGone);
    // Another handle may have set another program since.
    if (viewer->ViewerApp() != help.Viewer)
        viewer->SetViewerApp(help.Viewer);
    viewer->SetDefWindowPos(help.Pos);
    viewer->SetDefWindowSize(help.Size);
    viewer->SetDefStayOnTop(help.OnTop);
    return *viewer;
}

System::Ref<IHelpSystem> HelpSystem(const varnel_help& help)
{
    Bridge(help);
    System::Ref<IHelpSystem> helpSystem;
    if (!System::HelpIntfs::GetHelpSystem(helpSystem))
        throw EHelpSystemException(hBridgeGone);
    return helpSystem;
}

// A request to show help, which needs a help file.
System::Ref<IHelpSystem> ShowingHelpSystem(const varnel_help& help)
{
    if (help.HelpFile.empty())
        throw NoHelpFile();
    return HelpSystem(help);
}

}  // namespace

extern "C" {

varnel_help_status varnel_help_new(const char* help_file, varnel_help** help)
{
    if (!help)
        return VARNEL_HELP_NULL_ARGUMENT;
    *help = nullptr;
    varnel_help* made = new (std::nothrow) varnel_help;
    if (!made)
        return VARNEL_HELP_NO_MEMORY;
    const varnel_help_status status = Call(made, [&](varnel_help& h) {
        SetHelpFile(h, help_file);
        SetViewer(h, nullptr);
    });
    if (status != VARNEL_HELP_OK) {
        delete made;
        return status;
    }
    *help = made;
    return status;
}

void varnel_help_free(varnel_help* help) { delete help; }

varnel_help_status varnel_help_set_file(varnel_help* help, const char* help_file)
{
    return Call(help, [&](varnel_help& h) { SetHelpFile(h, help_file); });
}

const char* varnel_help_file(const varnel_help* help) { return help ? help->HelpFileText.c_str() : ""; }

varnel_help_status varnel_help_set_viewer(varnel_help* help, const char* viewer_program)
{
    return Call(help, [&](varnel_help& h) { SetViewer(h, viewer_program); });
}

const char* varnel_help_viewer(const varnel_help* help) { return help ? help->ViewerText.c_str() : ""; }

varnel_help_status varnel_help_set_placement(varnel_help* help, int left, int top, int width, int height,
                                             int stay_on_top)
{
    return Call(help, [&](varnel_help& h) {
        h.Pos = {left, top};
        h.Size = {width, height};
        h.OnTop = stay_on_top != 0;
    });
}

varnel_help_status varnel_help_show_contents(varnel_help* help)
{
    return Call(help,
                [](varnel_help& h) { ShowingHelpSystem(h)->Hook(0, h.HelpFile, System::HelpIntfs::HELP_CONTENTS, 0); });
}

varnel_help_status varnel_help_show_context(varnel_help* help, int context)
{
    return Call(help, [&](varnel_help& h) { ShowingHelpSystem(h)->ShowContextHelp(context, h.HelpFile); });
}

varnel_help_status varnel_help_show_keyword(varnel_help* help, const char* keyword)
{
    return Call(help, [&](varnel_help& h) {
        const String text = Text(keyword, u"keyword");
        ShowingHelpSystem(h)->ShowHelp(text, h.HelpFile);
    });
}

varnel_help_status varnel_help_show_topic(varnel_help* help, const char* topic)
{
    return Call(help, [&](varnel_help& h) {
        const String text = Text(topic, u"topic");
        ShowingHelpSystem(h)->ShowTopicHelp(text, h.HelpFile);
    });
}

varnel_help_status varnel_help_is_showing(varnel_help* help, int* showing)
{
    if (showing)
        *showing = 0;
    return Call(help, [&](varnel_help& h) {
        if (!showing)
            throw NullArgument(u"showing");
        *showing = Bridge(h).IsShowingHelp(h.HelpFile) ? 1 : 0;
    });
}

varnel_help_status varnel_help_close(varnel_help* help)
{
    return Call(help, [](varnel_help& h) { HelpSystem(h)->Hook(0, h.HelpFile, System::HelpIntfs::HELP_QUIT, 0); });
}

const char* varnel_help_message(const varnel_help* help) { return help ? help->MessageText : NullHandleMessage(); }

}  // extern "C"
