// Drives the real Brivex.exe: single instance, forwarding, closing, a killed
// instance, and help files it must refuse.
#include "BoundedText.hpp"
#include "InstanceSocket.hpp"
#include "PresenceShare.hpp"
#include "RuntimeFiles.hpp"
#include "TestArchive.hpp"
#include "WireFormat.hpp"
#include "X11Desktop.hpp"

#include "Desktop.WindowSystem.hpp"
#include "System.Posix.hpp"
#include "System.Presence.hpp"

#include "Child.hpp"
#include "Eventually.hpp"
#include "Processes.hpp"
#include "ScopedEnv.hpp"
#include "TempDir.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <optional>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace Brivex {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

const std::string Program = BRIVEX_PROGRAM;
const std::u16string PresenceName = u"Brivex.exe";

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

TViewerRequest Request(TRequestAction action, const std::string& helpFile)
{
    TViewerRequest request;
    request.Action = action;
    request.HelpFile = helpFile;
    return request;
}

// A started Brivex.exe whose standard error we keep; ended and reaped with
// the object.
class TViewerProcess : public TestSupport::TChild {
public:
    explicit TViewerProcess(const std::string& parameters)
        : TChild(Program, {parameters}, {.Error = TestSupport::TStream::Pipe()})
    {
    }
    void Kill() { TChild::Kill(SIGKILL); }
};

bool PresenceBecomes(bool expected, std::chrono::milliseconds patience = 10s)
{
    return TestSupport::Eventually([&] { return System::Presence::Exists(PresenceName) == expected; }, patience);
}

// Each test gets its own runtime directory, so that no other viewer of the
// user's interferes, and the offscreen platform.
class ViewerProcess : public testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directory(FDirectory / "run");
        fs::permissions(FDirectory / "run", fs::perms::owner_all, fs::perm_options::replace);
    }

    // Closes the window of `help` and expects `instance` to end with it.
    static void CloseLastWindow(const std::string& help, TestSupport::TChild& instance)
    {
        TViewerProcess close(Quoted(help) + " close");
        EXPECT_EQ(close.Wait(10s), 0);
        EXPECT_EQ(instance.Wait(10s), 0);
    }

    // The instance of the display this test's viewers show on.
    std::string SocketPath() const
    {
        return TRuntimeFiles((FDirectory / "run").string(), "Brivex.exe",
                             Desktop::WindowSystem::DisplayOfThisProcess().Key())
            .Socket();
    }
    // What the instance answers a request handed straight to its socket; none
    // when it answered nothing.
    std::optional<TReply> Send(const TViewerRequest& request, std::chrono::milliseconds patience = 5s) const
    {
        return ForwardRequest(SocketPath(), EncodeFrame(TFrameKind::Request, RequestFields(request)), patience);
    }

    // Whether the instance still takes requests: one that is ending answers none.
    bool StillServes(const std::string& help) const
    {
        return Send(Request(TRequestAction::Contents, help)).has_value();
    }

    // What the runtime directory holds, by name.
    std::vector<std::string> RuntimeFilesLeft() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(FDirectory / "run"))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    std::string HelpFile(const std::string& name, const Testing::TEntries& entries)
    {
        const std::string path = (FDirectory / name).string();
        Testing::WriteArchive(path, entries);
        return path;
    }

    TestSupport::TTempDir FFolder;
    const fs::path& FDirectory = FFolder.Path();
    TestSupport::TScopedEnv FRuntime{"XDG_RUNTIME_DIR", (FDirectory / "run").string()},
        FPlatform{"QT_QPA_PLATFORM", "offscreen"}, FConfig{"XDG_CONFIG_HOME", (FDirectory / "config").string()};
};

TEST_F(ViewerProcess, LaterStartsForwardAndCloseEndsTheInstance)
{
    const std::string help = HelpFile("a b.varnel", Testing::ValidHelp("A"));
    TViewerProcess instance(Quoted(help));
    ASSERT_TRUE(PresenceBecomes(true));

    for (const std::string& request : {Quoted(help) + " 5", Quoted(help) + " " + Quoted("index.html?page.html#x"),
                                       Quoted(help) + " 77 /defpos:10,20,300,200,stayontop"}) {
        TViewerProcess forwarding(request);
        EXPECT_EQ(forwarding.Wait(10s), 0) << request << ": " << forwarding.ErrorOutput();
    }
    TViewerProcess refused(Quoted((FDirectory / "missing.varnel").string()));
    EXPECT_EQ(refused.Wait(10s), 1);
    EXPECT_NE(refused.ErrorOutput().find("missing.varnel"), std::string::npos);
    TViewerProcess notOpen(Quoted((FDirectory / "other.varnel").string()) + " close");
    EXPECT_EQ(notOpen.Wait(10s), 0);
    EXPECT_TRUE(StillServes(help)) << "the instance ended although its window is open";

    TViewerProcess close(Quoted(help) + " close");
    EXPECT_EQ(close.Wait(10s), 0);
    EXPECT_EQ(instance.Wait(10s), 0);
    EXPECT_FALSE(System::Presence::Exists(PresenceName));
}

TEST_F(ViewerProcess, CloseWithoutAnInstanceDoesNothing)
{
    TViewerProcess close(Quoted(HelpFile("a.varnel", Testing::ValidHelp("A"))) + " close");
    EXPECT_EQ(close.Wait(10s), 0);
    EXPECT_FALSE(System::Presence::Exists(PresenceName));
}

TEST_F(ViewerProcess, AKilledInstanceLeavesNothingBehind)
{
    const std::string help = HelpFile("a.varnel", Testing::ValidHelp("A"));
    {
        TViewerProcess instance(Quoted(help));
        ASSERT_TRUE(PresenceBecomes(true));
        instance.Kill();
        ASSERT_TRUE(instance.Wait(10s));
        EXPECT_FALSE(System::Presence::Exists(PresenceName));
    }
    // The killed instance's socket file is still there; a new start must not be fooled by it.
    TViewerProcess successor(Quoted(help));
    ASSERT_TRUE(PresenceBecomes(true));
    TViewerProcess close(Quoted(help) + " close");
    EXPECT_EQ(close.Wait(10s), 0);
    EXPECT_EQ(successor.Wait(10s), 0);
}

