// A library in the place of the sub-frame library that lacks its export.

extern "C" int SubFrameVersion() { return 1; }
