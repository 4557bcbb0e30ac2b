#include "tests/net/loopback_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace nettest {

namespace {

// A request whose buffered bytes pass 1 MiB before it is complete makes readRequest fail.
constexpr std::size_t kMaxRequestBytes = 1 << 20;

// Any status not listed gets the reason text "Status".
const char* reasonText(int status) {
  switch (status) {
    case 200: return "OK";
    case 301: return "Moved Permanently";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    default: return "Status";
  }
}

// Matching runs on a lowercased copy of the same length, so an index found there is valid in head.
// The key starts with CRLF, so the request line never matches. Example: head "GET /
// HTTP/1.1\r\nHost: a\r\n" finds the key at 14, so start is 21 and the value " a" becomes "a".
std::string headerValue(const std::string& head, const char* name) {
  std::string lower = head;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  std::string key = std::string("\r\n") + name + ":";
  std::size_t at = lower.find(key);
  if (at == std::string::npos) return "";
  std::size_t start = at + key.size();
  std::size_t end = head.find("\r\n", start);
  std::string value = head.substr(start, end - start);
  while (!value.empty() && value.front() == ' ') value.erase(0, 1);
  return value;
}

// Partial sends are resumed and EINTR is retried. Any other error or a zero return drops the rest
// silently. MSG_NOSIGNAL keeps a closed peer from raising SIGPIPE.
void sendAll(int fd, const std::string& data) {
  std::size_t sent = 0;
  while (sent < data.size()) {
    ssize_t n = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    sent += static_cast<std::size_t>(n);
  }
}

}  // namespace

LoopbackServer::LoopbackServer(Handler handler) : m_handler(std::move(handler)) {
  if (::pipe(m_wakePipe) != 0) throw std::runtime_error("pipe");
  m_listenFd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (m_listenFd < 0) throw std::runtime_error("socket");
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the kernel pick a free port, which getsockname reads back into m_port.
  address.sin_port = 0;
  if (::bind(m_listenFd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(m_listenFd, 64) != 0) {
    throw std::runtime_error("bind/listen");
  }
  socklen_t length = sizeof address;
  ::getsockname(m_listenFd, reinterpret_cast<sockaddr*>(&address), &length);
  m_port = ntohs(address.sin_port);
  // The accept thread starts last, once the socket and the port are ready.
  m_acceptThread = std::thread(&LoopbackServer::acceptLoop, this);
}

LoopbackServer::~LoopbackServer() {
  stop();
  ::close(m_wakePipe[0]);
  ::close(m_wakePipe[1]);
}

void LoopbackServer::setHandler(Handler handler) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_handler = std::move(handler);
}

std::vector<HttpRequest> LoopbackServer::requests() {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_requests;
}

std::size_t LoopbackServer::requestCount() {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_requests.size();
}

bool LoopbackServer::waitForRequests(std::size_t n, std::chrono::milliseconds timeout) {
  std::unique_lock<std::mutex> lock(m_mutex);
  // Returns false if the timeout passes with fewer than n requests recorded.
  return m_changed.wait_for(lock, timeout, [&] { return m_requests.size() >= n; });
}

void LoopbackServer::release() {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_released = true;
  }
  m_changed.notify_all();
}

void LoopbackServer::stop() {
  // Only the first call does the work, so the destructor's call after an explicit stop() returns
  // at once.
  if (m_stopping.exchange(true)) return;
  char byte = 1;
  // The pipe is never read: once written, every poll on it wakes.
  (void)!::write(m_wakePipe[1], &byte, 1);
  { std::lock_guard<std::mutex> lock(m_mutex); }  // a holder between its check and its wait sees the flag
  m_changed.notify_all();
  // The accept thread is joined before the swap, so no connection thread can be added after
  // m_connections is emptied.
  if (m_acceptThread.joinable()) m_acceptThread.join();
  std::vector<std::thread> connections;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    connections.swap(m_connections);
  }
  for (std::thread& t : connections) t.join();
  ::close(m_listenFd);
}