TEST_F(ViewerProcess, TwoStartsAtOnceMakeOneInstanceServingBoth)
{
    const std::string first = HelpFile("first.varnel", Testing::ValidHelp("First"));
    const std::string second = HelpFile("second.varnel", Testing::ValidHelp("Second"));
    TViewerProcess a(Quoted(first)), b(Quoted(second));
    ASSERT_TRUE(PresenceBecomes(true));
    // The one that forwarded ends; the instance stays.
    ASSERT_TRUE(TestSupport::Eventually([&] { return a.Wait(0ms) || b.Wait(0ms); }, 10s));
    TViewerProcess& instance = a.Wait(0ms) ? b : a;
    TViewerProcess& forwarded = a.Wait(0ms) ? a : b;
    EXPECT_EQ(forwarded.Wait(0ms), 0) << forwarded.ErrorOutput();

    // Both windows are open: closing one leaves the instance running.
    TViewerProcess closeFirst(Quoted(first) + " close");
    EXPECT_EQ(closeFirst.Wait(10s), 0);
    EXPECT_TRUE(StillServes(second)) << "the instance ended although a window is open";
    TViewerProcess closeSecond(Quoted(second) + " close");
    EXPECT_EQ(closeSecond.Wait(10s), 0);
    EXPECT_EQ(instance.Wait(10s), 0);
}

