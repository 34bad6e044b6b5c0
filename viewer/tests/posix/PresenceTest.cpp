// The presence object: real holder processes, crashes, other users' directories
// and holders, and names that must never become paths.
#include "ProcessSupport.hpp"
#include "TestSupport.hpp"

#include "System.Presence.hpp"

#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace TestSupport;
using System::String;
using System::Presence::EPresenceError;
using System::Presence::Exists;
using System::Presence::THold;

extern char** environ;

namespace {

// A holder process with a pipe to its standard input; closing it stops the holder.
class THolderProcess {
public:
    explicit THolderProcess(const std::string& name, bool asNobody = false)
    {
        int input[2], output[2];
        if (::pipe2(input, O_CLOEXEC) != 0 || ::pipe2(output, O_CLOEXEC) != 0)
            throw std::runtime_error("pipe");
        posix_spawn_file_actions_t actions;
        ::posix_spawn_file_actions_init(&actions);
        ::posix_spawn_file_actions_adddup2(&actions, input[0], 0);
        ::posix_spawn_file_actions_adddup2(&actions, output[1], 1);
        std::string program = PRESENCE_HOLDER_PATH;
        std::vector<char*> argv{program.data(), const_cast<char*>(name.c_str())};
        std::string flag = "--as-nobody";
        if (asNobody)
            argv.push_back(flag.data());
        argv.push_back(nullptr);
        const int error = ::posix_spawn(&FPid, program.c_str(), &actions, nullptr, argv.data(), environ);
        ::posix_spawn_file_actions_destroy(&actions);
        ::close(input[0]);
        ::close(output[1]);
        FInput = input[1];
        if (error != 0)
            throw std::runtime_error("cannot start the holder");
        char buffer[256];
        const ssize_t n = ::read(output[0], buffer, sizeof buffer);
        ::close(output[0]);
        FSaid = n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : std::string();
    }
    ~THolderProcess()
    {
        Stop();
        if (FPid > 0)
            WaitForExit(FPid);
    }
    THolderProcess(const THolderProcess&) = delete;
    THolderProcess& operator=(const THolderProcess&) = delete;

    const std::string& Said() const { return FSaid; }
    void Stop()
    {
        if (FInput >= 0)
            ::close(std::exchange(FInput, -1));
    }
    int Kill()
    {
        ::kill(FPid, SIGKILL);
        return WaitForExit(std::exchange(FPid, 0));
    }
    int Wait() { return WaitForExit(std::exchange(FPid, 0)); }

private:
    pid_t FPid = 0;
    int FInput = -1;
    std::string FSaid;
};

// Every test gets a runtime directory of its own.
class Presence : public ::testing::Test {
protected:
    Presence() : env("XDG_RUNTIME_DIR", runtime.Path().string()) {}
    TTempDir runtime;
    TScopedEnv env;
};

}  // namespace

TEST_F(Presence, CountsExactlyWhileAHolderProcessRuns)
{
    EXPECT_FALSE(Exists(u"Brivex.exe"));
    THolderProcess holder("Brivex.exe");
    ASSERT_EQ(holder.Said(), "held\n");
    EXPECT_TRUE(Exists(u"Brivex.exe"));
    EXPECT_FALSE(Exists(u"Other.exe"));
    // A second holder finds it taken.
    EXPECT_EQ(THolderProcess("Brivex.exe").Said(), "busy\n");
    holder.Stop();
    EXPECT_EQ(holder.Wait(), 0);
    EXPECT_FALSE(Exists(u"Brivex.exe"));
}

TEST_F(Presence, AKilledHolderStopsCountingAtOnce)
{
    THolderProcess holder("Brivex.exe");
    ASSERT_TRUE(Exists(u"Brivex.exe"));
    EXPECT_EQ(holder.Kill(), -SIGKILL);
    EXPECT_FALSE(Exists(u"Brivex.exe"));
    // And the object can be held again.
    EXPECT_EQ(THolderProcess("Brivex.exe").Said(), "held\n");
}

TEST_F(Presence, AHolderOfAnotherUserDoesNotCount)
{
    TScopedEnv fallback("XDG_RUNTIME_DIR", std::nullopt);
    THolderProcess holder("Brivex.exe", true);
    ASSERT_EQ(holder.Said(), "held\n");
    EXPECT_FALSE(Exists(u"Brivex.exe"));
}

TEST_F(Presence, ADirectoryAnotherUserControlsIsNotTrusted)
{
    const struct {
        const char* Name;
        uid_t Owner;
        mode_t Mode;
        const char* Why;
    } cases[] = {
        {"owned by another user", 65534, 0700, "owned by another user"},
        {"writable by others", ::geteuid(), 0777, "writable by other users"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TTempDir base;
        const auto dir = base.Path() / "runtime";
        std::filesystem::create_directory(dir);
        // A holder of ours already in it must not count either.
        TScopedEnv into("XDG_RUNTIME_DIR", dir.string());
        THolderProcess holder("Brivex.exe");
        ASSERT_EQ(holder.Said(), "held\n");
        ASSERT_EQ(::chmod(dir.c_str(), c.Mode), 0);
        ASSERT_EQ(::chown(dir.c_str(), c.Owner, static_cast<gid_t>(-1)), 0);
        EXPECT_FALSE(Exists(u"Brivex.exe"));
        try {
            THold::TryAcquire(u"Brivex.exe");
            ADD_FAILURE() << "no exception";
        } catch (const EPresenceError& e) {
            EXPECT_NE(std::string(e.what()).find(c.Why), std::string::npos) << e.what();
        }
    }
}

TEST_F(Presence, TheTemporaryDirectoryFallbackIsPrivate)
{
    TScopedEnv fallback("XDG_RUNTIME_DIR", std::nullopt);
    const std::string dir = System::Presence::UserRuntimeDirectory();
    EXPECT_EQ(dir, "/tmp/varnel-" + std::to_string(::geteuid()));
    struct stat st {};
    ASSERT_EQ(::lstat(dir.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST_F(Presence, NamesThatAreNotFileNamesNeverReachTheFileSystem)
{
    // A file where ".." would lead if it were used as a path.
    std::filesystem::create_directory(runtime.Path() / "sub");
    auto hold = THold::TryAcquire(u"x");
    ASSERT_TRUE(hold);
    for (const String& name : {String(), String(u"."), String(u".."), String(u"sub/x"), String(u"../x"),
                               String(u"x\0y", 3), String(u"\xD800"), String(300, u'n')}) {
        SCOPED_TRACE(System::SysUtils::Utf8(name));
        EXPECT_FALSE(Exists(name));
        EXPECT_THROW(THold::TryAcquire(name), EPresenceError);
    }
}

TEST_F(Presence, ProbesLeaveNoDescriptorAndNoFileBehind)
{
    auto hold = THold::TryAcquire(u"Held.exe");
    auto listing = [&] {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(runtime.Path()))
            names.push_back(entry.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    };
    const auto before = listing();
    const int descriptors = CountOpenDescriptors();
    for (int i = 0; i < 10'000; ++i) {
        ASSERT_TRUE(Exists(u"Held.exe"));
        ASSERT_FALSE(Exists(u"Missing.exe"));
    }
    EXPECT_EQ(CountOpenDescriptors(), descriptors);
    EXPECT_EQ(listing(), before);
}
