// Work spread over the processors: items done in any order, or made in any
// order and taken up in theirs, a bounded number ahead.
#pragma once

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace Varnel::Parallel {

// The threads for `items` items: one a processor, no more than there are items.
inline std::size_t Threads(std::size_t items)
{
    return std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, std::max<std::size_t>(items, 1));
}

// Runs `work(thread, item)` for every item below `items` on `threads`
// threads at once, `thread` telling each its own; the first failure is
// raised once all have stopped.
template <class TWork>
void InParallel(std::size_t items, std::size_t threads, const TWork& work)
{
    std::atomic<std::size_t> next = 0;
    std::exception_ptr fault;
    std::atomic<bool> failed = false;
    const auto run = [&](std::size_t thread) {
        for (std::size_t item = next++; item < items && !failed; item = next++) {
            try {
                work(thread, item);
            } catch (...) {
                if (!failed.exchange(true))
                    fault = std::current_exception();
            }
        }
    };
    std::vector<std::jthread> helpers;
    for (std::size_t thread = 1; thread < threads; ++thread)
        helpers.emplace_back(run, thread);
    run(0);
    helpers.clear();
    if (fault)
        std::rethrow_exception(fault);
}

// `make(item)` for every item below `items`, on every processor at once, and
// `take(item, made)` for each on the calling thread, in the items' order:
// at most `ahead` items are made and not yet taken, so that what they hold
// stays bounded however many there are. A failure of either is raised, once
// all have stopped, where the items' order meets it, as if each item were
// made and taken in turn: the items before it are taken, none after.
template <class TMade, class TMake, class TTake>
void InOrder(std::size_t items, std::size_t ahead, const TMake& make, const TTake& take)
{
    const std::size_t threads = Threads(items);
    if (threads <= 1 || ahead <= 1) {
        for (std::size_t item = 0; item < items; ++item)
            take(item, make(item));
        return;
    }
    std::mutex lock;
    // Apart, so that a page made wakes only the taker, and one taken only a maker.
    std::condition_variable made, room;
    struct TSlot {
        std::optional<TMade> Made;
        std::exception_ptr Fault;  // of making it
    };
    std::vector<TSlot> slots(ahead);
    std::size_t next = 0, taken = 0;
    bool stop = false;
    std::exception_ptr fault;
    const auto fail = [&](std::exception_ptr why) {
        const std::lock_guard held(lock);
        if (!fault)
            fault = why;
        stop = true;
        made.notify_all();
        room.notify_all();
    };
    const auto run = [&] {
        for (;;) {
            std::size_t item = 0;
            {
                std::unique_lock held(lock);
                room.wait(held, [&] { return stop || next >= items || next < taken + ahead; });
                if (stop || next >= items)
                    return;
                item = next++;
            }
            TSlot slot;
            try {
                slot.Made.emplace(make(item));
            } catch (...) {
                slot.Fault = std::current_exception();
            }
            const std::lock_guard held(lock);
            if (slot.Fault)
                next = items;  // nothing after it is made
            slots[item % ahead] = std::move(slot);
            if (item == taken)
                made.notify_one();
        }
    };
    {
        std::vector<std::jthread> helpers;
        for (std::size_t thread = 0; thread < threads; ++thread)
            helpers.emplace_back(run);
        for (std::size_t item = 0; item < items; ++item) {
            TSlot slot;
            {
                std::unique_lock held(lock);
                made.wait(held, [&] { return slots[item % ahead].Made || slots[item % ahead].Fault; });
                std::swap(slot, slots[item % ahead]);
            }
            try {
                if (slot.Fault)
                    std::rethrow_exception(slot.Fault);
                take(item, std::move(*slot.Made));
            } catch (...) {
                fail(std::current_exception());
                break;
            }
            const std::lock_guard held(lock);
            taken = item + 1;
            room.notify_one();
        }
        {
            const std::lock_guard held(lock);
            stop = true;
            made.notify_all();
            room.notify_all();
        }
    }
    if (fault)
        std::rethrow_exception(fault);
}

}  // namespace Varnel::Parallel