// Binds port 0, reads the chosen port and closes without listening, so nothing listens on the
// returned port.
int LoopbackServer::unusedPort() {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  socklen_t length = sizeof address;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  ::close(fd);
  return ntohs(address.sin_port);
}

void LoopbackServer::acceptLoop() {
  while (!m_stopping) {
    pollfd fds[2] = {{m_listenFd, POLLIN, 0}, {m_wakePipe[0], POLLIN, 0}};
    if (::poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    // The wake pipe is checked before accept, so a connection pending during stop is never taken.
    if (fds[1].revents) return;
    if (!(fds[0].revents & POLLIN)) continue;
    int fd = ::accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_connections.emplace_back(&LoopbackServer::serve, this, fd);
  }
}

bool LoopbackServer::readRequest(int fd, HttpRequest& request) {
  std::string data;
  std::size_t headEnd = std::string::npos;
  std::size_t needed = 0;
  char buffer[8192];
  for (;;) {
    if (headEnd == std::string::npos) {
      headEnd = data.find("\r\n\r\n");
      if (headEnd != std::string::npos) {
        // The head keeps its final CRLF so headerValue can find the end of the last header. A
        // missing Content-Length gives a body of 0 through atol. Example: headEnd 30 and length 5
        // give needed 39 and a body of data[34, 39).
        std::string head = data.substr(0, headEnd + 2);
        std::size_t space1 = head.find(' ');
        std::size_t space2 = head.find(' ', space1 + 1);
        request.method = head.substr(0, space1);
        request.target = head.substr(space1 + 1, space2 - space1 - 1);
        request.host = headerValue(head, "host");
        request.contentType = headerValue(head, "content-type");
        needed = headEnd + 4 + static_cast<std::size_t>(std::atol(headerValue(head, "content-length").c_str()));
      }
    }
    if (headEnd != std::string::npos && data.size() >= needed) {
      request.body = data.substr(headEnd + 4, needed - headEnd - 4);
      return true;
    }
    if (data.size() > kMaxRequestBytes) return false;
    pollfd fds[2] = {{fd, POLLIN, 0}, {m_wakePipe[0], POLLIN, 0}};
    if (::poll(fds, 2, -1) < 0 && errno != EINTR) return false;
    if (fds[1].revents) return false;
    // POLLHUP lets a closed peer reach recv, which returns 0 and fails the read.
    if (!(fds[0].revents & (POLLIN | POLLHUP))) continue;
    ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
    if (n <= 0) return false;
    data.append(buffer, static_cast<std::size_t>(n));
  }
}

void LoopbackServer::serve(int fd) {
  HttpRequest request;
  if (readRequest(fd, request)) {
    Handler handler;
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_requests.push_back(request);
      // The handler is copied under the lock, so a concurrent setHandler never changes it
      // mid-call. With no handler, the default reply is 200 with an empty body.
      handler = m_handler;
    }
    m_changed.notify_all();
    HttpReply reply = handler ? handler(request) : HttpReply{};
    bool answer = true;
    if (reply.mode == HttpReply::Mode::Hold) {
      std::unique_lock<std::mutex> lock(m_mutex);
      m_changed.wait(lock, [this] { return m_released || m_stopping; });
      // When woken by stop() without a release, nothing is sent.
      answer = m_released;
    } else if (reply.mode == HttpReply::Mode::Silent) {
      // The pipe is never drained, so this returns only once stop() has written to it.
      pollfd wake{m_wakePipe[0], POLLIN, 0};
      while (::poll(&wake, 1, -1) < 0 && errno == EINTR) {
      }
      answer = false;
    }
    if (answer) {
      std::string response = "HTTP/1.1 " + std::to_string(reply.status) + " " + reasonText(reply.status) +
                             "\r\nContent-Type: text/plain\r\nContent-Length: " + std::to_string(reply.body.size()) +
                             "\r\nConnection: close\r\n\r\n" + reply.body;
      sendAll(fd, response);
    }
  }
  ::shutdown(fd, SHUT_RDWR);
  ::close(fd);
}

}  // namespace nettest
