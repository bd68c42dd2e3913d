/*
 * Keeps a process-wide table from origin to running server, so that a plain URL is enough to find
 * one. Construction enters a server under a fresh origin and destruction removes it; `Reach` does
 * the lookup for transports. The other methods pass through to the shared Site.
 */
#include "platform/net/InProcessHttpServer.h"

#include <map>
#include <mutex>
#include <utility>

namespace net {

namespace {

// The servers that are up, by origin.
struct Registry {
  std::mutex mutex;
  // Weak, so the table never keeps a server's Site alive.
  std::map<std::string, std::weak_ptr<InProcessHttpServer::Site>, std::less<>> sites;
  // Only ever counts up, so an origin is not reused after its server is gone.
  std::uint64_t made = 0;
};

Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

}  // namespace

InProcessHttpServer::InProcessHttpServer() : site_(std::make_shared<Site>()) {
  Registry& registry = TheRegistry();
  const std::lock_guard lock(registry.mutex);
  site_->origin = "http://in-process-" + std::to_string(++registry.made) + ".invalid";
  registry.sites.emplace(site_->origin, site_);
}

InProcessHttpServer::~InProcessHttpServer() {
  Registry& registry = TheRegistry();
  const std::lock_guard lock(registry.mutex);
  registry.sites.erase(site_->origin);
}

std::shared_ptr<InProcessHttpServer::Site> InProcessHttpServer::Reach(std::string_view url,
                                                                      std::string& target) {
  const std::size_t scheme = url.find("://");
  if (scheme == std::string_view::npos) return nullptr;
  const std::size_t pathStart = url.find_first_of("/?#", scheme + 3);
  const std::string_view origin = url.substr(0, pathStart);
  Registry& registry = TheRegistry();
  std::shared_ptr<Site> site;
  {
    const std::lock_guard lock(registry.mutex);
    const auto found = registry.sites.find(origin);
    if (found != registry.sites.end()) site = found->second.lock();
  }
  if (site) {
    target = pathStart == std::string_view::npos ? "/" : std::string(url.substr(pathStart));
    if (target.front() != '/') target.insert(0, "/");
  }
  return site;
}

void InProcessHttpServer::route(std::string path, Reply reply) {
  site_->routes.route(std::move(path), std::move(reply));
}

void InProcessHttpServer::routePrefix(std::string prefix, Handler handler) {
  site_->routes.routePrefix(std::move(prefix), std::move(handler));
}

std::string InProcessHttpServer::url(std::string_view path) const {
  return site_->origin + std::string(path);
}

std::size_t InProcessHttpServer::requestCount(std::string_view path) const {
  return site_->routes.requestCount(path);
}

void InProcessHttpServer::releaseHeld() {
  // Waiting transports compare this count with the one they noted at the start; any change frees
  // their held replies.
  site_->releases.fetch_add(1);
}

}  // namespace net
