#include "framework/uQvMisuse.h"

#include <cstdio>
#include <cstdlib>

void QvMisuse(const std::string& Message) {
    // What the program printed so far stays in front of the message.
    std::fflush(stdout);
    std::fprintf(stderr, "pellux: %s\n", Message.c_str());
    std::fflush(stderr);
    std::_Exit(QvMisuseExit);
}
