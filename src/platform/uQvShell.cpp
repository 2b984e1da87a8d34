/*
 * Starts the desktop's opener for an address and keeps each started process id in one list until
 * the message loop reaps the ones that have ended.
 */
#include "platform/uQvShell.h"

#include <algorithm>

#include "platform/uQvBackend.h"
#include "platform/uQvFiles.h"

namespace {

// Handlers started and not yet reaped. One thread, so a plain list.
std::vector<int>& Running() {
    static std::vector<int> List;
    return List;
}

}  // namespace

bool ShellOpen(const String& Address) {
    // An empty address fails at once and never reaches the backend.
    if (Address.empty()) return false;
    return QvBackend().OpenAddress(Address);
}

bool QvSpawnDesktopOpener(const String& Address) {
    const int Pid = SpawnProcess(u"xdg-open", {Address}, true);
    if (Pid < 0) return false;
    Running().push_back(Pid);
    return true;
}

void QvReapOpeners() {
    std::vector<int>& List = Running();
    // Keeps only the ids for which ProcessEnded is false.
    List.erase(std::remove_if(List.begin(), List.end(), ProcessEnded), List.end());
}

int QvOpenersRunning() { return static_cast<int>(Running().size()); }
