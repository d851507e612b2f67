// The shared fault proxy in front of a loopback server, driven by the game's own HTTP client: each
// fault does what the tests that use it rely on, and the client never sends a request again by
// itself when its answer is lost.
#include "FaultProxy.h"
#include "LoopbackHttpServer.h"
#include "engine/Http.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

using engine::Http;
using engine::HttpRequest;
using testing::HasSubstr;
using testsupport::Fault;
using testsupport::FaultProxy;
using testsupport::FaultRule;

namespace {

void PollUntilDone(const std::shared_ptr<HttpRequest>& request) {
    for (int frame = 0; frame < 30'000 && !request->IsDone(); ++frame) {
        Http::Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

class FaultProxyTest : public testing::Test {
protected:
    void TearDown() override { Http::Shutdown(); }

    std::shared_ptr<HttpRequest> Post(const std::string& path) {
        auto request = Http::Post("http://" + proxy.Address() + path, {{"amount", "12"}});
        PollUntilDone(request);
        return request;
    }

    std::atomic<int> handled{0};
    testing_http::LoopbackHttpServer server{[this](const testing_http::Request& request) {
        ++handled;
        testing_http::Response response;
        response.body = R"({"target":")" + request.target + R"(","water":476})";
        return response;
    }};
    FaultProxy proxy{server.Port()};
};

} // namespace

TEST_F(FaultProxyTest, EachFaultReachesTheServerOrNotAndAnswersAsItSays) {
    struct Case {
        FaultRule rule;
        int handledAfter; // requests the server handled, counting this one
        bool answered;    // the client got a complete answer
        std::string body; // what it got
    };
    const std::string full = R"({"target":"/garden/water_plant","water":476})";
    const std::vector<Case> cases = {
        {{"water_plant", Fault::Pass}, 1, true, full},
        {{"water_plant", Fault::Delay, 30}, 2, true, full},
        {{"water_plant", Fault::Drop}, 2, false, ""},
        {{"water_plant", Fault::CutAnswer}, 3, false, ""},
        {{"water_plant", Fault::ReplaceBody, 0, "<html>busy</html>"}, 4, true, "<html>busy</html>"},
        {{"water_plant", Fault::TruncateBody, 0, "", 10}, 5, false, full.substr(0, 10)},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        proxy.Add(c.rule);
        auto request = Post("/garden/water_plant");
        ASSERT_TRUE(request->IsDone()) << i;
        EXPECT_EQ(handled.load(), c.handledAfter) << "case " << i;
        EXPECT_EQ(request->Error().empty(), c.answered) << "case " << i << ": " << request->Error();
        EXPECT_EQ(request->Body(), c.body) << "case " << i;
    }
    auto seen = proxy.Seen();
    ASSERT_EQ(seen.size(), cases.size()) << "the client sent each request once";
    EXPECT_EQ(seen[0].method, "POST");
    EXPECT_EQ(seen[0].body, "amount=12");
    EXPECT_EQ(proxy.Count("water_plant"), 6);
    EXPECT_EQ(proxy.Answered("water_plant"), 5) << "all but the dropped one reached the server";
}

TEST_F(FaultProxyTest, AHeldAnswerArrivesOnlyWhenReleasedAndRulesMatchTheirPathOnce) {
    proxy.Add({"sell_fruit", Fault::Drop});
    proxy.Add({"water_plant", Fault::HoldAnswer});
    auto held = Http::Post("http://" + proxy.Address() + "/water_plant", {});
    for (int frame = 0; frame < 10'000 && proxy.HeldCount() == 0; ++frame) {
        Http::Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(proxy.HeldCount(), 1u);
    EXPECT_EQ(handled.load(), 1) << "the server handled it; only its answer waits";
    auto other = Post("/update_flower");
    EXPECT_EQ(other->Error(), "") << "requests no rule names pass while one is held";
    EXPECT_FALSE(held->IsDone());
    proxy.Release();
    PollUntilDone(held);
    EXPECT_EQ(held->Error(), "");
    EXPECT_THAT(held->Body(), HasSubstr("476"));
    EXPECT_EQ(Post("/water_plant")->Error(), "") << "a rule is used once";
    EXPECT_NE(Post("/sell_fruit")->Error(), "") << "the earlier rule still waits for its path";
}

// The connection closes before the answer after an earlier exchange left it open for reuse: the
// server did the work, and the client must report the loss rather than send the request again, or
// a payment is made twice.
TEST_F(FaultProxyTest, ALostAnswerIsReportedAndNeverSentAgain) {
    ASSERT_EQ(Post("/warm_up")->Error(), "");
    proxy.Add({"purchase_boost", Fault::CutAnswer});
    auto request = Post("/purchase_boost");
    EXPECT_NE(request->Error(), "");
    EXPECT_EQ(proxy.Count("purchase_boost"), 1) << "sent again by the HTTP layer";
    EXPECT_EQ(handled.load(), 2);
}
