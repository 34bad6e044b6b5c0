// Work spread over the processors: items done in any order, or made in any
// order and taken up in theirs, a bounded number ahead.
#pragma once

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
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

// `make(item)` for every item below `items`, on every processor at once,
// handed out by Next in the items' order: at most `ahead` items are made and
// not yet handed out, so that what they hold stays bounded however many
// there are. A failure to make an item is raised by Next where the items'
// order meets it, as if each item were made in turn; nothing after it is
// made. Destroyed, it stops what is being made and waits for it.
template <class TMade>
class TMadeAhead {
public:
    TMadeAhead(std::size_t items, std::size_t ahead, std::function<TMade(std::size_t item)> make)
        : FItems(items), FAhead(std::max<std::size_t>(ahead, 1)), FMake(std::move(make)), FSlots(FAhead)
    {
        const std::size_t threads = Threads(items);
        if (threads <= 1 || FAhead <= 1)
            return;  // each made as it is asked for
        for (std::size_t thread = 0; thread < threads; ++thread)
            FHelpers.emplace_back([this] { Run(); });
    }
    ~TMadeAhead()
    {
        {
            const std::lock_guard held(FLock);
            FStop = true;
        }
        FRoom.notify_all();
        FHelpers.clear();
    }
    TMadeAhead(const TMadeAhead&) = delete;
    TMadeAhead& operator=(const TMadeAhead&) = delete;

    // The next item; at most `items` times.
    TMade Next()
    {
        const std::size_t item = FTaken;
        if (FHelpers.empty()) {
            ++FTaken;
            return FMake(item);
        }
        TSlot slot;
        {
            std::unique_lock held(FLock);
            FMade.wait(held, [&] { return FSlots[item % FAhead].Made || FSlots[item % FAhead].Fault; });
            std::swap(slot, FSlots[item % FAhead]);
            FTaken = item + 1;
        }
        FRoom.notify_one();
        if (slot.Fault)
            std::rethrow_exception(slot.Fault);
        return std::move(*slot.Made);
    }

private:
    struct TSlot {
        std::optional<TMade> Made;
        std::exception_ptr Fault;  // of making it
    };

    void Run()
    {
        for (;;) {
            std::size_t item = 0;
            {
                std::unique_lock held(FLock);
                FRoom.wait(held, [&] { return FStop || FNext >= FItems || FNext < FTaken + FAhead; });
                if (FStop || FNext >= FItems)
                    return;
                item = FNext++;
            }
            TSlot slot;
            try {
                slot.Made.emplace(FMake(item));
            } catch (...) {
                slot.Fault = std::current_exception();
            }
            const std::lock_guard held(FLock);
            if (slot.Fault)
                FNext = FItems;  // nothing after it is made
            FSlots[item % FAhead] = std::move(slot);
            if (item == FTaken)
                FMade.notify_one();
        }
    }

    const std::size_t FItems, FAhead;
    const std::function<TMade(std::size_t)> FMake;
    std::mutex FLock;
    // Apart, so that an item made wakes only the one waiting for it, and one
    // handed out only a maker.
    std::condition_variable FMade, FRoom;
    std::vector<TSlot> FSlots;
    std::size_t FNext = 0, FTaken = 0;
    bool FStop = false;
    std::vector<std::jthread> FHelpers;  // last: stopped and joined first
};

// `make(item)` for every item below `items` on every processor at once, a
// bounded number ahead (TMadeAhead), and `take(item, made)` for each on the
// calling thread, in the items' order. A failure of either is raised there.
template <class TMade, class TMake, class TTake>
void InOrder(std::size_t items, std::size_t ahead, const TMake& make, const TTake& take)
{
    TMadeAhead<TMade> made(items, ahead, make);
    for (std::size_t item = 0; item < items; ++item)
        take(item, made.Next());
}

}  // namespace Varnel::Parallel
