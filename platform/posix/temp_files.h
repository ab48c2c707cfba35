// The temporary files an output is being written to, kept where a signal
// handler can reach them: a program that a stop signal ends on the spot
// (korvella-render) removes them first, so a stopped run leaves neither a
// half-written file under the final name nor a temporary one beside it.
#pragma once

// The atomic file writer's open of a new temporary file (O_EXCL, as open
// returns it) and its end, once the file is renamed or removed. Tracking
// starts with the open, with the stop signals held off in between, so no
// signal finds a file that is not yet tracked. A path that does not fit, or
// a full table, is simply not tracked.
int TempFiles_Open(const char* path);
void TempFiles_Remove(const char* path);

// SIGTERM always, SIGINT and SIGHUP unless they were ignored at the start:
// unlink every tracked file, then end by the same signal with its default
// action, so the exit status still says which signal it was.
void RemoveTempFilesOnStopSignals();
