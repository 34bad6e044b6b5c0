/*
 * Checks the frame functions against each other and against bytes written by hand: a full round
 * trip, the fixed action words, frames cut short, and input that must be refused.
 */
#include "WireFormat.hpp"

#include <gtest/gtest.h>

namespace Brivex {
namespace {

TEST(WireFormat, RequestSurvivesTheTripWithAnyBytes)
{
    // The path holds blanks, quotes, a control character and a byte that is never valid UTF-8. The
    // placement's numbers all differ, so that swapped fields would break the comparison.
    const TViewerRequest request{TRequestAction::Page, std::string("/a \"b\" c/\xff\x01.varnel"), 0,
                                 "index.html?t 1.html#x", TPlacement{-3, 4, TWindowSize{5, 6}, true}};
    const std::string frame = EncodeFrame(TFrameKind::Request, RequestFields(request));
    std::size_t consumed = 0;
    const auto fields = DecodeFrame(TFrameKind::Request, frame, consumed);
    ASSERT_TRUE(fields);
    EXPECT_EQ(consumed, frame.size());
    EXPECT_EQ(RequestFromFields(*fields), request);
}

// Starts and instances of other builds meet on the same socket: an action's
// word never changes.
TEST(WireFormat, EachActionTravelsAsItsWord)
{
    const struct {
        TRequestAction Action;
        const char* Word;
    } cases[] = {{TRequestAction::Contents, "contents"},
                 {TRequestAction::Context, "context"},
                 {TRequestAction::Page, "page"},
                 {TRequestAction::Close, "close"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Word);
        TViewerRequest request;
        request.Action = c.Action;
        const auto fields = RequestFields(request);
        ASSERT_FALSE(fields.empty());
        EXPECT_EQ(fields[0], c.Word);
        EXPECT_EQ(RequestFromFields(fields).Action, c.Action);
    }
    auto unknown = RequestFields(TViewerRequest{});
    // Differs from the valid word only in its capital letter.
    unknown[0] = "Contents";
    EXPECT_THROW(RequestFromFields(unknown), EFrameError) << "words are matched exactly";
}

TEST(WireFormat, APartialFrameAsksForMore)
{
    const std::string frame = EncodeFrame(TFrameKind::Reply, ReplyFields(TReply{false, "broken"}));
    // Covers every prefix, from an empty buffer through a partial magic and header to a payload
    // lacking one byte; none may yield fields or throw.
    for (std::size_t cut = 0; cut < frame.size(); ++cut) {
        std::size_t consumed = 0;
        EXPECT_FALSE(DecodeFrame(TFrameKind::Reply, std::string_view(frame).substr(0, cut), consumed)) << cut;
    }
}

TEST(WireFormat, RefusesWhatIsNotAFrame)
{
    std::size_t consumed = 0;
    const std::string request = EncodeFrame(TFrameKind::Request, {"x"});
    EXPECT_THROW(DecodeFrame(TFrameKind::Reply, request, consumed), EFrameError) << "wrong kind";
    // Announces 2147483647 bytes and sends none: the header alone must be enough to refuse it. The
    // explicit size matters in the next check, where the literal contains NUL bytes.
    EXPECT_THROW(DecodeFrame(TFrameKind::Request, std::string("VRQ1\xff\xff\xff\x7f", 8), consumed), EFrameError)
        << "announces more than a frame carries";
    // The four payload bytes are just a field length of 9, with nothing after it.
    EXPECT_THROW(DecodeFrame(TFrameKind::Request, std::string("VRQ1\x04\0\0\0\x09\0\0\0", 12), consumed), EFrameError)
        << "field longer than the payload";
    EXPECT_THROW(RequestFromFields({"page"}), EFrameError) << "too few fields";
    // The text alone would fit exactly; its four length bytes take it over the limit.
    EXPECT_THROW(EncodeFrame(TFrameKind::Request, {std::string(MaxFramePayload, 'x')}), EFrameError);
}

}  // namespace
}  // namespace Brivex
