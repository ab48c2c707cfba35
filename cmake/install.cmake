# Install layout (cmake/layout.cmake) and the Debian package.
#
# The X11 program is also linked into bin/ so that "korvella /c" (the desktop
# entry, a shell) finds it on the PATH.
set(KORVELLA_PACKAGING_DIR ${CMAKE_SOURCE_DIR}/packaging)
set(KORVELLA_PACKAGING_OUT ${CMAKE_BINARY_DIR}/packaging)
file(MAKE_DIRECTORY ${KORVELLA_PACKAGING_OUT})

# Installs a program or a module into the folder; a stripped install (the
# package) also loses the compiler's notes, as Debian's own packages do. A
# module is a library, so it is not executable.
function(korvella_install_program target folder)
  install(TARGETS ${target} RUNTIME DESTINATION ${folder}
    LIBRARY DESTINATION ${folder} PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  install(CODE "
    if(CMAKE_INSTALL_DO_STRIP)
      execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment --remove-section=.note
        \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${folder}/$<TARGET_FILE_NAME:${target}>\" COMMAND_ERROR_IS_FATAL ANY)
    endif()")
endfunction()

# The GTK module of the X11 and Wayland hosts, where they look for it.
if(TARGET korvella_gtk_module)
  korvella_install_program(korvella_gtk_module ${KORVELLA_GTK_MODULE_DIR})
endif()

if(TARGET korvella)
  korvella_install_program(korvella ${KORVELLA_HACK_DIR})

  # MATE's screen saver lists the entries of applications/screensavers/ and
  # runs their command with the window in XSCREENSAVER_WINDOW.
  install(CODE "
    set(KORVELLA_HACK_PATH \"\${CMAKE_INSTALL_PREFIX}/${KORVELLA_HACK_DIR}/korvella\")
    configure_file(\"${KORVELLA_PACKAGING_DIR}/korvella-screensaver.desktop.in\"
      \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/applications/screensavers/korvella.desktop\" @ONLY)")

  # A relative link, so the installed tree can move (DESTDIR, cpack, dpkg -x).
  file(RELATIVE_PATH korvella_link_target
    /prefix/${CMAKE_INSTALL_BINDIR} /prefix/${KORVELLA_HACK_DIR}/korvella)
  file(CREATE_LINK ${korvella_link_target} ${KORVELLA_PACKAGING_OUT}/korvella SYMBOLIC)
  install(FILES ${KORVELLA_PACKAGING_OUT}/korvella DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

# The Wayland host is an ordinary program on the PATH: the desktop's idle
# tool starts it by name.
if(TARGET korvella-wayland)
  korvella_install_program(korvella-wayland ${CMAKE_INSTALL_BINDIR})
endif()

# The headless tool, for pictures and videos of the display without one.
if(TARGET korvella-render)
  korvella_install_program(korvella-render ${CMAKE_INSTALL_BINDIR})
endif()

install(FILES ${KORVELLA_PACKAGING_DIR}/korvella.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/xscreensaver/config)
install(FILES ${KORVELLA_PACKAGING_DIR}/korvella.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

# Manual pages are installed compressed, as Debian's policy asks; -n leaves
# the name and time out, so the package is the same on every build.
set(KORVELLA_COMPRESSED)
foreach(name korvella.6 korvella-wayland.6 korvella-render.6 changelog)
  add_custom_command(
    OUTPUT ${KORVELLA_PACKAGING_OUT}/${name}.gz
    COMMAND ${CMAKE_COMMAND} -E copy ${KORVELLA_PACKAGING_DIR}/${name} ${KORVELLA_PACKAGING_OUT}/${name}
    COMMAND gzip -9nf ${KORVELLA_PACKAGING_OUT}/${name}
    DEPENDS ${KORVELLA_PACKAGING_DIR}/${name}
    VERBATIM)
  list(APPEND KORVELLA_COMPRESSED ${KORVELLA_PACKAGING_OUT}/${name}.gz)
endforeach()
add_custom_target(korvella_man ALL DEPENDS ${KORVELLA_COMPRESSED})
install(FILES ${KORVELLA_PACKAGING_OUT}/korvella.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
if(TARGET korvella-wayland)
  install(FILES ${KORVELLA_PACKAGING_OUT}/korvella-wayland.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
endif()
if(TARGET korvella-render)
  install(FILES ${KORVELLA_PACKAGING_OUT}/korvella-render.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
endif()
# What Debian's policy asks of every package's documentation folder.
install(FILES ${KORVELLA_PACKAGING_DIR}/copyright ${KORVELLA_PACKAGING_OUT}/changelog.gz
  DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/korvella)

# cpack -G DEB: dependencies come from the libraries the programs link
# (dpkg-shlibdeps, in dpkg-dev), FFmpeg's for korvella-render among them.
set(CPACK_PACKAGE_NAME korvella)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Korvella developers")
set(KORVELLA_MAINTAINER "Korvella developers <developers@korvella.example>" CACHE STRING
  "The Debian package's maintainer, name <address>")
set(CPACK_PACKAGE_CONTACT "${KORVELLA_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "night-time firework display screen saver (OpenGL)")
# Debian's long description: lines of at most 80 columns.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "Rockets rise from a launch area, shed sparks and burst into stars of many"
  "kinds, with halos, lens flares and lights on the scene, seen from a slowly"
  "circling viewpoint, optionally above a fractal landscape. Runs as a display"
  "mode of the XScreenSaver daemon, full screen on its own, or as its settings"
  "dialog (korvella /c). On Wayland desktops korvella-wayland covers every"
  "output, started by the desktop's idle tool or by itself when the seat is"
  "idle. korvella-render draws the display without one, into pictures or an"
  "H.264 or VP9 video.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION x11)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xscreensaver")
set(CPACK_GENERATOR DEB)
include(CPack)
