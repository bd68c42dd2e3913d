#include "platform/desktop/LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <exception>
#include <stdexcept>
#include <utility>
#include <vector>

namespace net {

namespace {

using Clock = std::chrono::steady_clock;

// How long one wait for socket activity may last: bounds how late `stop` is
// noticed and how late a delayed reply goes out.
constexpr std::chrono::milliseconds kPollSlice{10};
// A request head larger than this is refused.
constexpr std::size_t kMaxHeadBytes = 8 * 1024;
constexpr std::size_t kMaxTargetBytes = 2 * 1024;
constexpr std::size_t kMaxMethodBytes = 16;
// A client that has not sent a whole head by then is dropped.
constexpr std::chrono::seconds kReadingTimeout{10};
constexpr std::size_t kMaxOpenConnections = 64;

std::string_view reasonPhrase(int status) {
  switch (status) {
    case 200:
      return "OK";
    case 201:
      return "Created";
    case 204:
      return "No Content";
    case 301:
      return "Moved Permanently";
    case 302:
      return "Found";
    case 304:
      return "Not Modified";
    case 400:
      return "Bad Request";
    case 403:
      return "Forbidden";
    case 404:
      return "Not Found";
    case 405:
      return "Method Not Allowed";
    case 429:
      return "Too Many Requests";
    case 500:
      return "Internal Server Error";
    case 502:
      return "Bad Gateway";
    case 503:
      return "Service Unavailable";
    case 504:
      return "Gateway Timeout";
    default:
      return "Status";
  }
}

LoopbackHttpServer::Reply plainReply(int status, std::string body) {
  return HttpRoutes::PlainReply(status, std::move(body));
}

std::string serialise(const LoopbackHttpServer::Reply& reply) {
  std::string out = "HTTP/1.1 " + std::to_string(reply.status) + " ";
  out += reasonPhrase(reply.status);
  out += "\r\nContent-Type: " + reply.contentType;
  out += "\r\nContent-Length: " + std::to_string(reply.body.size());
  if (reply.status == 405) out += "\r\nAllow: GET";
  out += "\r\nConnection: close\r\n\r\n";
  out += reply.body;
  return out;
}

bool isMethodChar(char c) {
  return c >= 'A' && c <= 'Z';
}

bool isTargetChar(char c) {
  const auto u = static_cast<unsigned char>(c);
  return u > 0x20 && u < 0x7f;
}

struct RequestLine {
  std::string_view method;
  std::string_view target;
};

// "METHOD /target HTTP/1.x" with single spaces; false for anything else.
bool parseRequestLine(std::string_view line, RequestLine& parsed) {
  const std::size_t firstSpace = line.find(' ');
  if (firstSpace == std::string_view::npos) return false;
  const std::size_t secondSpace = line.find(' ', firstSpace + 1);
  if (secondSpace == std::string_view::npos) return false;
  const std::string_view method = line.substr(0, firstSpace);
  const std::string_view target = line.substr(firstSpace + 1, secondSpace - firstSpace - 1);
  const std::string_view version = line.substr(secondSpace + 1);

  if (method.empty() || method.size() > kMaxMethodBytes ||
      !std::all_of(method.begin(), method.end(), isMethodChar)) {
    return false;
  }
  if (target.empty() || target.size() > kMaxTargetBytes || target.front() != '/' ||
      !std::all_of(target.begin(), target.end(), isTargetChar)) {
    return false;
  }
  if (version != "HTTP/1.1" && version != "HTTP/1.0") return false;
  parsed = {method, target};
  return true;
}

}  // namespace

struct LoopbackHttpServer::Connection {
  enum class State { Reading, Holding, Writing, Closed };

  int fd = -1;
  State state = State::Reading;
  Clock::time_point opened;
  Clock::time_point due;  // when a delayed reply goes out
  // A held reply goes out (once due) at the first release after `releasesBefore`.
  bool held = false;
  std::uint64_t releasesBefore = 0;
  bool closeWithoutAnswer = false;
  std::string in;
  std::string out;
  std::size_t sent = 0;

