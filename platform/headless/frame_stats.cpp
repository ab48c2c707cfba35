#include "platform/headless/frame_stats.h"

#include <sys/resource.h>

#include <unistd.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>

namespace {

// The value below which the given share of the samples lies (nearest rank).
double Percentile(std::vector<double>& samples, double share) {
  if (samples.empty()) return 0;
  std::sort(samples.begin(), samples.end());
  // Adding just under 1 rounds up without pushing a whole product one rank too far: 5 samples at
  // 0.5 give 3.499999, rank 3; 10 at 0.5 give 5.999999, rank 5.
  std::size_t rank = static_cast<std::size_t>(share * samples.size() + 0.999999);
  if (rank < 1) rank = 1;
  return samples[std::min(rank, samples.size()) - 1];
}

void Line(std::FILE* out, const char* name, std::vector<double>& samples) {
  const double median = Percentile(samples, 0.5);
  const double p90 = Percentile(samples, 0.9);
  std::fprintf(out, "%-16s median %8.3f ms   p90 %8.3f ms\n", name, median, p90);
}

// A count per frame: its median and p90, and the whole run's sum, which
// moves with any frame's change.
void CountLine(std::FILE* out, const char* name, std::vector<double>& samples) {
  double total = 0;
  for (double v : samples) total += v;
  const double median = Percentile(samples, 0.5);
  const double p90 = Percentile(samples, 0.9);
  std::fprintf(out, "%-16s median %12.0f   p90 %12.0f   total %15.0f\n", name, median, p90, total);
}

// The process's resident memory now; 0 if it cannot be read.
double ResidentMiB() {
  std::FILE* f = std::fopen("/proc/self/statm", "r");
  if (!f) return 0;
  unsigned long size = 0, resident = 0;
  // The first two fields of statm are total and resident size, counted in pages, hence the page
  // size below.
  const bool ok = std::fscanf(f, "%lu %lu", &size, &resident) == 2;
  std::fclose(f);
  return ok ? resident * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0) : 0;
}

}  // namespace

void ReserveFrames(FrameStats& stats, int frames) {
  for (auto* v : {&stats.frameMs, &stats.updateMs, &stats.drawMs, &stats.restMs, &stats.fragments, &stats.vertices,
                  &stats.primitives, &stats.samples})
    v->reserve(static_cast<std::size_t>(frames));
  stats.residentMiB.reserve(static_cast<std::size_t>(frames) / 1000 + 60);
}

void NoteMinutes(std::FILE* out, FrameStats& stats, std::uint32_t tick) {
  while (tick - stats.startTick >= 60000u * (stats.residentMiB.size() + 1)) {
    stats.residentMiB.push_back(ResidentMiB());
    std::fprintf(out, "resident after %3zu min %8.1f MiB", stats.residentMiB.size(), stats.residentMiB.back());
#if defined(__GLIBC__)
    // What the program and the driver hold on the heap, to tell their
    // working set from freed memory the allocator keeps resident.
    const struct mallinfo2 m = mallinfo2();
    std::fprintf(out, "   heap in use %7.1f MiB", (m.uordblks + m.hblkhd) / (1024.0 * 1024.0));
#endif
    std::fputc('\n', out);
    std::fflush(out);
  }
}

void AddFrame(FrameStats& stats, double frameMs, double updateMs, double drawMs, int particles) {
  stats.frameMs.push_back(frameMs);
  stats.updateMs.push_back(updateMs);
  stats.drawMs.push_back(drawMs);
  // Held at zero in case the two passes add up to more than the frame: 5.0 - 3.0 - 2.1 gives 0,
  // not -0.1.
  stats.restMs.push_back(std::max(0.0, frameMs - updateMs - drawMs));
  stats.peakParticles = std::max(stats.peakParticles, particles);
}

void AddCounts(FrameStats& stats, const FrameCounts& counts) {
  stats.fragments.push_back(static_cast<double>(counts.fragments));
  stats.vertices.push_back(static_cast<double>(counts.vertices));
  stats.primitives.push_back(static_cast<double>(counts.primitives));
  stats.samples.push_back(static_cast<double>(counts.samples));
}

void PrintStats(std::FILE* out, FrameStats& stats) {
  std::fprintf(out, "frames           %zu\n", stats.frameMs.size());
  std::fprintf(out, "start-up         %8.3f ms to the first swap\n", stats.startupMs);
  Line(out, "frame", stats.frameMs);
  Line(out, "particle update", stats.updateMs);
  Line(out, "particle draw", stats.drawMs);
  Line(out, "rest", stats.restMs);
  if (!stats.fragments.empty()) {
    // Per frame; "fragments" are those the driver shaded, "pixels written"
    // those that passed the depth test and were blended or stored.
    CountLine(out, "fragments", stats.fragments);
    CountLine(out, "pixels written", stats.samples);
    CountLine(out, "vertices", stats.vertices);
    CountLine(out, "primitives", stats.primitives);
  }
  std::fprintf(out, "peak particles   %d\n", stats.peakParticles);
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::fprintf(out, "peak resident    %.1f MiB\n", usage.ru_maxrss / 1024.0);  // ru_maxrss is in KiB
  const std::vector<double>& r = stats.residentMiB;
  if (r.size() >= 2 && r[0] > 0)
    std::fprintf(out, "resident growth  %+.1f %% from minute 1 to the most, over %zu minutes\n",
                 100.0 * (*std::max_element(r.begin(), r.end()) / r[0] - 1.0), r.size());
}
