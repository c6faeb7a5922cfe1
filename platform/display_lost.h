#pragma once
// The X server going away under a running program: Xlib's own handler calls exit(), whose
// static destructors then tear windows down over the dead connection and wait forever for a
// reply. Call once the video subsystem is up: from then on a lost display connection ends the
// program at once with status 1, running no destructor and saving nothing.
namespace platform {

void EndAtOnceWhenDisplayLost();

}  // namespace platform
