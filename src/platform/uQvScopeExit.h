#pragma once
// Runs a step when the scope is left, normally or by an exception: what a
// `catch (...) { restore; throw; }` block does, written once. The step must not throw.

#include <utility>

template <class TStep>
class TQvScopeExit {
public:
    explicit TQvScopeExit(TStep Step) : FStep(std::move(Step)) {}
    ~TQvScopeExit() { FStep(); }
    TQvScopeExit(const TQvScopeExit&) = delete;
    TQvScopeExit& operator=(const TQvScopeExit&) = delete;

private:
    TStep FStep;
};
