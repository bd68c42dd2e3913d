/*
 * Plays the network's part for in-process servers. `start` obtains the reply immediately and
 * queues it with its due time and deadline; `collect` later hands over the entries that `ended`
 * judges finished. Nothing advances between calls, so the client must keep collecting.
 */
#include "platform/net/InProcessHttpTransport.h"

#include <algorithm>
#include <cmath>
#include <thread>
#include <utility>

#include "platform/engine/TextFormat.h"

namespace net {

bool InProcessHttpTransport::carries(const std::string& url) const {
  std::string target;
  return InProcessHttpServer::Reach(url, target) != nullptr;
}

std::string InProcessHttpTransport::start(const std::shared_ptr<HttpRequest>& request) {
  std::string target;
  const std::shared_ptr<InProcessHttpServer::Site> site =
      InProcessHttpServer::Reach(request->url(), target);
  if (!site) return "no server answers at " + request->url();
  // Taken before the handler runs, so the handler's own time counts towards the delay and the
  // timeout.
  const Clock::time_point now = Clock::now();
  Waiting waiting;
  waiting.request = request;
  waiting.site = site;
  // Read before `answer` counts the request. Read afterwards, a release from another thread
  // falling between the two would be missed, and the held reply would stay back.
  waiting.releasesBefore = site->releases.load();
  waiting.reply = site->routes.answer("GET", target);
  waiting.due = now + waiting.reply.delay;
  // Rounded to whole milliseconds, at least one: 10.0 s gives 10000, 0.0004 s gives 1.
  waiting.deadline = now + std::chrono::milliseconds(
                               std::max(1LL, std::llround(limits_.totalTimeoutSeconds * 1000.0)));
  waiting_.push_back(std::move(waiting));
  return "";
}

bool InProcessHttpTransport::ended(const Waiting& waiting, Clock::time_point now,
                                   Outcome& outcome) const {
  // Only a weak reference is queued, so a server's destruction shows here and ends its waiting
  // requests.
  const std::shared_ptr<InProcessHttpServer::Site> site = waiting.site.lock();
  if (!site) {
    outcome = Outcome::ConnectionError(waiting.request, "the server went away without answering");
    return true;
  }
  // A held reply needs both its delay to pass and a release since its start.
  const bool released = !waiting.reply.held || site->releases.load() != waiting.releasesBefore;
  if (now >= waiting.due && released) {
    outcome = outcomeOfReply(waiting);
    return true;
  }
  if (now >= waiting.deadline) {
    outcome = Outcome::ConnectionError(
        waiting.request,
        engine::formatText("no answer within the timeout of {0} s", limits_.totalTimeoutSeconds));
    return true;
  }
  return false;
}

InProcessHttpTransport::Outcome InProcessHttpTransport::outcomeOfReply(
    const Waiting& waiting) const {
  const HttpRoutes::Reply& reply = waiting.reply;
  if (reply.closeWithoutAnswer) {
    return Outcome::ConnectionError(waiting.request,
                                    "the server closed the connection without answering");
  }
  // A body of exactly the limit still passes.
  if (reply.body.size() > limits_.maxBodyBytes) {
    return Outcome::TooLarge(waiting.request, limits_.maxBodyBytes);
  }
  return Outcome::Answered(waiting.request, reply.status, reply.body);
}

void InProcessHttpTransport::collect(std::vector<Outcome>& ended) {
  // One clock reading judges the whole batch.
  const Clock::time_point now = Clock::now();
  // In the order they started, as the loopback server's answers would come
  // when due together.
  std::erase_if(waiting_, [&](const Waiting& waiting) {
    Outcome outcome;
    if (!this->ended(waiting, now, outcome)) return false;
    ended.push_back(std::move(outcome));
    return true;
  });
}

void InProcessHttpTransport::wait(std::chrono::milliseconds limit) {
  if (waiting_.empty()) return;
  Clock::time_point next = Clock::now() + limit;
  for (const Waiting& waiting : waiting_) {
    // Sleeps until the earliest event, within `limit`: with 10 ms allowed and a reply due in 4, it
    // sleeps 4. An overdue reply gives no sleep. A held one counts by its deadline, since its due
    // time alone does not free it.
    next =
        std::min(next, waiting.reply.held ? waiting.deadline : std::max(waiting.due, Clock::now()));
  }
  std::this_thread::sleep_until(next);
}

bool InProcessHttpTransport::abort(const std::shared_ptr<HttpRequest>& request) {
  // Matched by object, not address: two requests for the same URL stay separate.
  return std::erase_if(waiting_, [&request](const Waiting& waiting) {
           return waiting.request == request;
         }) > 0;
}

std::vector<std::shared_ptr<HttpRequest>> InProcessHttpTransport::running() const {
  std::vector<std::shared_ptr<HttpRequest>> requests;
  for (const Waiting& waiting : waiting_) requests.push_back(waiting.request);
  return requests;
}

}  // namespace net
