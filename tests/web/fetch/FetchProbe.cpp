// The browser's HTTP transport under node, against the harness's local
// server (harness.cjs gives node a stand-in for the browser's requests):
// starts one request per route, then keeps running frames, each polling the
// client, and prints how each request ended and how long the longest poll
// took. Runs for `argv[2]` seconds of frames so that late answers to
// requests already ended arrive while it still runs.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/net/HttpClient.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Probe {
  std::unique_ptr<net::HttpClient> client;
  std::vector<std::pair<std::string, std::shared_ptr<net::HttpRequest>>> requests;
  Clock::time_point start;
  double runSeconds = 0.0;
  double longestPollMs = 0.0;
  int frames = 0;
  bool printed = false;
};

Probe probe;

const char* ResultName(net::HttpRequest::Result result) {
  switch (result) {
    case net::HttpRequest::Result::InProgress:
      return "in-progress";
    case net::HttpRequest::Result::Success:
      return "success";
    case net::HttpRequest::Result::ConnectionError:
      return "connection-error";
    case net::HttpRequest::Result::ProtocolError:
      return "protocol-error";
  }
  return "?";
}

void Report() {
  for (const auto& [name, request] : probe.requests) {
    std::printf("request %s %s %ld %zu %s\n", name.c_str(), ResultName(request->result()),
                request->statusCode(), request->body().size(), request->error().c_str());
  }
  std::printf("longest-poll-ms %.1f\n", probe.longestPollMs);
  std::printf("active %zu\n", probe.client->activeTransfers());
  std::fflush(stdout);
}

void Frame() {
  ++probe.frames;
  const Clock::time_point before = Clock::now();
  probe.client->poll();
  probe.longestPollMs =
      std::max(probe.longestPollMs,
               std::chrono::duration<double, std::milli>(Clock::now() - before).count());
  const bool allDone = std::all_of(probe.requests.begin(), probe.requests.end(),
                                   [](const auto& entry) { return entry.second->isDone(); });
  if (allDone && !probe.printed) {
    probe.printed = true;
    Report();
  }
  const double ran = std::chrono::duration<double>(Clock::now() - probe.start).count();
  if (ran >= probe.runSeconds) {
    if (!probe.printed) Report();
    std::printf("frames %d\n", probe.frames);
    std::fflush(stdout);
    emscripten_force_exit(0);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: FetchProbe BASE-URL SECONDS\n");
    return 2;
  }
  const std::string base = argv[1];
  probe.runSeconds = std::stod(argv[2]);
  net::HttpClient::Options options;
  options.totalTimeoutSeconds = 1.0;
  options.maxBodyBytes = 64;
  probe.client = std::make_unique<net::HttpClient>(options);
  probe.start = Clock::now();
  for (const char* route :
       {"ok", "missing", "slow", "never", "big", "stream-big", "declared-big"}) {
    probe.requests.emplace_back(route, probe.client->get(base + "/" + route));
  }
  probe.requests.emplace_back("ftp", probe.client->get("ftp://127.0.0.1/ok"));
  // The runtime stays up for the frames; the last frame ends it.
  emscripten_set_main_loop(Frame, 60, 1);
  return 0;
}
