#pragma once
// A small HTTP/1.1 server on 127.0.0.1 with an ephemeral port that records every request. It either answers each
// request with a JSON success reply or, to stand for a stalled service, reads requests and never answers.

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class LoopbackHttpServer {
public:
  enum class Mode { Answer, NeverAnswer };

  struct Request {
    std::string method;
    std::string target;
    std::string headers;  // the raw header block
    std::string body;

    std::string header(const std::string& name) const;
    // The contents of one field of a multipart/form-data body, or "" when there is none.
    std::string formField(const std::string& name) const;
  };

  explicit LoopbackHttpServer(Mode mode = Mode::Answer);
  ~LoopbackHttpServer();
  LoopbackHttpServer(const LoopbackHttpServer&) = delete;
  LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

  int port() const { return m_port; }
  std::vector<Request> requests() const;
  std::vector<Request> requestsTo(const std::string& pathPrefix) const;

private:
  void serve();
  void handle(int connection);

  Mode m_mode;
  int m_listener = -1;
  int m_wake[2] = {-1, -1};
  int m_port = 0;
  std::vector<int> m_held;  // connections left unanswered
  mutable std::mutex m_mutex;
  std::vector<Request> m_requests;
  std::thread m_thread;
};

// A loopback port with nothing listening on it.
int unusedLoopbackPort();
