#pragma once
// The turned pictures of trembling cells. A trembling list turns every cell by a few
// degrees on each frame, and turning is the dearest step of its paint; a cell shows the
// same few pictures over and over, so each one is turned once. A picture is reused only
// when the cell's unturned pixels equal those it was turned from, so what is drawn is
// always exactly what turning would give.

#include <map>
#include <memory>
#include <unordered_map>

#include "draw/uQvSurface.h"

class TQvTurnCache {
public:
    // Cell turned by Angle degrees (as TurnImage turns it), kept for Key until the next
    // round passes Key by or Cell's pixels change.
    TSurface32& Turned(const void* Key, const TSurface32& Cell, int Angle);
    // Key's pictures stay for the next round although it was not turned in this one (a
    // cell passing through its upright position).
    void Keep(const void* Key);
    // A new round of paints begins: what the last round neither used nor kept is let go.
    void NewRound();
    size_t Count() const { return FEntries.size(); }

private:
    struct TEntry {
        TSurface32 Plain;
        std::map<int, std::unique_ptr<TSurface32>> Turned;
        bool Used = false;
    };
    std::unordered_map<const void*, TEntry> FEntries;
};
