// The progress of a long run, on a terminal only: one line on stderr,
// rewritten in place (frames done of all, frames a second, time left) and
// finished at the end; nothing at all when stderr is a file or a pipe, so
// that logs and tests stay clean.
#pragma once

#include "platform/headless/frame_stats.h"

struct Progress {
  bool shown = false;     // stderr is a terminal and the line is wanted
  bool onScreen = false;  // a line is there now, without its newline
  int frames = 0;         // of the whole run
  Clock::time_point started{}, lastDrawn{};
};

// Shown when stderr is a terminal and wanted (not with --bench, whose
// figures are the output).
void StartProgress(Progress& progress, int frames, bool wanted);
// After frame `frame` (1-based): the line, at most a few times a second.
void NoteProgress(Progress& progress, int frame);
// The last line, with a newline: how many frames and how long; with done
// false the line is cleared instead.
void EndProgress(Progress& progress, int framesDone, bool done);
// Clears the line, if one is there, before another message on stderr.
void ClearProgressLine();
