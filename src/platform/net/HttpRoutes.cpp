#include "platform/net/HttpRoutes.h"

#include <exception>
#include <utility>

namespace net {

HttpRoutes::Reply HttpRoutes::PlainReply(int status, std::string body) {
  Reply reply;
  reply.status = status;
  reply.body = std::move(body);
  return reply;
}

void HttpRoutes::route(std::string path, Reply reply) {
  std::lock_guard lock(mutex_);
  exact_.insert_or_assign(std::move(path), std::move(reply));
}

void HttpRoutes::routePrefix(std::string prefix, Handler handler) {
  std::lock_guard lock(mutex_);
  prefixes_.insert_or_assign(std::move(prefix), std::move(handler));
}

HttpRoutes::Reply HttpRoutes::answer(std::string_view method, std::string_view target) {
  std::string path(target.substr(0, target.find('?')));
  {
    std::lock_guard lock(mutex_);
    ++counts_[path];
  }
  if (method != "GET") return PlainReply(405, "only GET is served\n");
  return lookUp(path);
}

std::size_t HttpRoutes::requestCount(std::string_view path) const {
  std::lock_guard lock(mutex_);
  auto found = counts_.find(path);
  return found == counts_.end() ? 0 : found->second;
}

HttpRoutes::Reply HttpRoutes::lookUp(const std::string& path) {
  Handler handler;
  {
    std::lock_guard lock(mutex_);
    if (auto exact = exact_.find(path); exact != exact_.end()) return exact->second;
    // The longest prefix that matches: later keys in the ordered map that are
    // prefixes of `path` are longer than earlier ones.
    for (const auto& [prefix, candidate] : prefixes_) {
      if (path.starts_with(prefix)) handler = candidate;
    }
  }
  if (!handler) return PlainReply(404, "no route for " + path + "\n");
  try {
    return handler(path);
  } catch (const std::exception& error) {
    // The server must go on serving whatever a handler does.
    return PlainReply(500, std::string("the route failed: ") + error.what() + "\n");
  }
}

}  // namespace net
