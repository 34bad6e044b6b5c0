// Work made on every processor and taken up in order: every item taken once,
// in its order, never more than the bound made ahead of the taker, and a
// failure on either side raised once, with nothing taken after it.
#include "Varnel.Parallel.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <vector>

namespace Varnel::Parallel {
namespace {

TEST(Parallel, ItemsAreTakenInOrderAndNeverMoreThanTheBoundAhead)
{
    for (const std::size_t ahead : {std::size_t{1}, std::size_t{3}, std::size_t{64}}) {
        SCOPED_TRACE(ahead);
        std::atomic<std::size_t> held = 0, most = 0;
        std::vector<std::size_t> taken;
        InOrder<std::size_t>(
            500, ahead,
            [&](std::size_t item) {
                const std::size_t now = ++held;
                for (std::size_t seen = most; now > seen && !most.compare_exchange_weak(seen, now);) {
                }
                return item * 2;
            },
            [&](std::size_t item, std::size_t made) {
                EXPECT_EQ(made, item * 2);
                taken.push_back(item);
                --held;
            });
        ASSERT_EQ(taken.size(), 500u);
        for (std::size_t i = 0; i < taken.size(); ++i)
            EXPECT_EQ(taken[i], i);
        // The one being taken counts as held until it is.
        EXPECT_LE(most.load(), ahead + 1);
    }
}

TEST(Parallel, AFailureIsRaisedAndNothingIsTakenAfterIt)
{
    for (const bool inMake : {true, false}) {
        SCOPED_TRACE(inMake);
        std::vector<std::size_t> taken;
        EXPECT_THROW(InOrder<std::size_t>(
                         1000, 8,
                         [&](std::size_t item) {
                             if (inMake && item == 100)
                                 throw std::runtime_error("made");
                             return item;
                         },
                         [&](std::size_t item, std::size_t) {
                             if (!inMake && item == 100)
                                 throw std::runtime_error("taken");
                             taken.push_back(item);
                         }),
                     std::runtime_error);
        ASSERT_EQ(taken.size(), 100u);
        EXPECT_EQ(taken.back(), 99u);
    }
}

}  // namespace
}  // namespace Varnel::Parallel
