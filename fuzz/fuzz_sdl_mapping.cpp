// The SDL backend's mapping of keys, typed text and the desktop's dpi, driven by arbitrary
// bytes read as a script of events: keys map to virtual keys of one byte, a plain
// character is one character, a composition's state follows its events, and a dpi is
// one a desktop may have.
#include "platform/backends/sdl/uQvSdlMapping.h"
#include "platform/uQvStrUtils.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace {

void Check(bool Condition) {
    if (!Condition) std::abort();
}

// Reads the script's values; past the end everything is zero.
struct TScript {
    const uint8_t* Data;
    size_t Size;
    size_t At = 0;
    bool More() const { return At < Size; }
    uint8_t Byte() { return At < Size ? Data[At++] : 0; }
    template <typename T>
    T Value() {
        T V{};
        const size_t N = std::min(sizeof(T), Size - std::min(At, Size));
        std::memcpy(&V, Data + At, N);
        At += N;
        return V;
    }
    std::string_view Text() {
        const size_t N = std::min<size_t>(Byte() % 16, Size - std::min(At, Size));
        const std::string_view T(reinterpret_cast<const char*>(Data + At), N);
        At += N;
        return T;
    }
};

// A string of exactly one character: one unit, or a surrogate pair.
bool OneCharacter(const String& S) {
    if (S.size() == 1) return !(S[0] >= 0xD800 && S[0] <= 0xDFFF);
    return S.size() == 2 && S[0] >= 0xD800 && S[0] <= 0xDBFF && S[1] >= 0xDC00 && S[1] <= 0xDFFF;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    TScript S{Data, Size};
    TQvSdlTextState State;
    while (S.More()) {
        switch (S.Byte() % 4) {
            case 0: {
                const auto Code = static_cast<SDL_Scancode>(S.Value<uint16_t>() % SDL_NUM_SCANCODES);
                const auto Sym = S.Value<SDL_Keycode>();
                const auto Mods = S.Value<Uint16>();
                const TQvSdlKey Key = QvSdlMapKey(Code, Sym, Mods);
                Check(Key.Vk >= 0 && Key.Vk <= 0xFF);
                Check(QvSdlMapKey(Code, Sym, Mods) == Key);
                break;
            }
            case 1: {
                const std::string_view Text = S.Text();
                const TQvSdlTextAction A = State.Editing(Text);
                Check(State.Composing() == !Utf8ToString(Text).empty());
                Check(A.Kind == TQvSdlTextAction::None || A.Kind == TQvSdlTextAction::Composition);
                break;
            }
            case 2: {
                const auto Mods = S.Value<Uint16>();
                const TQvSdlTextAction A = State.Input(S.Text(), Mods);
                Check(!State.Composing());
                if (A.Kind == TQvSdlTextAction::Chars) Check(OneCharacter(A.Text));
                if (A.Kind == TQvSdlTextAction::Commit) Check(!A.Text.empty());
                break;
            }
            default: {
                const auto Measured = S.Value<float>();
                const UINT Dpi = QvSdlChooseDpi(Measured, S.Text());
                Check(Dpi >= 48 && Dpi <= 960);
                break;
            }
        }
    }
    return 0;
}