// Whatever the instances and starts made in the runtime directory goes with
// the last instance, also after one was killed (its successor, on any
// display, tidies up); only a record of a close that can still stand against
// a show on its way stays, for as long as it can.
TEST_F(ViewerProcess, EveryFileGoesWithTheLastInstance)
{
    const std::string help = HelpFile("a.varnel", Testing::ValidHelp("A"));
    const auto showAndClose = [&] {
        TViewerProcess instance(Quoted(help));
        ASSERT_TRUE(PresenceBecomes(true));
        ASSERT_EQ(TViewerProcess(Quoted(help) + " 5").Wait(10s), 0);
        CloseLastWindow(help, instance);
    };
    const auto killedThenShown = [&](const char* successorDisplay) {
        {
            TViewerProcess instance(Quoted(help));
            ASSERT_TRUE(PresenceBecomes(true));
            instance.Kill();
            ASSERT_TRUE(instance.Wait(10s));
            ASSERT_FALSE(RuntimeFilesLeft().empty()) << "a killed instance tidies nothing";
        }
        const TestSupport::TScopedEnv display("QT_QPA_PLATFORM", successorDisplay);
        showAndClose();
    };
    const struct {
        const char* Name;
        std::function<void()> Run;
        std::vector<std::string> Left;
    } cases[] = {
        {"an instance, a forwarded request and a close", showAndClose, {}},
        {"a help file that cannot be shown",
         [&] { EXPECT_EQ(TViewerProcess(Quoted((FDirectory / "none.varnel").string())).Wait(10s), 1); },
         {}},
        {"a close that found no instance",
         [&] { EXPECT_EQ(TViewerProcess(Quoted(help) + " close").Wait(10s), 0); },
         {"Brivex.exe.closed"}},
        {"a killed instance, then one on the same display", [&] { killedThenShown("offscreen"); }, {}},
        {"a killed instance, then one on another display", [&] { killedThenShown("minimal"); }, {}},
        {"a record of an old close, and what a start that died halfway left",
         [&] {
             std::ofstream(FDirectory / "run" / "Brivex.exe.closed") << "1 1 9\n/x.varnel\n";
             std::ofstream(FDirectory / "run" / "Brivex.exe.closed.new") << "1 1";
             std::ofstream(FDirectory / "run" / "Brivex.exe.x11__77.lock");
             showAndClose();
         },
         {}},
        {"two displays' instances",
         [&] {
             TViewerProcess here(Quoted(help));
             ASSERT_TRUE(PresenceBecomes(true));
             ::setenv("QT_QPA_PLATFORM", "minimal", 1);
             TViewerProcess there(Quoted(help));
             ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
             ASSERT_TRUE(TestSupport::Eventually([&] { return RuntimeFilesLeft().size() == 5; }, 10s))
                 << "two sockets, two locks and the presence object";
             CloseLastWindow(help, here);
             EXPECT_TRUE(System::Presence::Exists(PresenceName)) << "the other display's instance still runs";
             EXPECT_EQ(RuntimeFilesLeft(),
                       (std::vector<std::string>{"Brivex.exe.minimal.lock", "Brivex.exe.minimal.socket",
                                                 "Brivex.exe.presence"}));
             ::setenv("QT_QPA_PLATFORM", "minimal", 1);
             CloseLastWindow(help, there);
             ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
         },
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        for (const auto& entry : fs::directory_iterator(FDirectory / "run"))
            fs::remove(entry.path());
        c.Run();
        EXPECT_EQ(RuntimeFilesLeft(), c.Left);
        EXPECT_FALSE(System::Presence::Exists(PresenceName));
    }
}

// An instance ending while starts come: each start either hands its request to
// it in time or becomes the next instance, and whichever runs holds the
// presence object under the name the bridge probes.
TEST_F(ViewerProcess, AStartWhileTheInstanceEndsFindsOrBecomesTheInstance)
{
    const std::string first = HelpFile("first.varnel", Testing::ValidHelp("First"));
    const std::string second = HelpFile("second.varnel", Testing::ValidHelp("Second"));
    constexpr int Runs = 40;
    int becameTheInstance = 0;
    for (int run = 0; run < Runs; ++run) {
        TViewerProcess ending(Quoted(first));
        ASSERT_TRUE(PresenceBecomes(true));
        // The close is answered once the window is closed; the instance then
        // ends. Shows made from then on, a little later each run, meet it at
        // each step of its end.
        TViewerProcess close(Quoted(first) + " close");
        ASSERT_EQ(close.Wait(10s), 0) << close.ErrorOutput();
        std::this_thread::sleep_for(std::chrono::microseconds(run % 10 * 300));
        TViewerProcess show(Quoted(second));
        // Either the ending instance took the show and runs on, or it ended
        // and the show became the instance.
        ASSERT_TRUE(
            TestSupport::Eventually([&] { return ending.Wait(0ms).has_value() != show.Wait(0ms).has_value(); }, 10s));
        TViewerProcess& instance = ending.Wait(0ms) ? show : ending;
        becameTheInstance += &instance == &show;
        EXPECT_EQ((&instance == &show ? ending : show).Wait(0ms), 0);
        ASSERT_TRUE(PresenceBecomes(true)) << "an instance runs that the bridge's probe does not see";
        // It holds the object before it listens.
        EXPECT_TRUE(TestSupport::Eventually([&] { return fs::exists(SocketPath()); }, 10s));
        CloseLastWindow(second, instance);
        ASSERT_TRUE(PresenceBecomes(false));
        EXPECT_TRUE(RuntimeFilesLeft().empty()) << RuntimeFilesLeft().front();
    }
    std::printf("the show became the next instance in %d of %d runs\n", becameTheInstance, Runs);
}

// A display that cannot be reached (no X server there, or a name no X server
// can have) is named in a clear error, as on any other failure, also to a
// start that waits on the one that was to become the instance; nothing stays
// behind, the socket included.
TEST_F(ViewerProcess, ADisplayThatCannotBeReachedIsAnErrorNamingIt)
{
    const std::string help = Quoted(HelpFile("a.varnel", Testing::ValidHelp("A")));
    for (const std::string& display : {std::string(":65501"), ":" + std::string(299, '7')}) {
        SCOPED_TRACE(display.substr(0, 20));
        const TestSupport::TChildOptions there{
            .Environment = {"QT_QPA_PLATFORM=", "WAYLAND_DISPLAY=", "DISPLAY=" + display},
            .Error = TestSupport::TStream::Pipe()};
        TestSupport::TChild first(Program, {help}, there), waiting(Program, {help + " 5"}, there);
        for (TestSupport::TChild* start : {&first, &waiting}) {
            EXPECT_EQ(start->Wait(20s), 1);
            const std::string said = start->ErrorOutput();
            EXPECT_NE(said.find("Unable to reach the X display \"" + display.substr(0, 100)), std::string::npos)
                << said;
            EXPECT_EQ(said.find("Reinstalling"), std::string::npos) << said;
        }
        EXPECT_TRUE(RuntimeFilesLeft().empty()) << RuntimeFilesLeft().front();
        EXPECT_FALSE(System::Presence::Exists(PresenceName));
    }
}

// Instances of other displays that take requests and never answer (hung, or
// another program's sockets under our names) cost a start on a new display
// one wait at most, not one each: it asks them all at once, and takes the
// hold from the one that answers while the others are still asked.
TEST_F(ViewerProcess, SilentInstancesOfOtherDisplaysDoNotHoldUpAStart)
{
    const std::string help = HelpFile("a.varnel", Testing::ValidHelp("A"));
    ::setenv("QT_QPA_PLATFORM", "minimal", 1);
    TViewerProcess there(Quoted(help));
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // It holds the presence object a moment before it listens; a start that
    // came in between would find no instance to hand the hold over.
    ASSERT_TRUE(PresenceBecomes(true));
    const auto thereAddress = System::Posix::LocalAddress((FDirectory / "run" / "Brivex.exe.minimal.socket").string());
    ASSERT_TRUE(TestSupport::Eventually(
        [&] { return System::Posix::Connect(System::Posix::LocalSocket().Get(), *thereAddress); }, 10s));
    // Made after the instance's, so that a start that lists the directory
    // meets them first.
    std::vector<System::Posix::TDescriptor> silent;
    for (const char* name : {"Brivex.exe.x11__71.socket", "Brivex.exe.x11__72.socket", "Brivex.exe.x11__73.socket"}) {
        silent.push_back(System::Posix::LocalSocket());
        const auto address = System::Posix::LocalAddress((FDirectory / "run" / name).string());
        ASSERT_TRUE(System::Posix::Bind(silent.back().Get(), *address));
        ASSERT_EQ(::listen(silent.back().Get(), 8), 0);
        ::fcntl(silent.back().Get(), F_SETFL, O_NONBLOCK);
    }

    // Stopped, the other display's instance takes the asks into its backlog
    // and answers none until it goes on, once the start has been seen asking
    // every silent one at the same time. A start that asked them one after
    // another never has them all asked at once.
    std::vector<std::vector<System::Posix::TDescriptor>> asks(silent.size());
    const auto allAsked = [&] {
        std::size_t waiting = 0;
        for (std::size_t i = 0; i < silent.size(); ++i) {
            for (int fd; (fd = ::accept4(silent[i].Get(), nullptr, nullptr, SOCK_CLOEXEC)) >= 0;)
                asks[i].emplace_back(fd);
            // Those the start has given up on hang up.
            std::erase_if(asks[i], [](const System::Posix::TDescriptor& ask) {
                pollfd state{ask.Get(), POLLIN, 0};
                return ::poll(&state, 1, 0) == 1 && (state.revents & POLLHUP) != 0;
            });
            waiting += !asks[i].empty();
        }
        return waiting == silent.size();
    };
    ASSERT_EQ(::kill(there.Pid(), SIGSTOP), 0);
    TViewerProcess here(Quoted(help));
    const bool askedAtOnce = TestSupport::Eventually(allAsked, 10s);
    ::kill(there.Pid(), SIGCONT);
    ASSERT_TRUE(askedAtOnce) << "the start did not ask the silent instances all at once";
    // It serves requests once it has become the instance, holding the hold it was handed.
    ASSERT_TRUE(
        TestSupport::Eventually([&] { return Send(Request(TRequestAction::Contents, help), 1s).has_value(); }, 30s))
        << here.ErrorOutput();
    asks.clear();

    // A close from a display without an instance reaches both, past the
    // silent ones, and returns with the first answer: one that waited for
    // them would wait out its patience for an answer, 15 s.
    ::setenv("QT_QPA_PLATFORM", "vnc", 1);
    TViewerProcess close(Quoted(help) + " close");
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    EXPECT_EQ(close.Wait(10s), 0) << close.ErrorOutput();
    EXPECT_EQ(here.Wait(10s), 0);
    EXPECT_EQ(there.Wait(10s), 0);
}

// Another display's instance holds the presence object a moment before it
// listens: a start that asked only silent sockets meanwhile asks again, and
// takes the hold once that instance answers, within its own time.
TEST_F(ViewerProcess, AStartAsksAgainForAHoldNotYetOffered)
{
    const std::string help = HelpFile("a.varnel", Testing::ValidHelp("A"));
    const auto held = System::Presence::THold::TryAcquire(PresenceName);
    ASSERT_TRUE(held);
    const auto listen = [&](const char* name) {
        System::Posix::TDescriptor socket = System::Posix::LocalSocket();
        const auto address = System::Posix::LocalAddress((FDirectory / "run" / name).string());
        EXPECT_TRUE(System::Posix::Bind(socket.Get(), *address));
        EXPECT_EQ(::listen(socket.Get(), 8), 0);
        return socket;
    };
    const System::Posix::TDescriptor silent = listen("Brivex.exe.x11__71.socket");

    TViewerProcess here(Quoted(help));
    // Once the start has asked the silent socket, the other instance listens.
    ASSERT_TRUE(TestSupport::Eventually(
        [&] {
            pollfd asked{silent.Get(), POLLIN, 0};
            return ::poll(&asked, 1, 0) == 1;
        },
        10s));
    const System::Posix::TDescriptor other = listen("Brivex.exe.x11__72.socket");
    std::thread instance([&] {
        if (System::Posix::WaitUntil(other.Get(), POLLIN, std::chrono::steady_clock::now() + 10s) !=
            System::Posix::TReadiness::Ready)
            return;
        const System::Posix::TDescriptor connection(::accept4(other.Get(), nullptr, nullptr, SOCK_CLOEXEC));
        std::string ask(64, '\0');
        ask.resize(static_cast<std::size_t>(std::max<ssize_t>(0, ::read(connection.Get(), ask.data(), ask.size()))));
        EXPECT_EQ(ask, PresenceAskFrame());
        EXPECT_TRUE(HandOverPresence(connection.Get(), static_cast<int>(held->Handle())));
    });
    const bool serving = TestSupport::Eventually(
        [&] { return Send(Request(TRequestAction::Contents, help), 1s).has_value(); }, 10s);
    instance.join();
    ASSERT_TRUE(serving) << here.ErrorOutput();
    CloseLastWindow(help, here);
}

// Another user reaches the instance only where the directory lets them in; the
// instance closes the directory to others, and refuses them where it is opened
// again behind its back.
TEST_F(ViewerProcess, OtherUsersCannotDriveTheInstance)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to act as another user";
    const uid_t other = 65534;
    const std::string help = HelpFile("a.varnel", Testing::ValidHelp("A"));
    fs::permissions(FDirectory, fs::perms(0711), fs::perm_options::replace);
    fs::permissions(FDirectory / "run", fs::perms(0711), fs::perm_options::replace);
    const mode_t umask = ::umask(0);
    TViewerProcess instance(Quoted(help));
    ::umask(umask);
    ASSERT_TRUE(PresenceBecomes(true));
    ASSERT_EQ(TViewerProcess(Quoted(help)).Wait(10s), 0) << "the instance takes requests";
    EXPECT_EQ(fs::status(FDirectory / "run").permissions() & fs::perms(077), fs::perms::none);
    EXPECT_EQ(fs::status(SocketPath()).permissions() & fs::perms(077), fs::perms::none);

    const auto closeAsOtherUser = [&] {
        const std::string frame = EncodeFrame(TFrameKind::Request, RequestFields(Request(TRequestAction::Close, help)));
        const pid_t child = ::fork();
        if (child == 0) {
            if (::setresgid(other, other, other) != 0 || ::setresuid(other, other, other) != 0)
                ::_exit(3);
            try {
                ::_exit(ForwardRequest(SocketPath(), frame, 5s) ? 0 : 1);
            } catch (const std::exception&) {
                ::_exit(2);  // not even let in
            }
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    EXPECT_EQ(closeAsOtherUser(), 2);
    fs::permissions(FDirectory / "run", fs::perms(0711), fs::perm_options::replace);
    fs::permissions(SocketPath(), fs::perms(0666), fs::perm_options::replace);
    EXPECT_EQ(closeAsOtherUser(), 1);
    EXPECT_TRUE(StillServes(help)) << "another user closed the window";
    EXPECT_NE(instance.ErrorOutput().find("Refused a request from user 65534"), std::string::npos);

    CloseLastWindow(help, instance);
}

// Connections that never send anything, more than the instance has
// descriptors for, leave it serving later starts; it keeps 16 of them waiting
// at most, each only until its deadline.
TEST_F(ViewerProcess, IdleConnectionsDoNotDeafenTheInstance)
{
    const std::string help = HelpFile("a.varnel", Testing::ValidHelp("A"));
    TViewerProcess instance(Quoted(help));
    ASSERT_TRUE(PresenceBecomes(true));
    ASSERT_EQ(TViewerProcess(Quoted(help)).Wait(10s), 0) << "the instance takes requests";
    // The connection of the request it answered goes a moment after the answer;
    // from then on every connection there is one of the test's.
    ASSERT_TRUE(TestSupport::Eventually(
        [&] { return TestSupport::CountAcceptedConnections(instance.Pid(), SocketPath()) == 0; }));
    int before = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator("/proc/" + std::to_string(instance.Pid()) + "/fd"))
        ++before;
    // Room for twice the connections the instance keeps waiting, far fewer than are made.
    const rlimit few{static_cast<rlim_t>(before + 32), static_cast<rlim_t>(before + 32)};
    ASSERT_EQ(::prlimit(instance.Pid(), RLIMIT_NOFILE, &few, nullptr), 0);

    std::vector<System::Posix::TDescriptor> idle;
    const auto address = System::Posix::LocalAddress(SocketPath());
    ASSERT_TRUE(address);
    for (int i = 0; i < 300; ++i) {
        System::Posix::TDescriptor fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
        if (::connect(fd.Get(), reinterpret_cast<const sockaddr*>(&*address), sizeof *address) != 0)
            break;
        idle.push_back(std::move(fd));
    }
    EXPECT_GT(idle.size(), 100u);

    // Each of ours is waiting to be taken, kept waiting there, or hung up on.
    // Once those hung up on and those kept add up to all, none is left to
    // take; the most kept at any look is what the instance let wait.
    const auto hungUp = [&] {
        return std::ranges::count_if(idle, [](const System::Posix::TDescriptor& fd) {
            pollfd end{fd.Get(), POLLIN, 0};
            return ::poll(&end, 1, 0) == 1 && (end.revents & POLLHUP) != 0;
        });
    };
    int most = 0;
    ASSERT_TRUE(TestSupport::Eventually(
        [&] {
            const auto dropped = hungUp();
            const int kept = TestSupport::CountAcceptedConnections(instance.Pid(), SocketPath());
            most = std::max(most, kept);
            return static_cast<std::size_t>(dropped + kept) == idle.size();
        },
        30s))
        << "the instance did not take the connections";
    EXPECT_GT(most, 0) << "none was seen waiting there";
    EXPECT_LE(most, 16) << "the instance keeps 16 connections waiting at most";

    const auto started = std::chrono::steady_clock::now();
    TViewerProcess forwarding(Quoted(help) + " 5");
    EXPECT_EQ(forwarding.Wait(10s), 0) << forwarding.ErrorOutput() << instance.ErrorOutput();
    std::printf(
        "a start with %zu idle connections open was served in %lld ms\n", idle.size(),
        static_cast<long long>(
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started).count()));
    idle.clear();
    CloseLastWindow(help, instance);
}

