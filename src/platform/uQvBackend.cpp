/*
 * Holds the one process-wide backend, installing a headless one on first use. The date-and-time
 * "now" source is pointed at BackendNow, which turns the backend's wall clock into a TDateTime day
 * number.
 */
#include "platform/uQvBackend.h"

#include "platform/backends/headless/uQvHeadless.h"
#include "platform/uQvDateTime.h"
#include "platform/uQvShell.h"

namespace {
std::unique_ptr<TQvBackend>& Current() {
    // A function-local static is created on first call, whatever the order of static
    // initialization.
    static std::unique_ptr<TQvBackend> Backend;
    return Backend;
}

// The date and time of the backend's wall clock (virtual in the headless backend).
TDateTime BackendNow() {
    constexpr int64_t MsPerDay = 86400000;
    constexpr int64_t UnixEpochDays = 25569;  // 1970-01-01 as a day number
    const int64_t Ms = QvBackend().WallClock();
    // Floor division keeps times before 1970 right: Ms = -1 gives Days 0 and Rest -1, corrected to
    // Days -1 and Rest 86399999, so just before midnight of day 25568.
    int64_t Days = Ms / MsPerDay, Rest = Ms % MsPerDay;
    if (Rest < 0) {
        Rest += MsPerDay;
        --Days;
    }
    return static_cast<TDateTime>(Days + UnixEpochDays) + static_cast<TDateTime>(Rest) / MsPerDay;
}
}  // namespace

bool TQvBackend::OpenAddress(const String& Address) { return QvSpawnDesktopOpener(Address); }

TQvBackend& QvBackend() {
    auto& B = Current();
    if (!B) {
        B = std::make_unique<TQvHeadless>();
        // The now source is set together with the first backend so date queries follow its clock,
        // which is virtual in the headless backend.
        SetNowSource(BackendNow);
    }
    return *B;
}

void QvSetBackend(std::unique_ptr<TQvBackend> Backend) {
    // Assigning destroys the previous backend.
    Current() = std::move(Backend);
    SetNowSource(BackendNow);
}
