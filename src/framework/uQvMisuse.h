#pragma once
// What the library does when a program uses it in a way that cannot work, such as using
// Application before the library was set up: it names the mistake and its remedy on the
// error output and ends the program with status QvMisuseExit. It never goes on into a
// crash or an abort, so the program's user reads what went wrong rather than a signal.

#include <string>

// EX_SOFTWARE: the program itself is at fault, not its input or its machine.
inline constexpr int QvMisuseExit = 70;

// Writes "pellux: <Message>" and ends the process at once: no destructor and no exit
// handler runs, as the state they would work on is what was misused.
[[noreturn]] void QvMisuse(const std::string& Message);

// A pointer to one of the objects the library's set-up makes (Application, Screen). It
// reads and compares like the raw pointer; reaching through it while it is null is the
// misuse of a program that never set the library up, reported as such.
template <typename T>
class TQvSetUpPtr {
public:
    constexpr explicit TQvSetUpPtr(const char* Name) : FName(Name) {}
    TQvSetUpPtr(const TQvSetUpPtr&) = delete;
    TQvSetUpPtr& operator=(const TQvSetUpPtr&) = delete;

    TQvSetUpPtr& operator=(T* Value) {
        FPtr = Value;
        return *this;
    }
    operator T*() const { return FPtr; }
    T* operator->() const {
        if (FPtr == nullptr) [[unlikely]]
            QvMisuse(std::string(FName) +
                     " was used before the library was set up. Make one TPelluxApp at the start of main: "
                     "it sets the library up, and shuts it down when it ends");
        return FPtr;
    }

private:
    T* FPtr = nullptr;
    const char* FName;
};
