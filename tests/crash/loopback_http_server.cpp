/*
 * Runs a single-threaded HTTP/1.1 test server on the IPv4 loopback address, on a port the kernel
 * picks, and records every request it reads. The constructor binds and listens, then starts
 * serve() on its own thread; serve() polls the listening socket and a wake pipe. Each accepted
 * connection is handled to completion before the next accept. handle() reads the headers, then the
 * body up to Content-Length, and appends the Request under m_mutex. It then either replies with a
 * fixed JSON body and closes, or parks the socket in m_held. The destructor writes to the pipe to
 * end the loop, joins, and only then closes the descriptors.
 */
#include "tests/crash/loopback_http_server.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Bounds each wait for more bytes, so a client that stops sending makes handle() drop the
// connection after five seconds instead of blocking the serving thread and, with it, the
// destructor's join.
constexpr int kReadTimeoutMs = 5000;

std::string lowercase(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

// Loops because send may take only part of the data. MSG_NOSIGNAL makes a closed peer produce a
// failure return instead of a SIGPIPE that would end the test process.
bool sendAll(int fd, const std::string& data) {
  size_t sent = 0;
  while (sent < data.size()) {
    const ssize_t n = send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
    // Zero or an error ends the attempt; handle() ignores the result.
    if (n <= 0)
      return false;
    sent += static_cast<size_t>(n);
  }
  return true;
}

// Reads more bytes into `buffer`; false on end of stream, error or time-out.
bool readMore(int fd, std::string& buffer) {
  pollfd p{fd, POLLIN, 0};
  if (poll(&p, 1, kReadTimeoutMs) <= 0)
    return false;
  // Takes at most 4096 bytes per call; callers loop until their own stop condition holds.
  char chunk[4096];
  const ssize_t n = recv(fd, chunk, sizeof chunk, 0);
  if (n <= 0)
    return false;
  buffer.append(chunk, static_cast<size_t>(n));
  return true;
}

// Binding to port 0 lets the kernel choose a free port, and getsockname reads the choice back into
// port. The socket is returned bound but not listening, and it is closed before any throw.
int bindLoopback(int& port) {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0)
    throw std::runtime_error("socket failed");
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    close(fd);
    throw std::runtime_error("bind failed");
  }
  port = ntohs(address.sin_port);
  return fd;
}

}  // namespace

std::string LoopbackHttpServer::Request::header(const std::string& name) const {
  // Lines are matched case-insensitively on their leading name plus colon, so "Content-Type" does
  // not match a "Content-Type-X:" line. Spaces after the colon are skipped and the first match
  // wins; for example "content-length:  42" gives "42".
  const std::string wanted = lowercase(name) + ":";
  size_t start = 0;
  while (start < headers.size()) {
    size_t end = headers.find("\r\n", start);
    if (end == std::string::npos)
      end = headers.size();
    const std::string line = headers.substr(start, end - start);
    if (lowercase(line.substr(0, wanted.size())) == wanted) {
      size_t value = wanted.size();
      while (value < line.size() && line[value] == ' ')
        ++value;
      return line.substr(value);
    }
    // When the last line has no CRLF, end is the size, so start jumps past it and the loop ends;
    // an absent header returns "".
    start = end + 2;
  }
  return {};
}

std::string LoopbackHttpServer::Request::formField(const std::string& name) const {
  // The boundary is everything after "boundary=" in Content-Type (9 is that text's length),
  // prefixed with two dashes. Example: boundary xyz and body "--xyz\r\nContent-Disposition:
  // form-data; name=\"a\"\r\n\r\n1\r\n--xyz--" gives "1" for a.
  const std::string type = header("Content-Type");
  const size_t at = type.find("boundary=");
  if (at == std::string::npos)
    return {};
  const std::string boundary = "--" + type.substr(at + 9);
  const std::string disposition = "name=\"" + name + "\"";
  size_t part = body.find(boundary);
  while (part != std::string::npos) {
    const size_t next = body.find(boundary, part + boundary.size());
    // Text after the final marker has no following marker, so it is never searched as a part.
    if (next == std::string::npos)
      break;
    const size_t headerEnd = body.find("\r\n\r\n", part);
    if (headerEnd != std::string::npos && headerEnd < next &&
        body.substr(part, headerEnd - part).find(disposition) != std::string::npos) {
      const size_t contents = headerEnd + 4;
      return body.substr(contents, next - 2 - contents);  // the part ends with CRLF before the boundary
    }
    part = next;
  }
  return {};
}

