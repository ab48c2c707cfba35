#include "platform/headless/frame_counts.h"

#define GL_GLEXT_PROTOTYPES 1

#include <cstdio>
#include <cstring>

#include "render/gl.h"

namespace {

// In the order of FrameCounts' fields.
const GLenum kTargets[4] = {GL_FRAGMENT_SHADER_INVOCATIONS_ARB, GL_VERTICES_SUBMITTED_ARB, GL_PRIMITIVES_SUBMITTED_ARB,
                            GL_SAMPLES_PASSED};

bool HasExtension(const char* name) {
  GLint count = 0;
  glGetIntegerv(GL_NUM_EXTENSIONS, &count);
  for (GLint i = 0; i < count; ++i) {
    const char* e = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
    if (e && std::strcmp(e, name) == 0) return true;
  }
  return false;
}

}  // namespace

bool StartCounting(CountQueries& queries) {
  queries.ready = false;
  if (!HasExtension("GL_ARB_pipeline_statistics_query")) {
    std::fprintf(stderr, "korvella-render: the driver has no pipeline statistics; --bench counts nothing\n");
    return false;
  }
  glGenQueries(4, queries.ids);
  queries.ready = true;
  return true;
}

void BeginFrameCounts(const CountQueries& queries) {
  if (!queries.ready) return;
  for (int i = 0; i < 4; ++i) glBeginQuery(kTargets[i], queries.ids[i]);
}

FrameCounts EndFrameCounts(const CountQueries& queries) {
  FrameCounts counts;
  if (!queries.ready) return counts;
  for (int i = 0; i < 4; ++i) glEndQuery(kTargets[i]);
  std::uint64_t* const fields[4] = {&counts.fragments, &counts.vertices, &counts.primitives, &counts.samples};
  for (int i = 0; i < 4; ++i) {
    GLuint64 value = 0;
    glGetQueryObjectui64v(queries.ids[i], GL_QUERY_RESULT, &value);
    *fields[i] = value;
  }
  return counts;
}

void StopCounting(CountQueries& queries) {
  if (queries.ready) glDeleteQueries(4, queries.ids);
  queries.ready = false;
}
