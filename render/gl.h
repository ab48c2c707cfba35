// OpenGL 1.1, and the extension names that some hosts ask for: the one file
// that names the system's GL headers, so a system that keeps them elsewhere
// changes this file and nothing else. The window-system APIs (GLX, EGL, WGL)
// are their hosts' own and are included there.
#pragma once

#if defined(__APPLE__)
#include <OpenGL/gl.h>
#include <OpenGL/glext.h>
#else
#include <GL/gl.h>
#include <GL/glext.h>
#endif
