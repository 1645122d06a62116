#pragma once
// A session bus daemon of the test's own, so players served and called by a test never meet
// the machine's. While it lives it is the process's session bus (children started meanwhile
// inherit it); it is ended by its process id.
#include <sys/types.h>

#include <string>

struct PrivateBus {
    std::string address;
    pid_t pid = 0;

    // False when no daemon could be started (the environment is left as it was).
    bool start();
    ~PrivateBus();

  private:
    std::string previous_;
    bool hadPrevious_ = false;
    bool installed_ = false;
};
