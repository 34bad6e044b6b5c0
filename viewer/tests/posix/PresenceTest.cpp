// The presence object on POSIX: other users' directories and holders, the
// fallback directory, and names that must never become paths.
#include "PresenceHolders.hpp"
#include "Processes.hpp"
#include "ScopedEnv.hpp"
#include "TempDir.hpp"

#include "System.Presence.hpp"

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

using namespace TestSupport;
using System::String;
using System::Presence::EPresenceError;
using System::Presence::Exists;
using System::Presence::THold;

namespace {

// The test's own runtime directory, which the fixture made.
std::filesystem::path RuntimeDirectory() { return std::getenv("XDG_RUNTIME_DIR"); }

}  // namespace

TEST_F(Presence, AHolderOfAnotherUserDoesNotCount)
{
    // Without the variable, each user falls back to a directory named after its own id: a test run
    // as root looks in /tmp/varnel-0, while the holder uses /tmp/varnel-65534.
    TScopedEnv fallback("XDG_RUNTIME_DIR", std::nullopt);
    THolderProcess holder("Brivex.exe", {"--as-nobody"});
    ASSERT_EQ(holder.Said(), "held");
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
        // The object has to be held before the directory changes hands. Otherwise Exists could
        // return false merely because nothing was there, and the check below would prove nothing.
        ASSERT_EQ(holder.Said(), "held");
        ASSERT_EQ(::chmod(dir.c_str(), c.Mode), 0);
        // Giving the directory to user 65534 needs privilege, while the second case names the
        // current owner again. A group of -1 leaves the group unchanged.
        ASSERT_EQ(::chown(dir.c_str(), c.Owner, static_cast<gid_t>(-1)), 0);
        EXPECT_FALSE(Exists(u"Brivex.exe"));
        try {
            // A null result would mean that the object is busy, so a directory that cannot be used
            // has to show up as an exception instead.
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
    // lstat does not follow a symbolic link, so a link at this path fails the directory check even
    // when it leads to a directory.
    ASSERT_EQ(::lstat(dir.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST_F(Presence, NamesThatAreNotFileNamesNeverReachTheFileSystem)
{
    // A file where ".." would lead if it were used as a path.
    std::filesystem::create_directory(RuntimeDirectory() / "sub");
    auto hold = THold::TryAcquire(u"x");
    ASSERT_TRUE(hold);
    // The explicit length 3 keeps the NUL and what follows it. Without it the string would end at
    // "x", the name held above, and Exists would rightly be true. The 300 characters exceed the
    // 255 bytes that common file systems allow for a name.
    for (const String& name : {String(), String(u"."), String(u".."), String(u"sub/x"), String(u"../x"),
                               String(u"x\0y", 3), String(u"\xD800"), String(300, u'n')}) {
        SCOPED_TRACE(System::SysUtils::Utf8(name));
        // The two calls treat a bad name differently: a probe answers false, while an attempt to
        // hold it throws.
        EXPECT_FALSE(Exists(name));
        EXPECT_THROW(THold::TryAcquire(name), EPresenceError);
    }
}

TEST_F(Presence, ProbesLeaveNoDescriptorAndNoFileBehind)
{
    auto hold = THold::TryAcquire(u"Held.exe");
    auto listing = [&] {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(RuntimeDirectory()))
            names.push_back(entry.path().filename());
        // Directory iteration has no specified order, so the names are sorted to make two listings
        // comparable.
        std::sort(names.begin(), names.end());
        return names;
    };
    // Both baselines are taken after the hold, so whatever it keeps open or on disk is in the
    // counts before and after.
    const auto before = listing();
    const int descriptors = CountOpenDescriptors();
    // Each round probes one held and one missing name, covering both outcomes. Even one descriptor
    // lost in 20,000 probes would change the count.
    for (int i = 0; i < 10'000; ++i) {
        ASSERT_TRUE(Exists(u"Held.exe"));
        ASSERT_FALSE(Exists(u"Missing.exe"));
    }
    EXPECT_EQ(CountOpenDescriptors(), descriptors);
    EXPECT_EQ(listing(), before);
}
