// Where the korvella-render built with the tests lies; null when it was not
// built, and the tests that run it skip.
#pragma once

#ifdef KORVELLA_RENDER_PATH
inline const char* const kRender = KORVELLA_RENDER_PATH;
#else
inline const char* const kRender = nullptr;
#endif
