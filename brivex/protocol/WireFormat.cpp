/*
 * Turns requests and replies into byte frames and back. On the way out, RequestFields or
 * ReplyFields flattens a value into strings and EncodeFrame packs them; on the way in, DecodeFrame
 * takes one frame off the front of a buffer and RequestFromFields or ReplyFromFields rebuilds the
 * value. Nothing is kept between calls, so a caller holds the bytes received so far and decodes
 * again when more arrive. Input that is merely incomplete gives no fields, while input that can
 * never become valid raises EFrameError.
 */
#include "WireFormat.hpp"

#include <algorithm>
#include <charconv>
#include <cstdint>

namespace Brivex {

namespace {

constexpr std::size_t MagicSize = 4;
constexpr std::size_t LengthSize = 4;

// Both words must be exactly MagicSize bytes long, since DecodeFrame skips that many to reach the
// length. They differ in the third byte, which is where a reply read as a request is refused.
std::string_view Magic(TFrameKind kind) { return kind == TFrameKind::Request ? "VRQ1" : "VRP1"; }

// A new string, not a literal assigned to a field: GCC 12 at -O3 takes that
// assignment for an overlapping copy (-Wrestrict).
std::string Flag(bool on) { return on ? "1" : "0"; }

// Appends the low 32 bits, lowest byte first: 300 becomes 2C 01 00 00. Higher bits would be lost,
// but a field that long also takes the payload over EncodeFrame's limit, so such a frame is never
// returned.
void PutLength(std::string& out, std::size_t length)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<char>((length >> shift) & 0xFF));
}

// Needs at least LengthSize bytes, which DecodeFrame checks before each call. The cast through
// unsigned char matters where char is signed: FF would otherwise widen to FFFFFFFF and overwrite
// the higher bytes.
std::uint32_t GetLength(std::string_view bytes)
{
    std::uint32_t length = 0;
    for (std::size_t i = 0; i < LengthSize; ++i)
        length |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])) << (8 * i);
    return length;
}

// The position of the matching word is the action's value, so this depends on the names standing
// in the enum's order.
TRequestAction ActionFromName(std::string_view name)
{
    for (std::size_t i = 0; i < RequestActionNames.size(); ++i)
        if (RequestActionNames[i] == name)
            return static_cast<TRequestAction>(i);
    throw EFrameError(BRIVEX_TRANSLATABLE("Brivex::Protocol", "Unknown request action \"%1\""), {std::string(name)});
}

std::int32_t NumberField(const std::string& text)
{
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Comparing `end` refuses trailing text, which from_chars alone would accept: "12x" stops at
    // the x. A value beyond 32 bits, such as 2147483648, comes back as an error.
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        throw EFrameError(BRIVEX_TRANSLATABLE("Brivex::Protocol", "Expected a number in the request, got \"%1\""),
                          {text});
    return value;
}

// Fields of a request, in order.
enum TRequestField {
    Action,
    HelpFile,
    Context,
    Page,
    HasPlacement,
    X,
    Y,
    HasSize,
    Width,
    Height,
    StayOnTop,
    // Must stay last to equal the number of fields, 11: it sizes the vector in RequestFields and
    // is the only count RequestFromFields accepts.
    FieldCount
};

}  // namespace

// One field "x" gives 13 bytes: the magic, the payload length 5, the field length 1, then the x.
std::string EncodeFrame(TFrameKind kind, const std::vector<std::string>& fields)
{
    std::string payload;
    for (const auto& field : fields) {
        PutLength(payload, field.size());
        payload += field;
    }
    // The field lengths count towards the limit too, so a single field can hold at most
    // MaxFramePayload - 4 bytes.
    if (payload.size() > MaxFramePayload)
        throw EFrameError(
            BRIVEX_TRANSLATABLE("Brivex::Protocol", "The message is %1 bytes long, more than the %2 a frame carries"),
            {std::to_string(payload.size()), std::to_string(MaxFramePayload)});
    std::string frame(Magic(kind));
    PutLength(frame, payload.size());
    return frame + payload;
}

