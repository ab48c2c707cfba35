// The saver's requests, read from libwayland's own trace (WAYLAND_DEBUG), as
// a compositor stricter than sway 1.7 would judge them: a layer surface on
// every output; no buffer on a layer surface before its first configure is
// acknowledged; every buffer a whole number of pixels per point at the
// surface's scale; and on every output a buffer that covers the whole size
// the compositor configured. Two outputs, one of scale 2.
#include <signal.h>

#include <cstdio>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "wayland_harness.h"

namespace {

// One request or event of the trace: "[time]  -> wl_surface@3.attach(wl_buffer@24, 0, 0)".
struct TraceLine {
  bool request = false;
  std::string object;  // "wl_surface@3"
  std::string name;    // "attach"
  std::string args;    // "wl_buffer@24, 0, 0"
};

bool ParseTraceLine(const std::string& line, TraceLine* out) {
  const std::size_t close = line.find("] ");
  const std::size_t open = line.find('(');
  if (line.empty() || line[0] != '[' || close == std::string::npos || open == std::string::npos) return false;
  std::string call = line.substr(close + 2, open - close - 2);
  while (!call.empty() && call[0] == ' ') call.erase(0, 1);
  out->request = call.rfind("-> ", 0) == 0;
  if (out->request) call.erase(0, 3);
  const std::size_t dot = call.find('.');
  if (dot == std::string::npos) return false;
  out->object = call.substr(0, dot);
  out->name = call.substr(dot + 1);
  out->args = line.substr(open + 1, line.rfind(')') - open - 1);
  return true;
}

// The object names an argument list holds, in order ("new id wl_buffer@24" too).
std::vector<std::string> Objects(const std::string& args) {
  std::vector<std::string> names;
  std::istringstream in(args);
  for (std::string word; in >> word;) {
    if (!word.empty() && word.back() == ',') word.pop_back();
    if (word.find('@') != std::string::npos && word[0] != '[') names.push_back(word);
  }
  return names;
}

std::vector<int> Numbers(const std::string& args) {
  std::vector<int> numbers;
  std::istringstream in(args);
  for (std::string word; std::getline(in, word, ',');) {
    int n = 0;
    char rest = 0;
    if (std::sscanf(word.c_str(), " %d%c", &n, &rest) == 1) numbers.push_back(n);
  }
  return numbers;
}

struct SurfaceState {
  std::string layer;  // its layer surface
  std::string output;
  bool acked = false;
  int scale = 1, pendingScale = 1;
  std::string pendingBuffer;
  int configuredWidth = 0, configuredHeight = 0;  // points
  bool covered = false;                           // a committed buffer the configured size
};

// The faults a stricter compositor would end the client for, or show as an
// uncovered output; empty when there are none.
std::string StrictFaults(const std::string& trace) {
  std::map<std::string, std::pair<int, int>> buffers;  // size in pixels
  std::map<std::string, SurfaceState> surfaces;
  std::map<std::string, std::string> surfaceOfLayer;
  std::set<std::string> outputs, outputsCovered;
  std::ostringstream faults;
  std::istringstream in(trace);
  for (std::string line; std::getline(in, line);) {
    TraceLine t;
    if (!ParseTraceLine(line, &t)) continue;
    const std::vector<std::string> objects = Objects(t.args);
    if (t.request && t.name == "bind" && t.args.find("\"wl_output\"") != std::string::npos) {
      const std::size_t at = t.args.rfind('@');
      outputs.insert("wl_output" + t.args.substr(at, t.args.find(')', at) - at));
    } else if (t.request && t.name == "create_buffer" && !objects.empty()) {
      const std::vector<int> n = Numbers(t.args);  // offset, width, height, stride, format
      if (n.size() >= 3) buffers[objects[0]] = {n[1], n[2]};
    } else if (t.request && t.name == "get_layer_surface" && objects.size() >= 3) {
      SurfaceState& s = surfaces[objects[1]];
      s = SurfaceState();
      s.layer = objects[0];
      s.output = objects[2];
      surfaceOfLayer[objects[0]] = objects[1];
      outputsCovered.insert(objects[2]);
    } else if (surfaceOfLayer.count(t.object)) {
      SurfaceState& s = surfaces[surfaceOfLayer[t.object]];
      const std::vector<int> n = Numbers(t.args);
      if (!t.request && t.name == "configure" && n.size() == 3) {
        s.configuredWidth = n[1];
        s.configuredHeight = n[2];
      } else if (t.request && t.name == "ack_configure") {
        s.acked = true;
      } else if (t.request && t.name == "destroy") {
        surfaceOfLayer.erase(t.object);
      }
    } else if (t.request && surfaces.count(t.object)) {
      SurfaceState& s = surfaces[t.object];
      if (t.name == "set_buffer_scale") {
        const std::vector<int> n = Numbers(t.args);
        if (!n.empty()) s.pendingScale = n[0];
      } else if (t.name == "attach") {
        s.pendingBuffer = objects.empty() ? "" : objects[0];
      } else if (t.name == "commit") {
        s.scale = s.pendingScale;
        if (!s.pendingBuffer.empty()) {
          const auto size = buffers[s.pendingBuffer];
          if (!s.acked) faults << t.object << ": a buffer before the first configure was acknowledged\n";
          if (size.first % s.scale || size.second % s.scale)
            faults << t.object << ": a " << size.first << "x" << size.second << " buffer at scale " << s.scale << "\n";
          if (size.first == s.configuredWidth * s.scale && size.second == s.configuredHeight * s.scale)
            s.covered = true;
        }
        s.pendingBuffer.clear();
      } else if (t.name == "destroy") {
        surfaces.erase(t.object);
      }
    }
  }
  for (const std::string& o : outputs)
    if (!outputsCovered.count(o)) faults << o << ": no layer surface\n";
  for (const auto& [name, s] : surfaces)
    if (!s.covered) faults << name << " on " << s.output << ": no buffer of the configured size\n";
  return faults.str();
}

class WaylandStrict : public WaylandTest {
 protected:
  int Outputs() const override { return 2; }
  int Scale() const override { return 2; }
};

// The saver on the output of scale 2 and the black surface on the other,
// then the other way round.
TEST_F(WaylandStrict, EveryOutputIsCoveredByTheProtocolsStrictRules) {
  for (const char* drawing : {"HEADLESS-1", "HEADLESS-2"}) {
    SCOPED_TRACE(drawing);
    const std::string black = drawing[9] == '1' ? "HEADLESS-2" : "HEADLESS-1";
    std::map<std::string, std::string> env = compositor.ClientEnvironment();
    env["WAYLAND_DEBUG"] = "client";
    ASSERT_TRUE(korvella.Start({KorvellaWayland(), "/s", "--output", drawing}, compositor.folder, env));
    ASSERT_TRUE(ShowsFireworks(drawing));
    Screenshot shot;
    EXPECT_TRUE(PollUntil([&] { return (shot = compositor.Grab(black)).CountNotBlack() == 0; }, 5000));
    // The trace is read while the surfaces still exist.
    const std::string trace = korvella.Stderr();
    ASSERT_NE(trace.find("get_layer_surface"), std::string::npos) << "no trace";
    EXPECT_EQ(StrictFaults(trace), "");
    korvella.Signal(SIGTERM);
    ASSERT_TRUE(korvella.WaitExit(kSignalMs));
    EXPECT_TRUE(EndedBySignal(korvella.status, SIGTERM));
    korvella.Reset();
  }
}

}  // namespace
