# Hardening of the programs, as Debian builds its packages: fortified C
# library calls, stack protection, position-independent executables and a
# read-only relocation table bound at start-up. Off for a sanitizer build,
# whose instrumentation does not mix with the fortified calls, and for the
# Windows build, whose linker makes every program relocatable and
# non-executable-data by default and has no such options.
option(KORVELLA_HARDENING "Build with the hardening flags of Debian's packages" ON)
if(KORVELLA_HARDENING AND NOT WIN32 AND NOT CMAKE_CXX_FLAGS MATCHES "-fsanitize")
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
  include(CheckPIESupported)
  check_pie_supported()
  # The C library fortifies only optimised code, and warns in a build without.
  add_compile_options(-fstack-protector-strong -fstack-clash-protection
    "$<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>")
  add_link_options(-Wl,-z,relro -Wl,-z,now)
endif()
