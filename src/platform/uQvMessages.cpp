/*
 * Implements a message queue over shared state: PostMessage and TranslateMessage push into a deque
 * of posted messages, PostQuitMessage only sets a flag, and PeekMessage pulls from its sources in
 * a fixed order after running system timers. GetMessage and WaitMessage build on PeekMessage,
 * presenting the screen, reaping openers and waiting on the backend until the next timer deadline.
 * DispatchMessage runs timer procedures and window procedures through Guarded, which counts the
 * dispatch depth and reports exceptions instead of letting them out. The time and cursor position
 * of the last retrieved message are kept for GetMessageTime and GetMessagePos.
 */
#include "platform/uQvMessages.h"

#include <deque>

#include "platform/uQvBackend.h"
#include "platform/uQvInput.h"
#include "platform/uQvShell.h"
#include "platform/uQvTimers.h"
#include "platform/uQvWinInternal.h"
#include "platform/uQvWinState.h"

namespace {

struct TState {
    std::deque<MSG> Posted;
    // Set by PostQuitMessage and cleared only when WM_QUIT is retrieved with PM_REMOVE, so peeking
    // without removal leaves it pending.
    bool Quit = false;
    int QuitCode = 0;
    DWORD LastTime = 0;
    POINT LastPos;
    TQvExceptionHandler Handler;
    // Raised and lowered by Guarded around each procedure call.
    int DispatchDepth = 0;
};

TState& S() { return QvWinState<TState>(); }

TQvExceptionHandler& Handler() { return S().Handler; }

// A range of 0, 0 matches every message; Min 0 with Max 5 matches only 0 through 5.
bool InRange(UINT Msg, UINT Min, UINT Max) { return (Min == 0 && Max == 0) || (Msg >= Min && Msg <= Max); }

// Scans front to back, so the oldest matching message wins. Messages whose window has been
// destroyed are erased as the scan passes them, even when the filter would skip them. Messages
// with no window are kept.
bool TakePosted(MSG& Msg, HWND Filter, UINT Min, UINT Max, bool Remove) {
    auto& Q = S().Posted;
    for (auto It = Q.begin(); It != Q.end();) {
        if (It->hwnd != nullptr && QvWnd(It->hwnd) == nullptr) {
            It = Q.erase(It);
            continue;
        }
        if ((Filter == nullptr || It->hwnd == Filter) && InRange(It->message, Min, Max)) {
            Msg = *It;
            if (Remove) Q.erase(It);
            return true;
        }
        ++It;
    }
    return false;
}

std::string Describe(std::exception_ptr E) {
    try {
        std::rethrow_exception(E);
    } catch (const std::exception& X) {
        return X.what();
    } catch (...) {
        return "unknown exception";
    }
}

// Calls a procedure, keeping the loop alive whatever it throws.
template <typename F>
LRESULT Guarded(F&& Call) {
    // The destructor of Leave lowers the depth on every exit, including a rethrow, so the count
    // stays balanced.
    ++S().DispatchDepth;
    struct TLeave {
        ~TLeave() { --S().DispatchDepth; }
    } Leave;
    try {
        return Call();
    } catch (const EQvStalled&) {
        throw;
    } catch (...) {
        // Any other exception is reported, and the procedure counts as having returned 0.
        QvReportDispatchException(std::current_exception());
        return 0;
    }
}

}  // namespace

void QvReportDispatchException(std::exception_ptr E) {
    if (Handler()) {
        // The handler is copied before the call, so a handler that calls QvSetExceptionHandler
        // does not destroy the function object that is running.
        TQvExceptionHandler H = Handler();
        H(E);
    } else {
        QvBackend().ReportException(Describe(E));
    }
}

void QvSetExceptionHandler(TQvExceptionHandler H) { Handler() = std::move(H); }

BOOL PostMessage(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam) {
    // A null window is allowed and posts a message with no window.
    if (Wnd != nullptr && QvWnd(Wnd) == nullptr) return FALSE;
    MSG M;
    M.hwnd = Wnd;
    M.message = Msg;
    M.wParam = WParam;
    M.lParam = LParam;
    M.time = GetTickCount();
    GetCursorPos(&M.pt);
    S().Posted.push_back(M);
    return TRUE;
}

void PostQuitMessage(int ExitCode) {
    S().Quit = true;
    S().QuitCode = ExitCode;
}

BOOL PeekMessage(MSG* Msg, HWND Filter, UINT Min, UINT Max, UINT RemoveFlags) {
    if (Msg == nullptr) return FALSE;
    // Only the PM_REMOVE bit decides whether the message leaves its source.
    const bool Remove = (RemoveFlags & PM_REMOVE) != 0;
    QvRunSysTimers(QvInputPendingSince());
    MSG M;
    bool Got = TakePosted(M, Filter, Min, Max, Remove);
    // WM_QUIT comes only when no posted message matched, there is no window filter and the range
    // covers WM_QUIT. For example, Min = Max = WM_PAINT hides it.
    if (!Got && S().Quit && Filter == nullptr && InRange(WM_QUIT, Min, Max)) {
        M = MSG{};
        M.message = WM_QUIT;
        M.wParam = static_cast<WPARAM>(S().QuitCode);
        M.time = GetTickCount();
        GetCursorPos(&M.pt);
        if (Remove) S().Quit = false;
        Got = true;
    }
    if (!Got) Got = QvTakeInput(M, Filter, Min, Max, Remove);
    // Taking input may have posted something (WM_MOUSELEAVE for a pointer that left).
    if (!Got) Got = TakePosted(M, Filter, Min, Max, Remove);
    // Painting takes no remove flag.
    if (!Got) Got = QvTakePaint(M, Filter, Min, Max);
    if (!Got) Got = QvTakeTimer(M, Filter, Min, Max, Remove);
    if (!Got) return FALSE;
    // Paint and timer messages are stamped when they are retrieved, not when they became due.
    if (M.message == WM_TIMER || M.message == WM_PAINT) {
        M.time = GetTickCount();
        GetCursorPos(&M.pt);
    }
    *Msg = M;
    // Updated on every successful peek, including PM_NOREMOVE.
    S().LastTime = M.time;
    S().LastPos = M.pt;
    return TRUE;
}

