// One request to the viewer program: which help file, what to show of it, and
// where to put its window.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Brivex {

struct TWindowSize {
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    friend bool operator==(const TWindowSize&, const TWindowSize&) = default;
};

// The outer frame's top-left corner, optionally its size, and whether it
// stays above other windows (only ever given together with a size).
struct TPlacement {
    std::int32_t X = 0;
    std::int32_t Y = 0;
    std::optional<TWindowSize> Size;
    bool StayOnTop = false;
    friend bool operator==(const TPlacement&, const TPlacement&) = default;
};

enum class TRequestAction { Contents, Context, Page, Close };
// Close stays the last action: the count is taken from it.
inline constexpr std::size_t RequestActionCount = static_cast<std::size_t>(TRequestAction::Close) + 1;

// Each action's word, in the order of TRequestAction: a request names its
// action by it on the wire, and the instance's log by the same word, so that a
// debug line reads as the request that came.
inline constexpr std::array RequestActionNames{std::string_view("contents"), std::string_view("context"),
                                               std::string_view("page"), std::string_view("close")};
static_assert(RequestActionNames.size() == RequestActionCount, "every request action needs its word");

constexpr std::string_view ActionName(TRequestAction action)
{
    return RequestActionNames[static_cast<std::size_t>(action)];
}

// Text is kept as the bytes it arrived as: file names on Linux need not be UTF-8.
struct TViewerRequest {
    TRequestAction Action = TRequestAction::Contents;
    std::string HelpFile;
    std::int32_t Context = 0;  // for Context
    std::string Page;          // for Page, e.g. index.html?topic1.html#anchor1
    std::optional<TPlacement> Placement;
    friend bool operator==(const TViewerRequest&, const TViewerRequest&) = default;
};

}  // namespace Brivex
