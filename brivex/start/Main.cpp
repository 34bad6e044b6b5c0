// Brivex.exe: shows Varnel help files, one window per file, one instance per
// user. A start while an instance runs hands its request over and exits, so
// this part must not load the GUI libraries: it does so only on becoming the
// instance (see WindowModule.hpp).
#include "BoundedText.hpp"
#include "InstanceSocket.hpp"
#include "Message.hpp"
#include "ParameterString.hpp"
#include "PresenceShare.hpp"
#include "RuntimeFiles.hpp"
#include "StandardError.hpp"
#include "StartOrder.hpp"
#include "WindowKey.hpp"
#include "WindowModule.hpp"
#include "WireFormat.hpp"

#include "Desktop.WindowSystem.hpp"
#include "System.Posix.hpp"
#include "System.Presence.hpp"
#include "System.SysUtils.hpp"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using namespace Brivex;
using Desktop::WindowSystem::DisplayOfThisProcess;
using namespace std::chrono_literals;

// How long a start keeps trying to either reach the instance or become it; it
// covers an instance that is just starting up or just ending.
constexpr auto SettleTime = 5s;
constexpr auto RetryPause = 2ms;
// How long the instance may take to show a page, loading the GUI included.
constexpr auto AnswerPatience = 15s;
// How long one round of asking other displays' instances for their hold
// waits: an instance that holds it but does not listen yet is asked again in
// the next round, however many others never answer.
constexpr auto AskPatience = 500ms;
// The exit status of a command line the program does not take, as tools use it.
constexpr int UsageStatus = 2;

class EStartError : public EMessageError {
public:
    // `pattern` is marked with BRIVEX_TRANSLATABLE("Brivex::Start", ...).
    EStartError(const char* pattern, std::vector<std::string> arguments)
        : EMessageError({"Brivex::Start", pattern, std::move(arguments)})
    {
    }
};

// What is left until `deadline`, and never less than a retry's pause.
std::chrono::milliseconds TimeLeft(std::chrono::steady_clock::time_point deadline)
{
    return std::max(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()),
                    std::chrono::milliseconds(RetryPause));
}

// The presence object is named after the program file as it was started.
std::string ProgramName(const char* argv0)
{
    const std::string_view path = argv0 ? argv0 : "";
    const std::string name(path.substr(path.find_last_of('/') + 1));
    if (name.empty())
        throw EStartError(BRIVEX_TRANSLATABLE("Brivex::Start",
                                              "The program was started without a program name to hold its presence "
                                              "under"),
                          {});
    return name;
}

bool IsFile(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The running instance has its own working directory.
std::string AbsolutePath(const std::string& path)
{
    if (path.starts_with('/'))
        return path;
    char directory[PATH_MAX];
    if (!::getcwd(directory, sizeof directory))
        throw EStartError(BRIVEX_TRANSLATABLE("Brivex::Start", "Unable to find the working directory to locate \"%1\""),
                          {path});
    return std::string(directory) + "/" + path;
}

template <class TEntry>
TEntry LoadWindowModule(const char* entryName)
{
    char self[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0)
        throw EStartError(BRIVEX_TRANSLATABLE("Brivex::Start",
                                              "Unable to find the program's own file to load its window module "
                                              "beside it"),
                          {});
    std::string path(self, static_cast<std::size_t>(length));
    path = path.substr(0, path.find_last_of('/') + 1) + WindowModuleFileName;
    void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        const char* why = ::dlerror();
        throw EStartError(BRIVEX_TRANSLATABLE("Brivex::Start", "Unable to load the window module \"%1\": %2"),
                          {path, why ? why : ""});
    }
    auto entry = reinterpret_cast<TEntry>(::dlsym(module, entryName));
    if (!entry)
        throw EStartError(BRIVEX_TRANSLATABLE("Brivex::Start", "The window module \"%1\" has no entry %2"),
                          {path, entryName});
    return entry;
}

// `message` in the reader's language, where the viewer's translations have
// it so; in English otherwise, or where the window module is not to be had.
std::string InReadersLanguage(const char* programPath, const TMessage& message)
{
    try {
        char pattern[MaxMessageSize];
        if (LoadWindowModule<TBrivexTranslate>("BrivexTranslate")(programPath, message.Context, message.Pattern,
                                                                  pattern, sizeof pattern))
            return FilledIn(pattern, message.Arguments);
    } catch (const std::exception&) {
        // English, as it comes.
    }
    return FilledIn(message.Pattern, message.Arguments);
}