// Error messages quote what a request names, at any length: the reply and the
// line on standard error are cut, and nobody reading that line does not stop
// the instance.
TEST_F(ViewerProcess, LongErrorsNeitherEndNorBlockTheInstance)
{
    const std::string help = HelpFile("a.varnel", Testing::ValidHelp("A"));
    TViewerProcess instance(Quoted(help));  // its standard error is never read here
    ASSERT_TRUE(PresenceBecomes(true));
    ASSERT_EQ(TViewerProcess(Quoted(help)).Wait(10s), 0) << "the instance takes requests";
    const struct {
        const char* Name;
        std::size_t PathLength;
        int Times;
    } cases[] = {
        {"a path filling the frame", MaxFramePayload - 200, 1},
        {"a pipe's worth of errors", 100'000, 40},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string missing = "/" + std::string(c.PathLength, 'm');
        for (int i = 0; i < c.Times; ++i) {
            const auto reply = Send(Request(TRequestAction::Contents, missing));
            ASSERT_TRUE(reply) << "no answer to request " << i;
            EXPECT_FALSE(reply->Succeeded);
            EXPECT_LE(reply->Message.size(), MaxMessageSize);
            EXPECT_NE(reply->Message.find("Unable to open the help file"), std::string::npos);
        }
    }
    // Standard error is full by now; showing a page, with the toolkit's own
    // warnings, still goes on.
    for (int i = 0; i < 5; ++i) {
        TViewerProcess shown(Quoted(help) + " 5");
        ASSERT_EQ(shown.Wait(20s), 0) << "showing the page, time " << i << ": " << shown.ErrorOutput();
    }
    EXPECT_FALSE(instance.Wait(0ms));
    CloseLastWindow(help, instance);
}

// A start whose requester has stopped reading its standard error, and an
// instance started so, say what they have to say into a pipe nobody reads:
// the line is lost, but neither ends on the signal such a write raises.
TEST_F(ViewerProcess, AStandardErrorNobodyReadsEndsNeitherAStartNorTheInstance)
{
    // As a shell leaves it for the programs it starts, whatever this test's runner chose.
    const auto previous = std::signal(SIGPIPE, SIG_DFL);
    int pipe[2];
    ASSERT_EQ(::pipe2(pipe, O_CLOEXEC), 0);
    ::close(pipe[0]);  // the reader has gone
    const System::Posix::TDescriptor unread(pipe[1]);
    const TestSupport::TChildOptions unreadError{.Error = TestSupport::TStream::Into(unread.Get())};

    TestSupport::TChild start(Program, {Quoted((FDirectory / "none.varnel").string())}, unreadError);
    EXPECT_EQ(start.Wait(20s), 1) << "not ended by SIGPIPE (" << 128 + SIGPIPE << ")";

    const std::string help = HelpFile("a.varnel", Testing::ValidHelp("A"));
    TestSupport::TChild instance(Program, {Quoted(help)}, unreadError);
    ASSERT_TRUE(PresenceBecomes(true));
    // Its error goes to standard error as well as into the reply.
    const auto reply = Send(Request(TRequestAction::Contents, (FDirectory / "none.varnel").string()));
    ASSERT_TRUE(reply);
    EXPECT_FALSE(reply->Succeeded);
    EXPECT_TRUE(StillServes(help));
    CloseLastWindow(help, instance);
    std::signal(SIGPIPE, previous);
}

// A show and a close made in that order, as an application that asks for help
// and at once closes it (or ends) makes them: each start returns once its
// program runs, and the close may still reach the instance first, or find no
// instance yet. Either way no window may be left behind.
TEST_F(ViewerProcess, ACloseMadeAfterAShowLeavesNoWindowBehind)
{
    const std::string help = HelpFile("y.varnel", Testing::ValidHelp("Y"));
    const std::string other = HelpFile("x.varnel", Testing::ValidHelp("X"));
    constexpr int Runs = 100;
    const struct {
        const char* Name;
        bool InstanceRunning;
    } kinds[] = {{"no instance running", false}, {"an instance running", true}};
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.Name);
        int leftBehind = 0;
        for (int run = 0; run < Runs; ++run) {
            std::optional<TViewerProcess> instance;
            if (kind.InstanceRunning) {
                instance.emplace(Quoted(other));
                ASSERT_TRUE(PresenceBecomes(true));
            }
            TViewerProcess show(Quoted(help));
            TViewerProcess close(Quoted(help) + " close");
            ASSERT_EQ(close.Wait(10s), 0) << close.ErrorOutput();
            if (kind.InstanceRunning) {
                ASSERT_TRUE(show.Wait(10s));
                TViewerProcess closeOther(Quoted(other) + " close");
                ASSERT_EQ(closeOther.Wait(10s), 0);
            }
            // With no window of either file left, the instance ends; one that
            // has not ended by then keeps a window.
            TViewerProcess& last = kind.InstanceRunning ? *instance : show;
            if (!last.Wait(10s)) {
                ++leftBehind;
                TViewerProcess cleanUp(Quoted(help) + " close");
                ASSERT_EQ(cleanUp.Wait(10s), 0);
                ASSERT_TRUE(last.Wait(10s));
            }
            ASSERT_TRUE(PresenceBecomes(false));
        }
        std::printf("%s: a window was left behind in %d of %d runs\n", kind.Name, leftBehind, Runs);
        EXPECT_EQ(leftBehind, 0);
    }
}

