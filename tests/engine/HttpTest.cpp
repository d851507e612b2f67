/*
 * Exercises the HTTP client against a small server on the same machine, so real sockets are used.
 * A request handle is returned at once, pollUntilDone keeps calling Http::Poll until the handle
 * reports that it is done, and then status, body and error text are read from it. The server's
 * answers come from route, which echoes a request as JSON or obeys a command in its path. Offline
 * mode, time limits and the requests in flight are state shared by all tests, so the fixture
 * restores them after each one.
 */
#include "engine/Http.h"
#include "LoopbackHttpServer.h"
#include "engine/Json.h"

#include <chrono>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <thread>

using engine::Http;
using engine::HttpFields;
using engine::HttpRequest;
using engine::Json;
using testing::HasSubstr;
using testing::StartsWith;
using testing_http::LoopbackHttpServer;
using testing_http::Request;
using testing_http::Response;

namespace {

// Polls as the main loop would, once per "frame", until every request is done (or a generous guard
// runs out, which the assertions then report).
void pollUntilDone(const std::vector<std::shared_ptr<HttpRequest>>& requests) {
    auto allDone = [&] {
        for (auto& request : requests)
            if (!request->IsDone()) return false;
        return true;
    };
    // With at least a millisecond of sleep per turn the guard lasts 30 seconds or more. It returns
    // normally when it runs out, so callers must check the result themselves.
    for (int frame = 0; frame < 30'000 && !allDone(); ++frame) {
        Http::Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void pollUntilDone(const std::shared_ptr<HttpRequest>& request) {
    pollUntilDone(std::vector{request});
}

// Answers with what it received, as JSON; "/status/N" answers status N; "/slow" holds back for
// a long time; "/n/K" answers K.
Response route(const Request& request) {
    Response response;
    if (request.target.starts_with("/status/")) {
        // Skips the eight characters of "/status/", so "/status/404" gives 404. What follows has
        // to be a number, or stoi throws.
        response.status = std::stoi(request.target.substr(8));
        response.reason = response.status == 404   ? "Not Found"
                          : response.status == 422 ? "Unprocessable Entity"
                                                   : "Internal Server Error";
        response.body = R"({"error":"something went wrong"})";
    } else if (request.target == "/slow") {
        // Far longer than the time limit of the test that waits for it.
        response.delaySeconds = 30;
    } else if (request.target.starts_with("/n/")) {
        response.body = request.target.substr(3);
    } else {
        response.body = Json::Object()
                            .Set("method", request.method)
                            .Set("target", request.target)
                            .Set("contentType", request.Header("Content-Type"))
                            .Set("authorization", request.Header("Authorization"))
                            .Set("build", request.Header("X-Elemora-Build"))
                            .Set("body", request.body)
                            .Dump();
    }
    return response;
}

class HttpTest : public testing::Test {
protected:
    // Runs before the server member is destroyed, so Shutdown ends any request still open while
    // its server exists. The limits go back to their usual values for the next test.
    void TearDown() override {
        Http::SetOffline(false);
        Http::SetTimeouts(10, 30);
        Http::Shutdown();
    }
    LoopbackHttpServer server{route};
};

} // namespace

TEST_F(HttpTest, GetDeliversStatusAndBody) {
    auto request = Http::Get(server.Url("/echo?x=1"));
    // A new request is still open until the client is polled, even when the server could answer at
    // once.
    EXPECT_FALSE(request->IsDone());
    pollUntilDone(request);
    ASSERT_TRUE(request->IsDone());
    EXPECT_EQ(request->Error(), "");
    EXPECT_EQ(request->Status(), 200);
    Json echo = Json::Parse(request->Body());
    EXPECT_EQ(echo["method"].AsString(), "GET");
    EXPECT_EQ(echo["target"].AsString(), "/echo?x=1");
    EXPECT_GE(request->Seconds(), 0.0);
}

TEST_F(HttpTest, ErrorStatusDeliversBodyAndAnErrorNamingTheStatus) {
    struct Case {
        int status;
        const char* error;
    };
    for (auto [status, error] :
         {Case{404, "HTTP/1.1 404 Not Found"}, Case{422, "HTTP/1.1 422 Unprocessable Entity"},
          Case{500, "HTTP/1.1 500 Internal Server Error"}}) {
        auto request = Http::Post(server.Url("/status/" + std::to_string(status)), {{"a", "1"}});
        pollUntilDone(request);
        // An error status is still a full answer: the status and the body arrive as usual, and
        // Error() is filled in addition.
        EXPECT_EQ(request->Status(), status);
        EXPECT_EQ(request->Error(), error);
        EXPECT_EQ(Json::Parse(request->Body())["error"].AsString(), "something went wrong");
    }
}

TEST_F(HttpTest, FormFieldsArriveEscapedAndDecodeToWhatWasSent) {
    // The values cover characters with a meaning in forms, bytes beyond ASCII, an empty value and
    // a line break. Their order matters, as the decoded list is compared as a whole.
    HttpFields form = {
        {"user[name]", "Ada Lovelace"},
        {"block_game_profile[preferences]", R"({current_skin:0,mobile_control:"BALANCED"})"},
        {"reserved", "a&b=c+d%e/f?g#h;i:j@k,l$m!n'o(p)q*r"},
        {"unicode", "Grüße ✿ 日本"},
        {"empty", ""},
        {"lines", "one\r\ntwo"},
    };
    auto request = Http::Post(server.Url("/echo"), form);
    pollUntilDone(request);
    ASSERT_EQ(request->Error(), "");
    Json echo = Json::Parse(request->Body());
    EXPECT_EQ(echo["method"].AsString(), "POST");
    EXPECT_EQ(echo["contentType"].AsString(), "application/x-www-form-urlencoded");
    std::string body = echo["body"].AsString();
    EXPECT_EQ(body, Http::EncodeForm(form));
    // Brackets become %5B and %5D, and a space becomes %20 rather than a plus sign.
    EXPECT_THAT(body, StartsWith("user%5Bname%5D=Ada%20Lovelace&block_game_profile%5Bpreferences%5D="));
    // Only the separators of the form itself stay literal.
    EXPECT_EQ(body.find_first_of("[]{}\"+/?#;:@,$!'()* \r\n"), std::string::npos);
    EXPECT_EQ(testing_http::DecodeForm(body), form);
}

TEST_F(HttpTest, RequestHeadersReachTheServer) {
    // The form is empty, so the request is a POST whose body has to arrive empty.
    auto request =
        Http::Post(server.Url("/echo"), {}, {{"Authorization", "Token abc123"}, {"X-Elemora-Build", "2"}});
    pollUntilDone(request);
    ASSERT_EQ(request->Error(), "");
    Json echo = Json::Parse(request->Body());
    EXPECT_EQ(echo["authorization"].AsString(), "Token abc123");
    EXPECT_EQ(echo["build"].AsString(), "2");
    EXPECT_EQ(echo["body"].AsString(), "");
}

TEST_F(HttpTest, CallerContentTypeReplacesTheFormType) {
    // The name is in lower case on purpose: header names ignore case, so it has to take the place
    // of the default form type instead of being sent beside it.
    auto request =
        Http::Post(server.Url("/echo"), {{"a", "1"}}, {{"content-type", "text/plain; charset=utf-8"}});
    pollUntilDone(request);
    EXPECT_EQ(Json::Parse(request->Body())["contentType"].AsString(), "text/plain; charset=utf-8");
}

TEST_F(HttpTest, HeaderThatWouldSplitTheRequestIsRefusedWithoutSending) {
    // A line break in a value would end the header and begin a second one. The request is finished
    // before any poll, and the count below shows that polling does not send it later.
    auto request = Http::Get(server.Url("/echo"), {{"Authorization", "Token x\r\nX-Injected: 1"}});
    EXPECT_TRUE(request->IsDone());
    EXPECT_THAT(request->Error(), HasSubstr("invalid request header"));
    pollUntilDone(request);
    EXPECT_EQ(server.RequestsServed(), 0);
}

TEST_F(HttpTest, RefusedConnectionFailsWithAnErrorAndNoBody) {
    auto request = Http::Get("http://127.0.0.1:" + std::to_string(LoopbackHttpServer::ClosedPort()) + "/");
    pollUntilDone(request);
    ASSERT_TRUE(request->IsDone());
    // Status 0 means that no answer arrived, which sets this apart from an error sent by a server.
    EXPECT_EQ(request->Status(), 0);
    EXPECT_EQ(request->Body(), "");
    EXPECT_THAT(request->Error(), HasSubstr("connect"));
}

TEST_F(HttpTest, UnresolvableHostErrorBeginsWithCouldntResolveHost) {
    // The .invalid ending is reserved and never resolves, so the failure does not depend on the
    // network in use.
    auto request = Http::Post("http://no-such-host.invalid/api/v2/sessions", {{"a", "b"}});
    pollUntilDone(request);
    ASSERT_TRUE(request->IsDone());
    EXPECT_THAT(request->Error(), StartsWith("Couldn't resolve host"));
    EXPECT_THAT(request->Error(), HasSubstr("no-such-host.invalid"));
}

TEST_F(HttpTest, SilentServerEndsInATimeOut) {
    // The second limit, 0.2 s, runs out long before the server's delay of 30 s. The connection
    // itself succeeds, so it is the wait for an answer that ends.
    Http::SetTimeouts(5, 0.2);
    auto request = Http::Get(server.Url("/slow"));
    pollUntilDone(request);
    ASSERT_TRUE(request->IsDone());
    EXPECT_EQ(request->Status(), 0);
    EXPECT_THAT(request->Error(), HasSubstr("timed out"));
}

TEST_F(HttpTest, ManyRequestsInFlightEachGetTheirOwnAnswer) {
    std::vector<std::shared_ptr<HttpRequest>> requests;
    // Odd numbers are sent as GET and even ones as POST, all before the first poll. Each path asks
    // for its own number, so an answer given to the wrong request shows as a wrong body.
    for (int i = 0; i < 40; ++i)
        requests.push_back(
            i % 2 ? Http::Get(server.Url("/n/" + std::to_string(i)))
                  : Http::Post(server.Url("/n/" + std::to_string(i)), {{"i", std::to_string(i)}}));
    EXPECT_EQ(Http::InFlight(), 40u);
    pollUntilDone(requests);
    for (int i = 0; i < 40; ++i) {
        EXPECT_EQ(requests[i]->Error(), "") << i;
        EXPECT_EQ(requests[i]->Body(), std::to_string(i));
    }
    // Finished requests leave the count even though their handles are still held here.
    EXPECT_EQ(Http::InFlight(), 0u);
}

TEST_F(HttpTest, OfflineRequestsFailAtOnceAndSendNothing) {
    Http::SetOffline(true);
    auto request = Http::Post(server.Url("/echo"), {{"a", "b"}});
    // Finished without a poll, and never counted as in flight.
    EXPECT_TRUE(request->IsDone());
    EXPECT_EQ(request->Error(), "No network connection");
    EXPECT_EQ(request->Body(), "");
    EXPECT_EQ(Http::InFlight(), 0u);

    Http::SetOffline(false);
    auto online = Http::Get(server.Url("/n/7"));
    pollUntilDone(online);
    EXPECT_EQ(online->Body(), "7");
    // Only the request made after going online again has reached the server.
    EXPECT_EQ(server.RequestsServed(), 1);
}

TEST_F(HttpTest, ShutdownEndsRequestsInFlightAndTheClientStartsAgain) {
    auto slow = Http::Get(server.Url("/slow"));
    // One poll gives the transfer a chance to start, so Shutdown has work under way to cancel. The
    // shared handle stays readable afterwards.
    Http::Poll();
    Http::Shutdown();
    EXPECT_TRUE(slow->IsDone());
    EXPECT_THAT(slow->Error(), HasSubstr("cancelled"));

    // No call is needed to restart the client: the next request brings it back up.
    auto next = Http::Get(server.Url("/n/3"));
    pollUntilDone(next);
    EXPECT_EQ(next->Body(), "3");
}

TEST_F(HttpTest, OnlyHttpAndHttpsAreSpoken) {
    auto request = Http::Get("file:///etc/passwd");
    pollUntilDone(request);
    // The scheme is refused with an error, and the empty body shows that no file was read.
    EXPECT_NE(request->Error(), "");
    EXPECT_EQ(request->Body(), "");
}
