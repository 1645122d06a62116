#pragma once
// A small HTTP server for the transfer tests, on 127.0.0.1 at a port of its own. Each
// request gets the answer the test's handler makes: a status line, headers and the body
// in pieces, each piece flushed and followed by a pause so the client reads it apart
// (optionally with chunked transfer coding). It records every request it reads.
#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class HttpTestServer {
  public:
    struct Request {
        std::string requestLine;           // "GET /path HTTP/1.1"
        std::vector<std::string> headers;  // "Name: value"
        std::string header(const std::string& name) const;
    };
    struct Response {
        std::string status = "200 OK";
        std::vector<std::string> headers;
        std::vector<std::string> pieces;
        bool chunked = false;
        double pause = 0.05;             // seconds between pieces
        long long announcedLength = -1;  // the Content-Length sent, when not the pieces' total
    };
    using Handler = std::function<Response(const Request&)>;

    explicit HttpTestServer(Handler handler);
    ~HttpTestServer();
    HttpTestServer(const HttpTestServer&) = delete;
    HttpTestServer& operator=(const HttpTestServer&) = delete;

    int port() const { return port_; }
    std::string url(const std::string& path) const;
    std::vector<Request> requests() const;

  private:
    void serve();
    void answer(int fd);
    Handler handler_;
    int listenFd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    std::vector<Request> requests_;
    std::thread thread_;
};
