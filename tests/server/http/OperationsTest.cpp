/*
 * Checks what an operator's tools see of a running server: the health path, and the metrics after
 * a known bit of traffic. Each test spawns its own server, so that the counters start with it and
 * can be compared with exact numbers. The metrics text is checked twice, for the expected samples
 * and by running promtool over it.
 */
#include "Players.h"
#include "SpawnedServer.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>

namespace {

TEST(Operations, TheHealthPathTellsALoadBalancerTheServerCanServe) {
    SpawnedServer server({});
    httplib::Client balancer("127.0.0.1", server.port());
    auto health = balancer.Get("/health");
    // The result is empty when the connection fails, so it is asserted before anything is read
    // through it.
    ASSERT_TRUE(health);
    EXPECT_EQ(health->status, 200);
    EXPECT_EQ(nlohmann::json::parse(health->body)["status"], "ok");
    auto posted = balancer.Post("/health", "", "application/x-www-form-urlencoded");
    ASSERT_TRUE(posted);
    EXPECT_EQ(posted->status, 405);
}

TEST(Operations, MetricsAreValidPrometheusTextAndCountWhatHappened) {
    // A quota of one guest an hour: NewGuest uses it up and the next request gets the 429 that the
    // counters below must show exactly once.
    SpawnedServer server({true, {"--guests-per-hour", "1"}});
    ServerClient client = server.client();
    NewGuest(client);
    const std::string name = GuestName();
    EXPECT_EQ(client
                  .post("users", {{"user[name]", name},
                                  {"method", "CREATE_GUEST"},
                                  {"validation_hash", std::to_string(NameHash(name))}})
                  .status,
              429);
    httplib::Client monitor("127.0.0.1", server.port());
    // The guest's connections close on their own time: the count settles on the monitor's alone.
    auto metrics = monitor.Get("/metrics");
    // Polls for at most 100 rounds of 20 ms, about two seconds, and stops early if a request
    // fails. The newline in the pattern keeps a count such as 12 from matching.
    for (int tries = 0;
         tries < 100 && metrics && metrics->body.find("elemora_open_connections 1\n") == std::string::npos;
         ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        metrics = monitor.Get("/metrics");
    }
    ASSERT_TRUE(metrics);
    ASSERT_EQ(metrics->status, 200);
    // rfind from position 0 is a prefix test, so a charset may follow the version.
    EXPECT_EQ(metrics->get_header_value("Content-Type").rfind("text/plain; version=0.0.4", 0), 0u);
    const std::string& text = metrics->body;
    for (const char* expected :
         {"elemora_http_requests_total{code=\"200\"}", "elemora_http_requests_total{code=\"429\"} 1",
          "elemora_http_request_duration_seconds_bucket{le=\"+Inf\"}",
          "elemora_database_transaction_seconds_count", "elemora_password_hashes_waiting 0",
          "elemora_open_connections 1", "elemora_refused_total{limit=\"rate_limit\"} 1"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;

    // the format checked by Prometheus' own tool
    const std::string file = server.folder() + "/metrics.txt";
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // promtool reads it.
    std::ofstream(file) << text;
    const std::string command = "promtool check metrics < " + file + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string said;
    char buffer[512];
    // Reads until the tool closes its output, so it cannot block on a full pipe while pclose waits
    // for it.
    while (fgets(buffer, sizeof buffer, pipe))
        said += buffer;
    // Zero means a clean exit. A shell that cannot find promtool also ends nonzero, which is why
    // the message names the package.
    const int status = pclose(pipe);
    EXPECT_EQ(status, 0) << "promtool (Debian package 'prometheus'; run scripts/setup): " << said;
}

} // namespace