  void close() {
    if (fd >= 0) ::close(fd);
    fd = -1;
    state = State::Closed;
  }
};

LoopbackHttpServer::LoopbackHttpServer(std::uint16_t port) {
  listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (listener_ < 0) {
    throw std::runtime_error(std::string("loopback server: no socket: ") + std::strerror(errno));
  }
  const int yes = 1;
  ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);

  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(port);
  if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(listener_, 64) != 0) {
    const std::string reason = std::strerror(errno);
    ::close(listener_);
    throw std::runtime_error("loopback server: cannot listen on 127.0.0.1:" + std::to_string(port) +
                             ": " + reason);
  }
  socklen_t length = sizeof address;
  ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
  port_ = ntohs(address.sin_port);

  thread_ = std::thread([this] { serve(); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
  stop();
}

void LoopbackHttpServer::route(std::string path, Reply reply) {
  routes_.route(std::move(path), std::move(reply));
}

void LoopbackHttpServer::routePrefix(std::string prefix, Handler handler) {
  routes_.routePrefix(std::move(prefix), std::move(handler));
}

std::string LoopbackHttpServer::url(std::string_view path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + std::string(path);
}

std::size_t LoopbackHttpServer::requestCount(std::string_view path) const {
  return routes_.requestCount(path);
}

void LoopbackHttpServer::releaseHeld() {
  releases_.fetch_add(1);
}

void LoopbackHttpServer::stop() {
  stopping_.store(true);
  if (thread_.joinable()) thread_.join();
  if (listener_ >= 0) {
    ::close(listener_);
    listener_ = -1;
  }
}

void LoopbackHttpServer::serve() {
  std::vector<Connection> connections;
  std::vector<pollfd> watched;

  while (!stopping_.load()) {
    const std::chrono::milliseconds wait = tend(connections);
    watched.clear();
    watched.push_back({listener_, POLLIN, 0});
    for (const Connection& connection : connections) {
      short events = 0;
      if (connection.state == Connection::State::Reading) events = POLLIN;
      if (connection.state == Connection::State::Writing) events = POLLOUT;
      watched.push_back({connection.fd, events, 0});
    }
    const int ready = ::poll(watched.data(), watched.size(), static_cast<int>(wait.count()));
    if (ready <= 0) continue;

    for (std::size_t i = 0; i < connections.size(); ++i) {
      Connection& connection = connections[i];
      const short revents = watched[i + 1].revents;
      if (revents == 0) continue;
      if (connection.state == Connection::State::Reading) {
        readRequest(connection);
      } else if (connection.state == Connection::State::Writing) {
        writeReply(connection);
      } else if (revents & (POLLHUP | POLLERR)) {
        connection.close();
      }
    }
    if (watched[0].revents & POLLIN) acceptConnections(connections);
  }

  for (Connection& connection : connections) connection.close();
}

std::chrono::milliseconds LoopbackHttpServer::tend(std::vector<Connection>& connections) const {
  const auto now = Clock::now();
  auto wait = kPollSlice;
  for (Connection& connection : connections) {
    if (connection.state == Connection::State::Holding) {
      // A release is noticed within one poll slice.
      if (connection.held && releases_.load() == connection.releasesBefore) continue;
      if (now >= connection.due) {
        if (connection.closeWithoutAnswer) {
          connection.close();
        } else {
          connection.state = Connection::State::Writing;
        }
      } else {
        wait = std::min(wait, std::chrono::ceil<std::chrono::milliseconds>(connection.due - now));
      }
    } else if (connection.state == Connection::State::Reading &&
               now - connection.opened > kReadingTimeout) {
      connection.close();
    }
  }
  std::erase_if(connections, [](const Connection& connection) {
    return connection.state == Connection::State::Closed;
  });
  return wait;
}

void LoopbackHttpServer::readRequest(Connection& connection) {
  char buffer[4096];
  const ssize_t got = ::recv(connection.fd, buffer, sizeof buffer, 0);
  if (got == 0 || (got < 0 && errno != EAGAIN && errno != EINTR)) {
    connection.close();  // the client went before asking anything
    return;
  }
  if (got < 0) return;
  connection.in.append(buffer, static_cast<std::size_t>(got));
  const std::size_t headEnd = connection.in.find("\r\n\r\n");
  if (headEnd == std::string::npos && connection.in.size() <= kMaxHeadBytes) return;

  // Read before the request is counted: a release made once the count
  // shows it lets this reply go.
  connection.releasesBefore = releases_.load();
  const Reply reply = headEnd == std::string::npos || headEnd + 4 > kMaxHeadBytes
                          ? plainReply(400, "the request head is too large\n")
                          : answer(std::string_view(connection.in).substr(0, headEnd));
  connection.closeWithoutAnswer = reply.closeWithoutAnswer;
  connection.held = reply.held;
  if (!reply.closeWithoutAnswer) connection.out = serialise(reply);
  if (reply.delay > std::chrono::milliseconds::zero() || reply.held) {
    connection.due = Clock::now() + reply.delay;
    connection.state = Connection::State::Holding;
  } else if (reply.closeWithoutAnswer) {
    connection.close();
  } else {
    connection.state = Connection::State::Writing;
  }
}

void LoopbackHttpServer::writeReply(Connection& connection) {
  const ssize_t sent = ::send(connection.fd, connection.out.data() + connection.sent,
                              connection.out.size() - connection.sent, MSG_NOSIGNAL);
  if (sent < 0) {
    if (errno != EAGAIN && errno != EINTR) connection.close();
    return;
  }
  connection.sent += static_cast<std::size_t>(sent);
  if (connection.sent == connection.out.size()) {
    ::shutdown(connection.fd, SHUT_WR);
    connection.close();
  }
}

void LoopbackHttpServer::acceptConnections(std::vector<Connection>& connections) const {
  for (;;) {
    const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) break;
    if (connections.size() >= kMaxOpenConnections) {
      ::close(fd);
      continue;
    }
    Connection connection;
    connection.fd = fd;
    connection.opened = Clock::now();
    connections.push_back(std::move(connection));
  }
}

LoopbackHttpServer::Reply LoopbackHttpServer::answer(std::string_view head) {
  RequestLine request;
  if (!parseRequestLine(head.substr(0, head.find("\r\n")), request)) {
    return plainReply(400, "malformed request line\n");
  }
  return routes_.answer(request.method, request.target);
}

}  // namespace net
