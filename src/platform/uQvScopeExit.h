#pragma once
// Runs a step when the scope is left, normally or by an exception: what a
// `catch (...) { restore; throw; }` block followed by the same restore does, written once.
// A step that throws on a normal exit passes its exception on; while an exception already
// unwinds, the step's own is dropped (a second one would end the program).

#include <exception>
#include <utility>

template <class TStep>
class TQvScopeExit {
public:
    explicit TQvScopeExit(TStep Step) : FStep(std::move(Step)), FUnwinding(std::uncaught_exceptions()) {}
    ~TQvScopeExit() noexcept(false) {
        if (std::uncaught_exceptions() == FUnwinding) {
            FStep();
            return;
        }
        try {
            FStep();
        } catch (...) {
        }
    }
    TQvScopeExit(const TQvScopeExit&) = delete;
    TQvScopeExit& operator=(const TQvScopeExit&) = delete;

private:
    TStep FStep;
    int FUnwinding;
};