// What `error` says, in the reader's language where it can be.
std::string InReadersLanguage(const char* programPath, const std::exception& error)
{
    const auto* said = dynamic_cast<const EMessageError*>(&error);
    return said ? InReadersLanguage(programPath, said->Message()) : error.what();
}

// The process that asked for help: the one that started this program.
const pid_t Requester = ::getppid();

void ReportError(const char* programPath, const std::string& message)
{
    WriteErrorLine(programPath, message);
    // A requester that has ended (this program was handed to another parent)
    // has no user left to read a message box; standard error says it.
    if (!DisplayOfThisProcess().ShowsWindows() || ::getppid() != Requester)
        return;
    try {
        LoadWindowModule<TBrivexShowError>("BrivexShowError")(programPath, message.c_str());
    } catch (const std::exception& e) {
        WriteErrorLine(programPath, InReadersLanguage(programPath, e));
    }
}

int BecomeInstance(const char* programPath, const TRuntimeFiles& files, const std::string& requestFrame,
                   const System::Presence::THold& presence)
{
    System::Posix::TDescriptor listener(ListenForRequests(files.Socket()));
    try {
        // The toolkit would end the process on a display it cannot reach.
        char unreachable[MaxMessageSize];
        if (LoadWindowModule<TBrivexDisplayUnreachable>("BrivexDisplayUnreachable")(unreachable, sizeof unreachable))
            throw std::runtime_error(unreachable);
        const auto run = LoadWindowModule<TBrivexRunInstance>("BrivexRunInstance");
        // The instance owns the listening socket from here on.
        return run(programPath, listener.Release(), static_cast<int>(presence.Handle()), files.ClosesRecord().c_str(),
                   requestFrame.data(), requestFrame.size());
    } catch (const std::exception& e) {
        // Starts that handed their requests to this one meanwhile learn why as their answer.
        if (listener)
            AnswerWaiting(listener.Get(), TReply{false, e.what()});
        throw;
    }
}

// Whatever a start elected for its display made in the runtime directory goes
// when it ends, instance or not: its display's socket and lock, those of
// displays whose instance is gone, and, as the presence object's last holder,
// that object and a record of closes too old to matter. Takes the start's
// hold, and lets it go first, so that a last holder can tell it is the last;
// the election must outlive this.
class TLeaveNothingBehind {
public:
    TLeaveNothingBehind(const TRuntimeFiles& files, const std::string& program,
                        std::unique_ptr<System::Presence::THold>& hold)
        : FFiles(files), FProgram(program), FHold(hold)
    {
    }
    TLeaveNothingBehind(const TLeaveNothingBehind&) = delete;
    TLeaveNothingBehind& operator=(const TLeaveNothingBehind&) = delete;
    ~TLeaveNothingBehind()
    {
        FHold.reset();
        try {
            FFiles.RemoveAbandoned();
            // For the moment it takes, the object reads as held, by a process
            // that is still the viewer's.
            if (const auto last = System::Presence::THold::TryAcquire(System::SysUtils::Utf16(FProgram))) {
                DropStaleCloses(FFiles.ClosesRecord());
                last->Remove();
            }
        } catch (...) {
            // What stays is tidied when the next instance ends.
        }
        FFiles.RemoveOwn();
    }

private:
    const TRuntimeFiles& FFiles;
    const std::string& FProgram;
    std::unique_ptr<System::Presence::THold>& FHold;
};

// Answers a person at a terminal; false when the text did not get out.
bool WriteOut(const std::string& text)
{
    return std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0;
}

