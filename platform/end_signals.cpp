/*
 * The three end signals only set a flag that EndSignalled reports, so the loop can poll for it.
 */
#include "end_signals.h"

#include <csignal>
#include <initializer_list>

#include <signal.h>

namespace platform {
namespace {

volatile std::sig_atomic_t gEndSignalled = 0;

extern "C" void OnEndSignal(int) { gEndSignalled = 1; }

}  // namespace

void CatchEndSignals() {
    struct sigaction action {};
    action.sa_handler = OnEndSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESTART resumes interrupted system calls instead of failing them with EINTR.
    action.sa_flags = SA_RESTART;
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) sigaction(sig, &action, nullptr);
}

bool EndSignalled() { return gEndSignalled != 0; }

}  // namespace platform
