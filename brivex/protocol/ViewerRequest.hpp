// One request to the viewer program: which help file, what to show of it, and
// where to put its window.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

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
