#include "InstanceSocket.hpp"

#include "System.Posix.hpp"

#include "TempDir.hpp"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

namespace Brivex {
namespace {

using namespace std::chrono_literals;

// A start that was to become the instance and cannot answers the starts that
// handed their requests to it meanwhile with why, whatever they sent.
TEST(InstanceSocket, StartsWaitingOnAFailedStartLearnWhy)
{
    const TestSupport::TTempDir folder;
    const System::Posix::TDescriptor listener(ListenForRequests(folder / "x.socket"));
    const std::string request = EncodeFrame(TFrameKind::Request, {"show", "/a.varnel"});
    const struct {
        const char* Name;
        std::string Sent;
    } waiting[] = {
        {"a whole request", request}, {"half a request", request.substr(0, request.size() / 2)}, {"nothing", ""}};
    std::vector<System::Posix::TDescriptor> starts;
    for (const auto& start : waiting) {
        starts.push_back(System::Posix::LocalSocket());
        ASSERT_TRUE(System::Posix::Connect(starts.back().Get(), *System::Posix::LocalAddress(folder / "x.socket")));
        if (!start.Sent.empty()) {
            ASSERT_EQ(::send(starts.back().Get(), start.Sent.data(), start.Sent.size(), 0), ssize_t(start.Sent.size()));
        }
    }
    const auto began = std::chrono::steady_clock::now();
    AnswerWaiting(listener.Get(), TReply{false, "Unable to reach the X display \":9\""});
    // Half a second for the start that sent nothing; one still to come would never end it.
    EXPECT_LT(std::chrono::steady_clock::now() - began, 10s) << "it waits for starts still to come";
    for (std::size_t i = 0; i < starts.size(); ++i) {
        SCOPED_TRACE(waiting[i].Name);
        std::string received(4096, '\0');
        const ssize_t got = ::recv(starts[i].Get(), received.data(), received.size(), MSG_DONTWAIT);
        ASSERT_GT(got, 0);
        received.resize(static_cast<std::size_t>(got));
        std::size_t consumed = 0;
        const auto fields = DecodeFrame(TFrameKind::Reply, received, consumed);
        ASSERT_TRUE(fields);
        const TReply reply = ReplyFromFields(*fields);
        EXPECT_FALSE(reply.Succeeded);
        EXPECT_EQ(reply.Message, "Unable to reach the X display \":9\"");
    }
}

}  // namespace
}  // namespace Brivex
