// Writes the program's icon, the product mark in the sizes desktops ask for, as
// <folder>/<size>.png (the install puts them in the desktop's icon theme).
// Usage: qv_program_icon <folder>
#include <cstdio>
#include <exception>
#include <string>

#include "app/uProgram.h"
#include "platform/backends/headless/uQvHeadless.h"
#include "platform/uQvPng.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: qv_program_icon <folder>\n");
        return 2;
    }
    QvInstallHeadless();
    AppInit();
    int Status = 0;
    try {
        const std::vector<TQvIconPicture> Pictures = ProgramIconPictures();
        if (Pictures.empty()) throw EQvError("the product mark is missing from the skin images");
        for (const TQvIconPicture& P : Pictures)
            SavePngToFile(Utf8ToString(std::string(argv[1]) + "/" + std::to_string(P.Width) + ".png"), P.Pixels.data(),
                          P.Width, P.Height);
    } catch (const std::exception& E) {
        std::fprintf(stderr, "qv_program_icon: %s\n", E.what());
        Status = 1;
    }
    AppShutdown();
    return Status;
}