BOOL WaitMessage() {
    MSG M;
    // A message that can already be retrieved is left where it is, and the call returns at once.
    if (PeekMessage(&M, nullptr, 0, 0, PM_NOREMOVE)) return TRUE;
    QvScreenPresent();
    QvReapOpeners();
    std::optional<uint64_t> Deadline = QvNextTimerDeadline();
    QvBackend().Wait(Deadline);
    return TRUE;
}

BOOL GetMessage(MSG* Msg, HWND Filter, UINT Min, UINT Max) {
    if (Msg == nullptr) return FALSE;
    while (!PeekMessage(Msg, Filter, Min, Max, PM_REMOVE)) {
        std::optional<uint64_t> Deadline = QvNextTimerDeadline();
        // A due timer the filter hides must not turn the wait into a busy loop.
        if (Deadline && *Deadline <= QvBackend().Now()) Deadline.reset();
        QvScreenPresent();
        QvReapOpeners();
        QvBackend().Wait(Deadline);
    }
    // Returns FALSE only for WM_QUIT, whose wParam carries the exit code.
    return Msg->message != WM_QUIT;
}

BOOL TranslateMessage(const MSG* Msg) {
    if (Msg == nullptr) return FALSE;
    // Key-up messages return TRUE without posting anything. Any message that is not a key message
    // returns FALSE.
    if (Msg->message != WM_KEYDOWN && Msg->message != WM_SYSKEYDOWN) {
        return Msg->message == WM_KEYUP || Msg->message == WM_SYSKEYUP;
    }
    const int Vk = static_cast<int>(Msg->wParam);
    const bool Ctrl = GetKeyState(VK_CONTROL) < 0;
    const bool Shift = GetKeyState(VK_SHIFT) < 0;
    // Alt is read from the message's lParam, while Ctrl and Shift come from the current key state.
    const bool Alt = (Msg->lParam & KF_ALTDOWN_BIT) != 0;
    Char C = 0;
    switch (Vk) {
        case VK_BACK: C = 8; break;
        case VK_TAB: C = 9; break;
        case VK_RETURN: C = 13; break;
        case VK_ESCAPE: C = 27; break;
        default:
            // Ctrl+C gives 3 ('C' - 'A' + 1). Alt+C gives 'c' ('C' + 32), or 'C' with Shift.
            // Ctrl+Alt together gives nothing.
            if (Vk >= 'A' && Vk <= 'Z') {
                if (Ctrl && !Alt)
                    C = static_cast<Char>(Vk - 'A' + 1);
                else if (Alt && !Ctrl)
                    C = static_cast<Char>(Shift ? Vk : Vk + 32);
            } else if (Vk >= '0' && Vk <= '9' && Alt && !Ctrl) {
                C = static_cast<Char>(Vk);
            }
    }
    // Keys that make no character still return TRUE.
    if (C == 0) return TRUE;
    MSG M = *Msg;
    // WM_SYSKEYDOWN turns into WM_SYSCHAR; WM_KEYDOWN turns into WM_CHAR.
    M.message = Msg->message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR;
    M.wParam = C;
    // Pushing to the front makes the character the next message retrieved, ahead of older posted
    // ones.
    S().Posted.push_front(M);
    return TRUE;
}

LRESULT DispatchMessage(const MSG* Msg) {
    if (Msg == nullptr) return 0;
    if (Msg->message == WM_TIMER) {
        // A timer that has been killed is dropped, even when it was posted.
        if (!QvTimerExists(Msg->hwnd, Msg->wParam)) return 0;
        // Only the procedure the timer was set with is called; any other lParam (a posted
        // WM_TIMER can carry anything) goes to the window as a plain value.
        const TIMERPROC Proc = QvTimerProc(Msg->hwnd, Msg->wParam);
        if (Proc != nullptr && Msg->lParam == reinterpret_cast<LPARAM>(Proc)) {
            return Guarded([&] {
                Proc(Msg->hwnd, WM_TIMER, Msg->wParam, Msg->time);
                return LRESULT{0};
            });
        }
    }
    TQvWnd* W = QvWnd(Msg->hwnd);
    // Unknown or destroyed windows, and posted messages with no window, return 0.
    if (W == nullptr) return 0;
    const LRESULT R = Guarded([&] { return QvCallProc(W, Msg->message, Msg->wParam, Msg->lParam); });
    // Runs after the window procedure, including one that threw anything but EQvStalled.
    if (Msg->message == WM_PAINT) QvPaintDispatched(Msg->hwnd);
    return R;
}

int QvDispatchDepth() { return S().DispatchDepth; }

DWORD GetMessageTime() { return S().LastTime; }

// MAKELPARAM packs X into the low word and Y into the high word.
DWORD GetMessagePos() { return static_cast<DWORD>(MAKELPARAM(S().LastPos.X, S().LastPos.Y)); }