// An application that asks for help and ends at once may end before the
// viewer program it started holds its presence; its bridge closes that help,
// about to show, as it closes help showing. No window may be left behind,
// with or without an instance running. Each run here counts; to see a
// hundred of each kind, run this test with --gtest_repeat=10.
TEST_F(ViewerProcess, AnApplicationThatEndsAtOnceLeavesNoWindowBehind)
{
    const std::string help = HelpFile("y.varnel", Testing::ValidHelp("Y"));
    const std::string other = HelpFile("x.varnel", Testing::ValidHelp("X"));
    // The widest the race can be: a viewer program that starts only once the
    // application has ended. The presence object takes the name it is started by.
    const fs::path late = FDirectory / "late" / "Brivex.exe";
    fs::create_directories(late.parent_path());
    fs::create_symlink(VIEWER_AFTER_THE_APPLICATION, late);
    const struct {
        const char* Name;
        std::string Viewer;
        bool InstanceRunning;
        int Runs;
    } kinds[] = {
        {"no instance running", Program, false, 10},
        {"an instance running", Program, true, 10},
        {"no instance running, the viewer starting once the application has ended", late.string(), false, 2},
        {"an instance running, the viewer starting once the application has ended", late.string(), true, 2},
    };
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.Name);
        int leftBehind = 0;
        for (int run = 0; run < kind.Runs; ++run) {
            std::optional<TViewerProcess> instance;
            if (kind.InstanceRunning) {
                instance.emplace(Quoted(other));
                ASSERT_TRUE(PresenceBecomes(true));
            }
            TestSupport::TChild application(ASK_FOR_HELP_AND_END, {kind.Viewer, help});
            const auto ended = application.Wait(30s);
            ASSERT_TRUE(ended) << "the application did not end";
            // A viewer program that never ended shows help.
            bool left = ended != 0;
            if (kind.InstanceRunning) {
                ASSERT_EQ(TViewerProcess(Quoted(other) + " close").Wait(10s), 0);
                left = left || !instance->Wait(10s);  // the window of `help` keeps it
            }
            if (left) {
                ++leftBehind;
                ASSERT_EQ(TViewerProcess(Quoted(help) + " close").Wait(10s), 0);
                if (instance) {
                    ASSERT_TRUE(instance->Wait(10s));
                }
            }
            ASSERT_TRUE(PresenceBecomes(false));
        }
        std::printf("%s: a window was left behind in %d of %d runs\n", kind.Name, leftBehind, kind.Runs);
        EXPECT_EQ(leftBehind, 0);
    }
}

