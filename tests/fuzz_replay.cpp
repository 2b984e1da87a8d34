// Replays inputs through a fuzz target's own checks, without libFuzzer: every file of the
// folders given, in name order (a folder that does not exist holds none). A failed check
// aborts the program and a hang meets the test's timeout, as in a fuzz run.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size);
// Only some targets set themselves up first.
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* Argc, char*** Argv);

int main(int Argc, char** Argv) {
    namespace fs = std::filesystem;
    std::vector<fs::path> Inputs;
    for (int I = 1; I < Argc; ++I) {
        std::error_code Error;
        for (const fs::directory_entry& E : fs::directory_iterator(Argv[I], Error))
            if (E.is_regular_file()) Inputs.push_back(E.path());
    }
    if (Inputs.empty()) {
        std::fprintf(stderr, "no inputs to replay in the folders given\n");
        return 1;
    }
    std::sort(Inputs.begin(), Inputs.end());
    if (LLVMFuzzerInitialize) LLVMFuzzerInitialize(&Argc, &Argv);
    for (const fs::path& P : Inputs) {
        std::ifstream In(P, std::ios::binary);
        const std::string Bytes((std::istreambuf_iterator<char>(In)), {});
        std::fprintf(stderr, "%s\n", P.filename().c_str());
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(Bytes.data()), Bytes.size());
    }
    std::printf("replayed %zu inputs\n", Inputs.size());
    return 0;
}