// `consumed` is written only when a whole frame was decoded; bytes after that frame are left for
// the caller.
std::optional<std::vector<std::string>> DecodeFrame(TFrameKind kind, std::string_view buffer, std::size_t& consumed)
{
    const std::string_view magic = Magic(kind);
    // Compares only the bytes that have arrived: "VR" passes and waits for more, "VX" fails at
    // once, and an empty buffer passes.
    if (buffer.substr(0, MagicSize) != magic.substr(0, std::min(buffer.size(), MagicSize)))
        throw EFrameError(BRIVEX_TRANSLATABLE("Brivex::Protocol", "The message does not start with \"%1\""),
                          {std::string(magic)});
    if (buffer.size() < MagicSize + LengthSize)
        return std::nullopt;
    const std::uint32_t length = GetLength(buffer.substr(MagicSize));
    // Decided from the header alone, so that nobody goes on collecting a payload that would be
    // refused anyway.
    if (length > MaxFramePayload)
        throw EFrameError(
            BRIVEX_TRANSLATABLE("Brivex::Protocol", "The message announces %1 bytes, more than the %2 a frame carries"),
            {std::to_string(length), std::to_string(MaxFramePayload)});
    if (buffer.size() < MagicSize + LengthSize + length)
        return std::nullopt;

    std::string_view payload = buffer.substr(MagicSize + LengthSize, length);
    std::vector<std::string> fields;
    // Each round takes at least the four length bytes, so the loop ends even when fields are
    // empty. An empty payload yields an empty list, which is not the same as no frame.
    while (!payload.empty()) {
        if (payload.size() < LengthSize)
            throw EFrameError(BRIVEX_TRANSLATABLE("Brivex::Protocol", "A field's length is cut off"));
        const std::uint32_t size = GetLength(payload);
        payload.remove_prefix(LengthSize);
        if (size > payload.size())
            throw EFrameError(BRIVEX_TRANSLATABLE("Brivex::Protocol", "A field announces %1 bytes, but only %2 follow"),
                              {std::to_string(size), std::to_string(payload.size())});
        fields.emplace_back(payload.substr(0, size));
        payload.remove_prefix(size);
    }
    consumed = MagicSize + LengthSize + length;
    return fields;
}

std::vector<std::string> RequestFields(const TViewerRequest& request)
{
    std::vector<std::string> fields(FieldCount);
    fields[Action] = ActionName(request.Action);
    fields[HelpFile] = request.HelpFile;
    fields[Context] = std::to_string(request.Context);
    fields[Page] = request.Page;
    // Absent parts are sent as zeros with their flag at "0", so the number of fields stays the
    // same for every request.
    const TPlacement placement = request.Placement.value_or(TPlacement{});
    const TWindowSize size = placement.Size.value_or(TWindowSize{});
    fields[HasPlacement] = Flag(request.Placement.has_value());
    fields[X] = std::to_string(placement.X);
    fields[Y] = std::to_string(placement.Y);
    fields[HasSize] = Flag(placement.Size.has_value());
    fields[Width] = std::to_string(size.Width);
    fields[Height] = std::to_string(size.Height);
    fields[StayOnTop] = Flag(placement.StayOnTop);
    return fields;
}

TViewerRequest RequestFromFields(const std::vector<std::string>& fields)
{
    if (fields.size() != FieldCount)
        throw EFrameError(BRIVEX_TRANSLATABLE("Brivex::Protocol", "A request has %1 fields, this one %2"),
                          {std::to_string(FieldCount), std::to_string(fields.size())});
    TViewerRequest request;
    request.Action = ActionFromName(fields[Action]);
    request.HelpFile = fields[HelpFile];
    // Parsed whatever the action is, so even a close must carry a number here.
    request.Context = NumberField(fields[Context]);
    request.Page = fields[Page];
    // The numbers behind a flag are read only when it is "1"; any other text counts as not set.
    if (fields[HasPlacement] == "1") {
        TPlacement placement;
        placement.X = NumberField(fields[X]);
        placement.Y = NumberField(fields[Y]);
        if (fields[HasSize] == "1")
            placement.Size = TWindowSize{NumberField(fields[Width]), NumberField(fields[Height])};
        placement.StayOnTop = fields[StayOnTop] == "1";
        request.Placement = placement;
    }
    return request;
}

std::vector<std::string> ReplyFields(const TReply& reply) { return {reply.Succeeded ? "ok" : "failed", reply.Message}; }

TReply ReplyFromFields(const std::vector<std::string>& fields)
{
    // An unknown first word is refused rather than taken for a failure.
    if (fields.size() != 2 || (fields[0] != "ok" && fields[0] != "failed"))
        throw EFrameError(BRIVEX_TRANSLATABLE("Brivex::Protocol", "The running viewer's answer is not one it gives"));
    return TReply{fields[0] == "ok", fields[1]};
}

}  // namespace Brivex