int Run(int argc, char** argv)
{
    const std::string name = ProgramName(argv[0]);
    const TCommandLine command = ReadCommandLine(std::vector<std::string>(argv + 1, argv + argc), IsFile);
    if (command.Command == TCommand::Usage)
        return WriteOut(InReadersLanguage(argv[0], Usage(name))) ? EXIT_SUCCESS : EXIT_FAILURE;
    if (command.Command == TCommand::Version)
        return WriteOut(name + " " + BRIVEX_VERSION + "\n") ? EXIT_SUCCESS : EXIT_FAILURE;
    if (command.Command == TCommand::ListSet)
        return LoadWindowModule<TBrivexDocumentationSet>("BrivexDocumentationSet")(argv[0], 'l', "");
    if (command.Command == TCommand::AddToSet || command.Command == TCommand::RemoveFromSet)
        return LoadWindowModule<TBrivexDocumentationSet>("BrivexDocumentationSet")(
            argv[0], command.Command == TCommand::AddToSet ? 'a' : 'r', AbsolutePath(command.SetFile).c_str());
    TViewerRequest request = command.Request;
    request.HelpFile = AbsolutePath(request.HelpFile);
    const std::string display = DisplayOfThisProcess().Key();
    const std::string requestFrame = EncodeFrame(TFrameKind::Request, RequestFields(request));
    // One instance per display, since a program shows windows on one display
    // only; but one record of closes for all displays: a close on one display
    // may overtake a show still on its way to become the instance on another.
    const TRuntimeFiles files(System::Presence::UserRuntimeDirectory(), name, display);
    const auto answered = [&](const TReply& reply) {
        if (!reply.Succeeded)
            WriteErrorLine(argv[0], reply.Message);
        return reply.Succeeded ? EXIT_SUCCESS : EXIT_FAILURE;
    };

    const auto deadline = std::chrono::steady_clock::now() + SettleTime;
    for (;;) {
        if (const auto reply = ForwardRequest(files.Socket(), requestFrame, AnswerPatience))
            return answered(*reply);
        // A help file's window may be on another display; closing needs no
        // window here. All asked at once, so that instances that take the
        // close and never answer cost one wait in all.
        if (request.Action == TRequestAction::Close)
            if (const auto reply = ForwardToEach(files.OtherDisplaySockets(), requestFrame, AnswerPatience))
                return answered(*reply);
        if (const auto elected = TryElectInstance(files.ElectionLock())) {
            const System::Posix::TDescriptor election(*elected);
            std::unique_ptr<System::Presence::THold> hold = System::Presence::THold::TryAcquire(
                System::SysUtils::Utf16(name));
            const auto self = StartOrderOf(::getpid());
            // Another display's instance holds the presence object: share its
            // hold. Those asked may never answer: a round waits a little, and
            // the rounds stay within the start's time.
            if (!hold && request.Action != TRequestAction::Close)
                if (const auto shared = AskForPresence(
                        files.OtherDisplaySockets(),
                        std::min(TimeLeft(deadline), std::chrono::milliseconds(AskPatience))))
                    hold = System::Presence::THold::Adopt(*shared);
            if (hold) {
                const TLeaveNothingBehind tidy(files, name, hold);
                // No instance on any display, so no window of this file to
                // close; but a show made before this close may still be on its
                // way to become the instance, here or on another display.
                if (request.Action == TRequestAction::Close) {
                    if (!self || !RecordClose(files.ClosesRecord(), WindowKey(request.HelpFile), *self))
                        WriteErrorLine(argv[0], InReadersLanguage(
                                                    argv[0], {"Brivex::Start",
                                                              BRIVEX_TRANSLATABLE("Brivex::Start",
                                                                                  "Unable to note the close of \"%1\" "
                                                                                  "for a show still on its way"),
                                                              {request.HelpFile}}));
                    return EXIT_SUCCESS;
                }
                const auto closed = RecordedCloses(files.ClosesRecord());
                if (const auto found = closed.find(WindowKey(request.HelpFile));
                    found != closed.end() && self && StartedBefore(*self, found->second))
                    return EXIT_SUCCESS;  // closed again by a request made after this one
                return BecomeInstance(argv[0], files, requestFrame, *hold);
            }
        }
        // An instance is starting or ending, or a probe holds the lock for an instant.
        if (std::chrono::steady_clock::now() > deadline)
            throw EStartError(
                BRIVEX_TRANSLATABLE("Brivex::Start", "Unable to reach the running viewer or to become it within %1 s"),
                {std::to_string(std::chrono::duration_cast<std::chrono::seconds>(SettleTime).count())});
        std::this_thread::sleep_for(RetryPause);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    System::Posix::ReadTimeZoneOnce();  // before any thread: opening a help file asks for the local time
    const char* programPath = argc > 0 && argv[0] ? argv[0] : "Brivex.exe";
    try {
        return Run(argc, argv);
    } catch (const EUnknownOption& e) {
        // Typed by a person at a terminal: the usage, and no message box.
        WriteErrorLine(programPath, InReadersLanguage(programPath, e) + "\n" +
                                        InReadersLanguage(programPath, Usage(ProgramName(programPath))));
        return UsageStatus;
    } catch (const std::exception& e) {
        ReportError(programPath, InReadersLanguage(programPath, e));
        return EXIT_FAILURE;
    }
}
