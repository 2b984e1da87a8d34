#pragma once
// Files compiled into the program as named resources (stored layouts, built-in skin
// images). The build adds them with qv_add_resources(); lookup is by name, without regard
// to ASCII case, as on the original platform.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

struct TQvResource {
    const char* Name;
    const uint8_t* Data;
    size_t Size;
};

// The resource of that name, or nullptr.
const TQvResource* FindQvResource(std::string_view Name);
// Every resource linked into the program (its shared library included), each module's in
// link order, the libraries' before the program's.
std::vector<const TQvResource*> AllQvResources();

// The entries of one qv_add_resources() call. Its generated unit registers them when the
// module holding them is loaded, so a shared library finds the program's resources and
// the program the library's. Nothing else calls this.
struct TQvResourceBlock {
    const TQvResource* First;
    const TQvResource* Last;
    TQvResourceBlock* Next;
};
void QvAddResourceBlock(TQvResourceBlock* Block);