LoopbackHttpServer::LoopbackHttpServer(Mode mode) : m_mode(mode) {
  m_listener = bindLoopback(m_port);
  // The pipe must exist before the thread starts, since serve() polls its read end on its first
  // pass.
  if (listen(m_listener, 16) != 0 || pipe2(m_wake, O_CLOEXEC) != 0) {
    close(m_listener);
    throw std::runtime_error("listen failed");
  }
  // Started last, once m_listener, m_wake and m_port hold their final values.
  m_thread = std::thread(&LoopbackHttpServer::serve, this);
}

LoopbackHttpServer::~LoopbackHttpServer() {
  // Any byte on the pipe ends serve(). The join must come before the closes because the thread
  // uses the listener and m_held until it returns.
  const char stop = 1;
  (void)!write(m_wake[1], &stop, 1);
  m_thread.join();
  // In NeverAnswer mode, clients waiting on these connections see them close only here.
  for (int fd : m_held)
    close(fd);
  close(m_listener);
  close(m_wake[0]);
  close(m_wake[1]);
}

// Returns a copy so callers can inspect it while the serving thread keeps appending.
std::vector<LoopbackHttpServer::Request> LoopbackHttpServer::requests() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_requests;
}

std::vector<LoopbackHttpServer::Request> LoopbackHttpServer::requestsTo(const std::string& pathPrefix) const {
  std::vector<Request> matching;
  // A target shorter than the prefix compares unequal, so it never matches; an empty prefix
  // matches every request.
  for (const Request& request : requests())
    if (request.target.compare(0, pathPrefix.size(), pathPrefix) == 0)
      matching.push_back(request);
  return matching;
}

void LoopbackHttpServer::serve() {
  for (;;) {
    pollfd fds[2] = {{m_listener, POLLIN, 0}, {m_wake[0], POLLIN, 0}};
    // A failed poll, for example one interrupted by a signal, is simply retried.
    if (poll(fds, 2, -1) < 0)
      continue;
    // The wake pipe is checked first, so a stop request wins over a pending connection.
    if (fds[1].revents != 0)
      return;
    if (fds[0].revents != 0) {
      const int connection = accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
      // Handled on this thread, so a slow client delays every later accept.
      if (connection >= 0)
        handle(connection);
    }
  }
}

void LoopbackHttpServer::handle(int connection) {
  std::string data;
  size_t headerEnd;
  // Headers are complete at the first blank line; bytes read past it already belong to the body.
  while ((headerEnd = data.find("\r\n\r\n")) == std::string::npos)
    if (!readMore(connection, data)) {
      close(connection);
      return;
    }
  Request request;
  const size_t lineEnd = data.find("\r\n");
  const std::string requestLine = data.substr(0, lineEnd);
  const size_t space = requestLine.find(' ');
  request.method = requestLine.substr(0, space);
  // The target lies between the first and last space: "POST /up HTTP/1.1" gives method POST and
  // target /up.
  request.target = requestLine.substr(space + 1, requestLine.rfind(' ') - space - 1);
  request.headers = data.substr(lineEnd + 2, headerEnd - lineEnd - 2);
  request.body = data.substr(headerEnd + 4);

  // A missing or non-numeric Content-Length parses as 0, so the body is only what arrived with the
  // headers.
  const size_t length = std::strtoul(request.header("Content-Length").c_str(), nullptr, 10);
  // A client that sent Expect: 100-continue waits for this interim reply before sending its body.
  // It is sent only while body bytes are still owed.
  if (request.body.size() < length && lowercase(request.header("Expect")) == "100-continue")
    sendAll(connection, "HTTP/1.1 100 Continue\r\n\r\n");
  while (request.body.size() < length)
    if (!readMore(connection, request.body)) {
      close(connection);
      return;
    }
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Recorded before any reply is sent, so a client that has its answer already finds its request
    // in requests().
    m_requests.push_back(request);
  }
  if (m_mode == Mode::NeverAnswer) {
    // Left open and unanswered until the destructor, so the client sees a stalled service.
    m_held.push_back(connection);
    return;
  }
  const std::string reply = "{\"Status\":1,\"ErrorCode\":0,\"Data\":[]}";
  sendAll(connection, "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " +
                          std::to_string(reply.size()) + "\r\nConnection: close\r\n\r\n" + reply);
  close(connection);
}

int unusedLoopbackPort() {
  int port = 0;
  close(bindLoopback(port));  // bound but never listened on, then released: connections are refused
  return port;
}