// A close that found no instance still stands against a show made before it
// that reaches an instance started later for another file, also when the close
// was made on another display than the instance's. This test process started
// long before the close, so its own request plays that late show.
TEST_F(ViewerProcess, ACloseWithoutAnInstanceStandsAgainstALateShow)
{
    struct TCase {
        const char* Name;
        const char* CloseDisplay;  // the close's platform; none for the instance's
    };
    for (const TCase& kind : {TCase{"same-display", nullptr}, TCase{"other-display", "minimal"}}) {
        SCOPED_TRACE(kind.Name);
        const std::string help = HelpFile(std::string(kind.Name) + ".varnel", Testing::ValidHelp("Y"));
        const std::string other = HelpFile("x.varnel", Testing::ValidHelp("X"));
        if (kind.CloseDisplay)
            ::setenv("QT_QPA_PLATFORM", kind.CloseDisplay, 1);
        const auto closed = TViewerProcess(Quoted(help) + " close").Wait(10s);
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        ASSERT_EQ(closed, 0);
        TViewerProcess instance(Quoted(other));
        ASSERT_TRUE(PresenceBecomes(true));
        ASSERT_EQ(TViewerProcess(Quoted(other)).Wait(10s), 0) << "the instance takes requests";
        const auto late = Send(Request(TRequestAction::Contents, help));
        ASSERT_TRUE(late);
        EXPECT_TRUE(late->Succeeded);
        TViewerProcess closeOther(Quoted(other) + " close");
        EXPECT_EQ(closeOther.Wait(10s), 0);
        if (!instance.Wait(10s)) {
            ADD_FAILURE() << "the late show left a window behind";
            CloseLastWindow(help, instance);
        }
        ASSERT_TRUE(PresenceBecomes(false));
    }
}

// A person at a terminal asks the program what it takes: answered on the
// terminal, without a display, a runtime directory or a message box, in the
// reader's language.
TEST_F(ViewerProcess, OptionsAreAnsweredWithoutADisplay)
{
    const struct {
        const char* Name;
        std::vector<std::string> Arguments;
        int Status;
        const char* Out;
        const char* Err;
        const char* Language = "C";
    } cases[] = {
        {"help", {"--help"}, 0, "Usage: Brivex.exe FILE", ""},
        {"short help", {"-h", "a.varnel"}, 0, "Usage: Brivex.exe FILE", ""},
        {"version", {"--version"}, 0, "Brivex.exe 1.", ""},
        {"unknown option", {"--frobnicate"}, 2, "", "Brivex.exe: Unknown option: \"--frobnicate\"\nUsage: Brivex.exe"},
        {"unknown option before a file", {"-x", "a.varnel"}, 2, "", "Unknown option: \"-x\""},
        {"help in German", {"--help"}, 0, "Aufruf: Brivex.exe DATEI", "", "de_DE.UTF-8"},
        {"unknown option in German",
         {"--frobnicate"},
         2,
         "",
         "Brivex.exe: Unbekannte Option: \u201e--frobnicate\u201c\nAufruf: Brivex.exe DATEI",
         "de_DE.UTF-8"},
        {"a command line error in German",
         {"a.varnel", "1", "2"},
         1,
         "",
         "Brivex.exe: Zu viele Argumente; erwartet werden eine Hilfedatei",
         "de_DE.UTF-8"},
        {"a language without a translation", {"--help"}, 0, "Usage: Brivex.exe FILE", "", "sv_SE.UTF-8"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const auto run = TestSupport::Run(Program, c.Arguments,
                                          {.Environment = {"DISPLAY=", "WAYLAND_DISPLAY=", "QT_QPA_PLATFORM=",
                                                           "LANGUAGE=", "LC_ALL=" + std::string(c.Language)}});
        EXPECT_EQ(run.Status, c.Status) << run.Err;
        EXPECT_TRUE(run.Out.starts_with(c.Out)) << run.Out;
        EXPECT_NE(run.Err.find(c.Err), std::string::npos) << run.Err;
        EXPECT_EQ(run.Err.empty(), c.Status == 0) << run.Err;
    }
    EXPECT_TRUE(fs::is_empty(FDirectory / "run"));
}

// A person changes the documentation set at a terminal, without a display and
// without an instance; a relative name is taken from where they stand.
TEST_F(ViewerProcess, TheDocumentationSetIsChangedFromTheCommandLine)
{
    const std::string help = HelpFile("set.varnel", Testing::ValidHelp("In The Set"));
    std::ofstream(FDirectory / "plain.varnel") << "no help file";
    const struct {
        const char* Name;
        std::vector<std::string> Arguments;
        int Status;
        std::string Out;
        const char* Err;
        const char* Language = "C";
    } steps[] = {
        {"add", {"--add-to-set", "set.varnel"}, 0, "", ""},
        {"list", {"--list-set"}, 0, fs::canonical(help).string() + "\n", ""},
        {"add again", {"--add-to-set", help}, 0, "", "is in the documentation set already"},
        {"add no help file", {"--add-to-set", "plain.varnel"}, 1, "", "Unable to add \""},
        {"add no help file, in German",
         {"--add-to-set", "plain.varnel"},
         1,
         "",
         "zur Dokumentationssammlung hinzugef\u00fcgt",
         "de_DE.UTF-8"},
        {"without its file", {"--remove-from-set"}, 1, "", "\"--remove-from-set\""},
        {"remove", {"--remove-from-set", "set.varnel"}, 0, "", ""},
        {"list, empty", {"--list-set"}, 0, "", ""},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.Name);
        const auto run = TestSupport::Run(Program, step.Arguments,
                                          {.Environment = {"DISPLAY=", "WAYLAND_DISPLAY=", "QT_QPA_PLATFORM=",
                                                           "LANGUAGE=", "LC_ALL=" + std::string(step.Language)},
                                           .Directory = FDirectory.string()});
        EXPECT_EQ(run.Status, step.Status) << run.Err;
        EXPECT_EQ(run.Out, step.Out);
        EXPECT_NE(run.Err.find(step.Err), std::string::npos) << run.Err;
    }
    EXPECT_TRUE(fs::is_empty(FDirectory / "run"));
}

