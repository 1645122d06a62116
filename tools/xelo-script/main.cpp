// xelo-script [--to PROGRAM] [TEXT]
//
// Sends TEXT (or, without it, standard input) to a running Xelo program (default "Xelo";
// "XelosoundA", "Glidewave", ...) and prints the status it answers and what it means
// ("-1728 no such document or window"), then, on a line of its own, what the script gave
// when it gave anything (the value of a "get" or "count" script). Exit code 0 when the
// program answered 0, 1 when it answered an error, 2 when no program of that name runs on
// the session bus.
#include <cstdio>
#include <iostream>
#include <iterator>
#include <string>

#include "platform/script/runner.h"
#include "platform/script/script_bus.h"

int main(int argc, char** argv) {
    std::string program = "Xelo";
    std::string text;
    bool haveText = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--to" && i + 1 < argc) {
            program = argv[++i];
        } else if (arg == "--help" || arg == "-h") {
            std::fprintf(stderr, "usage: xelo-script [--to PROGRAM] [TEXT]\n");
            return 0;
        } else {
            text = arg;
            haveText = true;
        }
    }
    if (!haveText) text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    std::string reply;
    const int status = platform::callRunScript(program, text, &reply);
    std::printf("%d %s\n", status, platform::statusMeaning(status));
    if (status == 0 && !reply.empty()) std::printf("%s\n", reply.c_str());
    if (status == platform::procNotFound) {
        std::fprintf(stderr, "xelo-script: %s is not running on the session bus\n", program.c_str());
        return 2;
    }
    return status == 0 ? 0 : 1;
}
