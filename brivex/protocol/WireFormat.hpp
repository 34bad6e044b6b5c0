// What a later start and the running instance say to each other over the
// per-user socket. Each message is one frame: four magic bytes, the payload's
// length (32-bit little-endian), then the payload: fields, each a 32-bit
// little-endian length and that many bytes. Lengths rather than separators, so
// that names holding blanks, quotes or any byte arrive unchanged.
#pragma once

#include "Message.hpp"
#include "ViewerRequest.hpp"

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Brivex {

// Bytes that cannot be a frame of the expected kind.
class EFrameError : public EMessageError {
public:
    // `pattern` is marked with BRIVEX_TRANSLATABLE("Brivex::Protocol", ...).
    EFrameError(const char* pattern, std::vector<std::string> arguments = {})
        : EMessageError({"Brivex::Protocol", pattern, std::move(arguments)})
    {
    }
};

// Far above any path or page address; keeps a stray writer from making the
// instance buffer without bound.
constexpr std::size_t MaxFramePayload = 1 << 20;

enum class TFrameKind { Request, Reply };

std::string EncodeFrame(TFrameKind kind, const std::vector<std::string>& fields);

// The fields of the frame at the start of `buffer`, with `consumed` set to its
// length; none while the frame is still incomplete. Raises EFrameError.
std::optional<std::vector<std::string>> DecodeFrame(TFrameKind kind, std::string_view buffer, std::size_t& consumed);

std::vector<std::string> RequestFields(const TViewerRequest& request);
TViewerRequest RequestFromFields(const std::vector<std::string>& fields);

// The instance's answer once it has handled a request: shown (or nothing to
// do), or the message of what failed.
struct TReply {
    bool Succeeded = true;
    std::string Message;
    friend bool operator==(const TReply&, const TReply&) = default;
};

std::vector<std::string> ReplyFields(const TReply& reply);
TReply ReplyFromFields(const std::vector<std::string>& fields);

}  // namespace Brivex
