// The presence object with real holder processes, on every system: it counts
// exactly while one runs and no longer once it has been killed, and a hold of
// this process counts for the others.
#include "PresenceHolders.hpp"

#include "System.Presence.hpp"

using namespace TestSupport;
using System::Presence::Exists;
using System::Presence::THold;

TEST_F(Presence, CountsExactlyWhileAHolderProcessRuns)
{
    EXPECT_FALSE(Exists(u"Brivex.exe"));
    THolderProcess holder("Brivex.exe");
    ASSERT_EQ(holder.Said(), "held");
    EXPECT_TRUE(Exists(u"Brivex.exe"));
    EXPECT_FALSE(Exists(u"Other.exe"));
    // Object names are compared with their case.
    EXPECT_FALSE(Exists(u"brivex.exe"));
    // The object is taken, for another holder and for THold.
    EXPECT_EQ(THolderProcess("Brivex.exe").Said(), "busy");
    EXPECT_FALSE(THold::TryAcquire(u"Brivex.exe"));
    holder.Stop();
    EXPECT_EQ(holder.Wait(), 0);
    EXPECT_FALSE(Exists(u"Brivex.exe"));
}

TEST_F(Presence, AKilledHolderStopsCountingAtOnce)
{
    THolderProcess holder("Brivex.exe");
    ASSERT_TRUE(Exists(u"Brivex.exe"));
    EXPECT_EQ(holder.Kill(), THolderProcess::KilledStatus);
    EXPECT_FALSE(Exists(u"Brivex.exe"));
    // And the object can be held again.
    EXPECT_EQ(THolderProcess("Brivex.exe").Said(), "held");
}

TEST_F(Presence, AHoldCountsForOtherProcessesUntilItIsDropped)
{
    auto hold = THold::TryAcquire(u"Brivex.exe");
    ASSERT_TRUE(hold);
    EXPECT_EQ(THolderProcess("Brivex.exe").Said(), "busy");
    hold.reset();
    EXPECT_EQ(THolderProcess("Brivex.exe").Said(), "held");
}
