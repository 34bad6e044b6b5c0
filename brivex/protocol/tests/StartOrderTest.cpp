/*
 * Checks the ordering of processes by start tick and then process id, and the record of closes
 * that stores such orders. Orders come from made-up pairs, from this process and from a real
 * child, while the record is written, read back and dropped in temporary folders. There the
 * running process's own tick makes a close recent, and very small ticks make it old.
 */
#include "StartOrder.hpp"

#include "Child.hpp"
#include "TempDir.hpp"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace Brivex {
namespace {

// Gives 0 when the file cannot be read.
std::int64_t PidMax()
{
    std::ifstream in("/proc/sys/kernel/pid_max");
    std::int64_t value = 0;
    in >> value;
    return value;
}

TEST(StartOrder, ComparesByTimeThenByProcessIdAcrossTheWrap)
{
    // Ids stay below pid_max, so this is the highest one.
    const auto last = static_cast<pid_t>(PidMax() - 1);
    // With a pid_max of 32768, counting up from 32767 wraps round to 301 after a few hundred ids,
    // whereas 301 to 32767 is nearly the whole range; the short way round tells which came first.
    const struct {
        const char* Name;
        TStartOrder A, B;
        bool ABeforeB;
    } cases[] = {
        {"earlier tick", {100, 900}, {101, 20}, true},
        {"later tick", {101, 20}, {100, 900}, false},
        {"same tick, rising id", {100, 20}, {100, 21}, true},
        {"same tick, falling id", {100, 21}, {100, 20}, false},
        {"same tick, id wrapped", {100, last}, {100, 301}, true},
        {"same tick, before the wrap", {100, 301}, {100, last}, false},
        {"the same start", {100, 20}, {100, 20}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StartedBefore(c.A, c.B), c.ABeforeB) << c.Name;
}

TEST(StartOrder, AProcessStartedLaterComesLater)
{
    const auto self = StartOrderOf(::getpid());
    ASSERT_TRUE(self);
    std::optional<TStartOrder> later;
    pid_t pid = 0;
    {
        TestSupport::TChild child("/bin/sleep", {"10"});
        pid = child.Pid();
        later = StartOrderOf(pid);
        child.Kill(SIGKILL);
        // A killed process keeps its id until it is waited for, so the check that it is gone has
        // to come after this.
        ASSERT_TRUE(child.Wait(std::chrono::seconds(10)));
    }
    ASSERT_TRUE(later);
    EXPECT_TRUE(StartedBefore(*self, *later));
    EXPECT_FALSE(StartOrderOf(pid));  // gone
}

TEST(StartOrder, RecordedClosesKeepTheLatestOfAKeyAndStayBounded)
{
    const TestSupport::TTempDir folder;
    const auto path = folder.Path() / "closed";
    const auto now = StartOrderOf(::getpid())->Ticks;
    // Blanks, quotes and a line break in the key must not upset the record's own layout.
    const std::string odd = "/a b/\n\"c\".varnel";
    const auto recorded = [&](const std::string& key) -> std::optional<TStartOrder> {
        const auto closes = RecordedCloses(path);
        const auto found = closes.find(key);
        return found == closes.end() ? std::nullopt : std::optional(found->second);
    };
    EXPECT_FALSE(recorded(odd));
    ASSERT_TRUE(RecordClose(path, odd, {now, 10}));
    ASSERT_TRUE(RecordClose(path, "/other.varnel", {now, 11}));
    ASSERT_TRUE(RecordClose(path, odd, {now, 12}));
    EXPECT_EQ(recorded(odd), (TStartOrder{now, 12}));
    EXPECT_EQ(recorded("/other.varnel"), (TStartOrder{now, 11}));
    // With the two keys above these make 102, of which 64 stay; ids rise with i, so the last, 100
    // + 99 = 199, is the newest.
    for (int i = 0; i < 100; ++i)
        ASSERT_TRUE(RecordClose(path, "/many/" + std::to_string(i), {now, 100 + i}));
    EXPECT_FALSE(recorded(odd)) << "the oldest records make room";
    EXPECT_EQ(recorded("/many/99"), (TStartOrder{now, 199}));
    EXPECT_EQ(RecordedCloses(path).size(), 64u);
}

// The presence object's last holder drops the record only once no close in it
// can stand against a show still on its way.
TEST(StartOrder, TheLastHolderDropsOnlyARecordTooOldToMatter)
{
    const auto now = StartOrderOf(::getpid())->Ticks;
    const struct {
        const char* Name;
        std::vector<TStartOrder> Closes;
        const char* Bytes;  // instead of closes
        bool Kept;
    } cases[] = {
        {"a recent close", {{now, 10}}, nullptr, true},
        {"an old close beside a recent one", {{1, 9}, {now, 10}}, nullptr, true},
        {"only old closes", {{1, 9}, {2, 10}}, nullptr, false},
        {"no record at all", {}, nullptr, false},
        {"a record that cannot be read", {}, "garbage\n", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const TestSupport::TTempDir folder;
        const auto path = folder / "closed";
        for (std::size_t i = 0; i < c.Closes.size(); ++i)
            ASSERT_TRUE(RecordClose(path, "/help/" + std::to_string(i), c.Closes[i]));
        if (c.Bytes)
            std::ofstream(path) << c.Bytes;
        std::ofstream(path + ".new") << "half a record";  // a writer that ended halfway
        DropStaleCloses(path);
        EXPECT_EQ(std::filesystem::exists(path), c.Kept);
        // Goes even where the record itself is kept.
        EXPECT_FALSE(std::filesystem::exists(path + ".new"));
        if (c.Kept) {
            // The recent close comes last in its case, so its key ends in Closes.size() - 1.
            EXPECT_TRUE(RecordedCloses(path).contains("/help/" + std::to_string(c.Closes.size() - 1)));
        }
    }
}

}  // namespace
}  // namespace Brivex
