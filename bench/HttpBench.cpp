#include "LoopbackHttpServer.h"
#include "engine/Http.h"

#include <benchmark/benchmark.h>

using engine::Http;

namespace {

// The per-frame cost when nothing is in flight: most frames of a game.
void BM_HttpPollIdle(benchmark::State& state) {
    Http::Shutdown();
    for (auto _ : state)
        Http::Poll();
}
BENCHMARK(BM_HttpPollIdle);

// The per-frame cost while five requests wait for a slow server.
void BM_HttpPollFiveWaiting(benchmark::State& state) {
    testing_http::LoopbackHttpServer server([](const testing_http::Request&) {
        testing_http::Response response;
        response.delaySeconds = 60;
        return response;
    });
    std::vector<std::shared_ptr<engine::HttpRequest>> requests;
    for (int i = 0; i < 5; ++i)
        requests.push_back(Http::Post(server.Url("/slow"), {{"i", std::to_string(i)}}));
    // Let the connections settle before measuring.
    for (int i = 0; i < 200; ++i)
        Http::Poll();
    for (auto _ : state)
        Http::Poll();
    Http::Shutdown();
}
BENCHMARK(BM_HttpPollFiveWaiting);

// A form post to a loopback server, polled without pause until the answer arrives: the client's
// share of a request's time (a new connection each time, as the test server closes it).
void BM_HttpPostRoundTrip(benchmark::State& state) {
    testing_http::LoopbackHttpServer server([](const testing_http::Request& request) {
        testing_http::Response response;
        response.body = request.body;
        return response;
    });
    for (auto _ : state) {
        auto request = Http::Post(server.Url("/echo"), {{"user[name]", "ada"}, {"score", "1200"}});
        while (!request->IsDone())
            Http::Poll();
        if (!request->Error().empty()) state.SkipWithError(request->Error().c_str());
    }
    Http::Shutdown();
}
BENCHMARK(BM_HttpPostRoundTrip)->Unit(benchmark::kMicrosecond);

} // namespace