// Requests for two files of the reader's set meet in one window of the real
// instance; the presence object holds until each file's close has come.
TEST_F(ViewerProcess, TheSetsFilesShareAWindowUntilEachIsClosed)
{
    const std::string first = HelpFile("first.varnel", Testing::ValidHelp("First")),
                      second = HelpFile("second.varnel", Testing::ValidHelp("Second"));
    for (const std::string& file : {first, second})
        ASSERT_EQ(TestSupport::Run(Program, {"--add-to-set", file}).Status, 0);
    TViewerProcess instance(Quoted(first));
    ASSERT_TRUE(PresenceBecomes(true)) << instance.ErrorOutput();
    TViewerProcess shown(Quoted(second) + " " + Quoted("index.html"));
    EXPECT_EQ(shown.Wait(10s), 0) << shown.ErrorOutput();
    TViewerProcess closeFirst(Quoted(first) + " close");
    EXPECT_EQ(closeFirst.Wait(10s), 0);
    EXPECT_TRUE(System::Presence::Exists(PresenceName));
    EXPECT_TRUE(StillServes(second));
    CloseLastWindow(second, instance);
    EXPECT_TRUE(PresenceBecomes(false));
}

// The bridge quotes the help file, in one argument: a file named "--help"
// given that way is shown like any other, as is one typed after "--".
TEST_F(ViewerProcess, AHelpFileNamedLikeAnOptionIsShown)
{
    HelpFile("--help", Testing::ValidHelp("Dashes"));
    const struct {
        const char* Name;
        std::vector<std::string> Arguments;
    } cases[] = {{"as the bridge gives it", {"\"--help\""}}, {"typed after --", {"--", "--help"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TestSupport::TChild instance(Program, c.Arguments,
                                     {.Error = TestSupport::TStream::Pipe(), .Directory = FDirectory.string()});
        ASSERT_TRUE(PresenceBecomes(true)) << instance.ErrorOutput();
        CloseLastWindow((FDirectory / "--help").string(), instance);
    }
}

// A start that cannot be served reports why in a message box, its title in
// the reader's language; once the application that asked has ended, nobody
// is there to read one, so the start says it on standard error alone and
// ends.
TEST_F(ViewerProcess, AStartWhoseRequesterEndedShowsNoMessageBox)
{
    const Testing::TX11Desktop desktop(1024, 768, 0);
    const TestSupport::TScopedEnv platform("QT_QPA_PLATFORM", std::nullopt), display("DISPLAY", desktop.Display());
    ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);  // so that the orphaned start comes to us
    // An instance that takes each request and answers what no instance says,
    // so that every start fails; it answers once the requester has ended or
    // not, as the case wants.
    const auto hold = System::Presence::THold::TryAcquire(PresenceName);
    const System::Posix::TDescriptor listener(ListenForRequests(SocketPath()));
    const std::string help = Quoted(HelpFile("a.varnel", Testing::ValidHelp("A")));
    const struct {
        const char* Name;
        bool RequesterEnds;
        const char* Language = "C";
        const char* BoxTitle = "Brivex.exe - Error";
        const char* Said = "answer is not one it gives";
    } cases[] = {{"requester still running", false},
                 {"requester still running, in German", false, "de_DE.UTF-8", "Brivex.exe \u2013 Fehler"},
                 {"requester ended", true},
                 {"requester ended, in German", true, "de_DE.UTF-8", "", "ist keine, die er gibt"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        int pids[2], errors[2];
        ASSERT_EQ(::pipe2(pids, O_CLOEXEC), 0);
        ASSERT_EQ(::pipe2(errors, O_CLOEXEC), 0);
        const pid_t requester = ::fork();
        if (requester == 0) {
            pid_t start = 0;
            try {
                // Left to run when this process ends: no destructor runs after _exit.
                start = (new TestSupport::TChild(Program, {help},
                                                 {.Environment = {"LANGUAGE=", "LC_ALL=" + std::string(c.Language)},
                                                  .Error = TestSupport::TStream::Into(errors[1])}))
                            ->Pid();
            } catch (const std::exception&) {
                ::_exit(1);
            }
            [[maybe_unused]] const auto written = ::write(pids[1], &start, sizeof start);
            ::pause();  // until the test ends it
        }
        ::close(pids[1]);
        ::close(errors[1]);
        pid_t start = 0;
        ASSERT_EQ(::read(pids[0], &start, sizeof start), ssize_t(sizeof start));
        ::close(pids[0]);
        // Connected, the start runs its main, having learnt who its requester is.
        ASSERT_EQ(System::Posix::WaitUntil(listener.Get(), POLLIN, std::chrono::steady_clock::now() + 20s),
                  System::Posix::TReadiness::Ready);
        const System::Posix::TDescriptor connection(::accept4(listener.Get(), nullptr, nullptr, SOCK_CLOEXEC));
        const auto endRequester = [&] {
            ::kill(requester, SIGKILL);
            ::waitpid(requester, nullptr, 0);  // the start is this process's child from here on
        };
        if (c.RequesterEnds)
            endRequester();
        const std::string answer = EncodeFrame(TFrameKind::Reply, {"what", "ever"});
        ::send(connection.Get(), answer.data(), answer.size(), MSG_NOSIGNAL);

        bool reaped = false;
        const auto ended = [&] { return reaped = reaped || ::waitpid(start, nullptr, WNOHANG) == start; };
        if (c.RequesterEnds) {
            EXPECT_TRUE(TestSupport::Eventually(ended, 20s)) << "the start waits on a message box nobody reads";
            // Its standard error is complete once it has ended.
            char text[4096] = {};
            if (reaped) [[maybe_unused]]
                const auto got = ::read(errors[0], text, sizeof text - 1);
            EXPECT_NE(std::string(text).find(c.Said), std::string::npos) << text;
        } else {
            EXPECT_TRUE(TestSupport::Eventually([&] { return desktop.WindowOf(c.BoxTitle).has_value(); }, 20s))
                << "no message box: " << desktop.Describe();
            endRequester();
            EXPECT_FALSE(ended()) << "the start ended while its message box was up";
        }
        ::close(errors[0]);
        if (!reaped) {
            ::kill(start, SIGKILL);
            ::waitpid(start, nullptr, 0);
        }
    }
    ::prctl(PR_SET_CHILD_SUBREAPER, 0);
}

// A start that only hands its request over must cost about a bare process
// start, so it may map none of the libraries the window needs.
TEST_F(ViewerProcess, AForwardingStartMapsNoGuiLibraries)
{
    const std::string help = HelpFile("a.varnel", Testing::ValidHelp("A"));
    TViewerProcess instance(Quoted(help));
    ASSERT_TRUE(PresenceBecomes(true));

    const fs::path log = FDirectory / "loaded";
    ::setenv("LD_DEBUG", "files", 1);
    ::setenv("LD_DEBUG_OUTPUT", log.c_str(), 1);
    TViewerProcess forwarding(Quoted(help) + " 5");
    ::unsetenv("LD_DEBUG");
    ::unsetenv("LD_DEBUG_OUTPUT");
    ASSERT_EQ(forwarding.Wait(10s), 0) << forwarding.ErrorOutput();

    std::string loaded;
    for (const auto& file : fs::directory_iterator(FDirectory))
        if (file.path().filename().string().starts_with("loaded.")) {
            std::ifstream in(file.path());
            loaded.append(std::istreambuf_iterator<char>(in), {});
        }
    ASSERT_NE(loaded.find("libc.so"), std::string::npos) << "the loader wrote no list of what it mapped";
    for (const char* library : {"libQt6", "libicu", "libzip", "BrivexWindow", "libstdc++"})
        EXPECT_EQ(loaded.find(library), std::string::npos) << library << " was mapped:\n" << loaded;

    TViewerProcess close(Quoted(help) + " close");
    EXPECT_EQ(close.Wait(10s), 0);
    EXPECT_EQ(instance.Wait(10s), 0);
}

struct TBadHelpFile {
    const char* Name;
    std::function<std::string(const fs::path& directory)> Make;  // returns the parameter string
};

class BadHelpFiles : public ViewerProcess, public testing::WithParamInterface<TBadHelpFile> {};

TEST_P(BadHelpFiles, AreReportedWithAFailingStatus)
{
    TViewerProcess start(GetParam().Make(FDirectory));
    EXPECT_EQ(start.Wait(20s), 1);
    EXPECT_FALSE(start.ErrorOutput().empty());
    EXPECT_FALSE(System::Presence::Exists(PresenceName));
}

std::string Write(const fs::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
    return Quoted(path.string());
}

std::string Archive(const fs::path& path, const Testing::TEntries& entries)
{
    Testing::WriteArchive(path.string(), entries);
    return Quoted(path.string());
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, BadHelpFiles,
    testing::Values(
        TBadHelpFile{"Missing", [](const fs::path& d) { return Quoted((d / "none.varnel").string()); }},
        TBadHelpFile{"Directory", [](const fs::path& d) { return Quoted(d.string()); }},
        TBadHelpFile{"Fifo",
                     [](const fs::path& d) {
                         if (::mkfifo((d / "pipe.varnel").c_str(), 0600) != 0)
                             throw std::runtime_error("mkfifo failed");
                         return Quoted((d / "pipe.varnel").string());
                     }},
        TBadHelpFile{"NotAnArchive", [](const fs::path& d) { return Write(d / "text.varnel", "just some text\n"); }},
        TBadHelpFile{"TruncatedArchive",
                     [](const fs::path& d) {
                         Testing::WriteArchive((d / "whole.varnel").string(), Testing::ValidHelp("T"));
                         std::ifstream in(d / "whole.varnel", std::ios::binary);
                         const std::string bytes((std::istreambuf_iterator<char>(in)), {});
                         return Write(d / "cut.varnel", bytes.substr(0, bytes.size() / 2));
                     }},
        TBadHelpFile{"NoManifest",
                     [](const fs::path& d) {
                         return Archive(d / "m.varnel", {{"index.html", "<p>x</p>"}});
                     }},
        TBadHelpFile{"ManifestNotJson",
                     [](const fs::path& d) {
                         return Archive(d / "m.varnel", {{"varnel.json", "{\"title\": "}, {"index.html", "<p>x</p>"}});
                     }},
        TBadHelpFile{"TitleMissing",
                     [](const fs::path& d) {
                         return Archive(d / "m.varnel",
                                        {{"varnel.json", R"({"start": "index.html"})"}, {"index.html", "<p>x</p>"}});
                     }},
        // Its contexts are read when one is asked for.
        TBadHelpFile{"ContextNotANumber",
                     [](const fs::path& d) {
                         return Archive(d / "m.varnel",
                                        {{"varnel.json",
                                          R"({"title": "T", "start": "index.html", "contexts": {"x": "a"}})"},
                                         {"index.html", "<p>x</p>"}}) +
                                " 5";
                     }},
        TBadHelpFile{"StartPageMissing",
                     [](const fs::path& d) {
                         return Archive(d / "m.varnel", {{"varnel.json", R"({"title": "T", "start": "gone.html"})"}});
                     }},
        TBadHelpFile{"PageFarTooLarge",
                     [](const fs::path& d) {
                         return Archive(d / "big.varnel", {{"varnel.json", R"({"title": "T", "start": "index.html"})"},
                                                           {"index.html", std::string(17 << 20, ' ')}});
                     }},
        TBadHelpFile{"MalformedParameters", [](const fs::path&) { return std::string("\"unterminated"); }}),
    [](const auto& kind) { return std::string(kind.param.Name); });

}  // namespace
}  // namespace Brivex
