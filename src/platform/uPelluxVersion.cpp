/*
 * Returns the version text the build defines as PELLUX_VERSION_STRING.
 */
#include "platform/uPelluxVersion.h"

const char* PelluxVersion() { return PELLUX_VERSION_STRING; }
