# platform/hosts.txt, the one table of the hosts and the folders they share,
# read for which shared folders each host links. A folder of platform/ that it
# does not name stops the configuration, as it fails the convention checks.
set(KORVELLA_HOSTS_TABLE ${CMAKE_SOURCE_DIR}/platform/hosts.txt)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${KORVELLA_HOSTS_TABLE})
file(STRINGS ${KORVELLA_HOSTS_TABLE} korvella_table_lines REGEX "^(host|shared)[ \t]")
set(KORVELLA_HOSTS)
set(KORVELLA_SHARED_FOLDERS)
foreach(line IN LISTS korvella_table_lines)
  string(REGEX REPLACE "#.*" "" line "${line}")
  string(REGEX MATCHALL "[^ \t]+" words "${line}")
  list(POP_FRONT words kind folder)
  if(kind STREQUAL "host")
    list(POP_FRONT words program)
    list(APPEND KORVELLA_HOSTS ${folder})
    set(KORVELLA_HOST_${folder}_SHARED ${words})
  else()
    list(APPEND KORVELLA_SHARED_FOLDERS ${folder})
  endif()
endforeach()

file(GLOB korvella_platform_entries LIST_DIRECTORIES true RELATIVE ${CMAKE_SOURCE_DIR}/platform
  ${CMAKE_SOURCE_DIR}/platform/*)
foreach(entry IN LISTS korvella_platform_entries)
  if(IS_DIRECTORY ${CMAKE_SOURCE_DIR}/platform/${entry} AND NOT entry IN_LIST KORVELLA_HOSTS
     AND NOT entry IN_LIST KORVELLA_SHARED_FOLDERS)
    message(FATAL_ERROR "platform/${entry}/ is in no line of platform/hosts.txt")
  endif()
endforeach()

# The libraries of the shared folders a host links, in the table's order:
# platform/<folder> builds korvella_platform_<folder>.
function(korvella_host_libraries host out)
  if(NOT host IN_LIST KORVELLA_HOSTS)
    message(FATAL_ERROR "${host} is no host of platform/hosts.txt")
  endif()
  list(TRANSFORM KORVELLA_HOST_${host}_SHARED PREPEND korvella_platform_ OUTPUT_VARIABLE libraries)
  set(${out} ${libraries} PARENT_SCOPE)
endfunction()
