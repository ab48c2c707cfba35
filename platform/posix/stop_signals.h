// The stop signals of the Linux hosts: SIGTERM (the daemon's and the idle
// tool's way to end a saver), SIGINT and SIGHUP. The handler only notes the
// signal and wakes the host's wait through a pipe; the host then tears the
// saver down in order and ends by the same signal.
#pragma once

#include <csignal>

// The signal that asked us to stop, or 0.
extern volatile std::sig_atomic_t stopSignal;

// The stop signals, as the hosts and the tools catch them.
constexpr int kStopSignals[] = {SIGTERM, SIGINT, SIGHUP};

// Catches SIGTERM always, SIGINT and SIGHUP unless they were ignored when we
// started (nohup, a shell's background job), noting the signal for the
// host. No SA_RESTART: a sleep or a wait ends at once.
void InstallStopSignals();
// The same rule with another handler, which runs with every stop signal
// held off.
void CatchStopSignals(void (*handler)(int));
bool SignalIgnored(int number);  // its disposition is SIG_IGN
// Restores the signal's default action and raises it; returns only if the
// signal does not end the process.
void EndBySignal(int number);

// The read end of the pipe a stop signal writes to, for poll; -1 before
// InstallStopSignals.
int StopSignalFd();
void DrainStopSignalFd();

// Defined by each host that uses these: a stop signal arrived, or the
// host's window went away, so nothing more may be drawn or waited for.
bool StopRequested();
