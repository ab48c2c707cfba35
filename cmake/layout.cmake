# The install layout, relative to the prefix: read by install.cmake and by
# the hosts, which have their GTK module's place built in.
#
# The daemon runs display modes from <prefix>/libexec/xscreensaver/ and its
# settings program reads their descriptions from
# <prefix>/share/xscreensaver/config/. The GTK module of the X11 and Wayland
# hosts (platform/gtk/gtk_module.h) is a private library of the package.
include(GNUInstallDirs)

set(KORVELLA_HACK_DIR ${CMAKE_INSTALL_LIBEXECDIR}/xscreensaver)
# The package's private library folder, in Debian's multi-arch lib/<triplet>/
# where the platform has one: there the package needs no ldconfig call in its
# scripts (which CPack would add for a folder just below lib/, and lintian
# warns of), since the module is no library of the system's.
if(CMAKE_LIBRARY_ARCHITECTURE AND CMAKE_INSTALL_LIBDIR STREQUAL "lib")
  set(KORVELLA_GTK_MODULE_DIR lib/${CMAKE_LIBRARY_ARCHITECTURE}/korvella)
else()
  set(KORVELLA_GTK_MODULE_DIR ${CMAKE_INSTALL_LIBDIR}/korvella)
endif()
