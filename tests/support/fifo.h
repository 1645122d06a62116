#pragma once
// A named pipe where a file belongs. What must refuse it runs on a thread of its own, so a
// reader that does wait in its open is let go (a writer opens the pipe and writes nothing)
// and the test fails instead of hanging. Header only: test programs without the support
// library use it too.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

inline bool makeFifo(const std::string& path) { return ::mkfifo(path.c_str(), 0600) == 0; }

// True when `read` (which reads `fifo`, or a path leading to it) returned with no writer
// ever coming; false when it had to be let go after 30 s of waiting.
inline bool returnsWithoutAWriter(const std::string& fifo, const std::function<void()>& read) {
    std::atomic<bool> done{false};
    std::thread reader([&] {
        read();
        done = true;
    });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const bool byItself = done;
    while (!done) {
        const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) ::close(fd);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    reader.join();
    return byItself;
}
