#pragma once
// Opening a document or web address with the desktop's default handler (ShellExecuteW
// with the default verb). On a display the handler is xdg-open, started in a session of
// its own and never waited for: the message loop reaps it once it has ended. The headless
// backend only records the address.

#include <vector>

#include "platform/uQvBase.h"

// False when no handler could be started (xdg-open missing); the caller tells the user.
bool ShellOpen(const String& Address);
// Starts xdg-open for Address (what a display backend does); false when it cannot start.
bool QvSpawnDesktopOpener(const String& Address);
// Collects the handlers that have ended; the message loop calls it before it waits.
void QvReapOpeners();
// Handlers started and not yet reaped.
int QvOpenersRunning();
