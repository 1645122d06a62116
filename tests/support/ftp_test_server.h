#pragma once
// An FTP server for the transfer tests: Debian's pyftpdlib (/usr/bin/python3, the
// python3-pyftpdlib package) on 127.0.0.1 at a free port, serving a folder with write
// access for one user. Started by the test, ended (and waited for) when it goes.
#include <sys/types.h>

#include <filesystem>
#include <string>

class FtpTestServer {
  public:
    FtpTestServer(std::filesystem::path folder, std::string user, std::string password);
    ~FtpTestServer();
    FtpTestServer(const FtpTestServer&) = delete;
    FtpTestServer& operator=(const FtpTestServer&) = delete;

    // Whether the server answers (false where pyftpdlib is not installed).
    bool running() const { return running_; }
    int port() const { return port_; }
    // "ftp://127.0.0.1:PORT/" followed by the path.
    std::string url(const std::string& path = "") const;
    const std::filesystem::path& folder() const { return folder_; }

  private:
    std::filesystem::path folder_;
    pid_t pid_ = -1;
    int port_ = 0;
    bool running_ = false;
};
