#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace nettest {

struct HttpRequest {
  std::string method;
  std::string target;  // path and query, as sent
  std::string host;    // the Host header
  std::string contentType;
  std::string body;
};

struct HttpReply {
  enum class Mode {
    Answer,  // answer at once
    Hold,    // answer once release() is called
    Silent,  // accept, read, never answer
  };
  int status = 200;
  std::string body;
  Mode mode = Mode::Answer;
};

// A small HTTP/1.1 server on 127.0.0.1 with an ephemeral port; one thread per connection, all joined by
// stop(). Every request is recorded before the handler's reply is sent.
class LoopbackServer {
 public:
  using Handler = std::function<HttpReply(const HttpRequest&)>;

  explicit LoopbackServer(Handler handler = {});
  ~LoopbackServer();
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  int port() const { return m_port; }
  void setHandler(Handler handler);
  std::vector<HttpRequest> requests();
  std::size_t requestCount();
  // Waits until at least n requests have been recorded.
  bool waitForRequests(std::size_t n, std::chrono::milliseconds timeout = std::chrono::seconds(10));
  // Lets every held request (now and later) answer.
  void release();
  void stop();

  // A loopback port on which nothing listens.
  static int unusedPort();

 private:
  void acceptLoop();
  void serve(int fd);
  bool readRequest(int fd, HttpRequest& request);

  Handler m_handler;
  int m_listenFd = -1;
  int m_wakePipe[2] = {-1, -1};
  int m_port = 0;
  std::atomic<bool> m_stopping{false};
  std::thread m_acceptThread;
  std::mutex m_mutex;
  std::condition_variable m_changed;
  std::vector<HttpRequest> m_requests;
  std::vector<std::thread> m_connections;
  bool m_released = false;
};

}  // namespace nettest
