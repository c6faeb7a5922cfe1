#pragma once
// Terminate, interrupt and hang-up signals as a request to end that the program's loop looks at,
// instead of the end at once that leaves nothing behind.
namespace platform {

// Call first thing, so a signal at any moment of the start-up is kept for the loop.
void CatchEndSignals();
bool EndSignalled();

}  // namespace platform
