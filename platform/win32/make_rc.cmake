# Writes the resource script of korvella.scr from the files of resources/:
# dialog 2003 from 2003.dlg as a DIALOGEX, every <id>.bmp as a BITMAP by
# number, the icon, the saver's name, the version and the manifest.
#
#   cmake -DRESOURCES=dir -DMANIFEST=file -DOUTPUT=korvella.rc -DVERSION=1.62 -P make_rc.cmake
#
# windres stores a resource under a string name when its id is a symbol it
# cannot read, so every id is written as a number.
cmake_policy(VERSION 3.20)

# The fields of one statement of a .dlg line: bare words, and texts in double
# quotes with \" and \\ inside, unescaped.
function(split_fields line out)
  set(fields "")
  string(STRIP "${line}" rest)
  while(NOT rest STREQUAL "")
    if(rest MATCHES "^\"(([^\"\\\\]|\\\\.)*)\"(.*)$")
      set(text "${CMAKE_MATCH_1}")
      set(rest "${CMAKE_MATCH_3}")
      string(REPLACE "\\\"" "\"" text "${text}")
      string(REPLACE "\\\\" "\\" text "${text}")
      # The resource compiler doubles a quote inside a text.
      string(REPLACE "\"" "\"\"" text "${text}")
      list(APPEND fields "\"${text}\"")
    elseif(rest MATCHES "^([^ \t\"]+)(.*)$")
      list(APPEND fields "${CMAKE_MATCH_1}")
      set(rest "${CMAKE_MATCH_2}")
    else()
      message(FATAL_ERROR "2003.dlg: cannot read: ${line}")
    endif()
    string(STRIP "${rest}" rest)
  endwhile()
  set(${out} "${fields}" PARENT_SCOPE)
endfunction()

# The face as the resource stores it: its registered Japanese name.
set(face_MS_P_Gothic "ＭＳ Ｐゴシック")

# The statements, each as the list of its fields: statement_0 and on.
file(STRINGS "${RESOURCES}/2003.dlg" lines ENCODING UTF-8)
set(statements 0)
foreach(line IN LISTS lines)
  if(NOT line MATCHES "^[ \t]*(#|$)")
    split_fields("${line}" statement_${statements})
    math(EXPR statements "${statements} + 1")
  endif()
endforeach()
math(EXPR last_statement "${statements} - 1")

# First pass: the last radio of each group, so that the control after it
# starts a new group.
set(control_index 0)
foreach(n RANGE ${last_statement})
  set(f "${statement_${n}}")
  list(GET f 0 kind)
  if(kind STREQUAL "radio")
    foreach(field IN LISTS f)
      if(field MATCHES "^group=(.+)$")
        set(last_radio_${CMAKE_MATCH_1} ${control_index})
      endif()
    endforeach()
  endif()
  if(kind MATCHES "^(radio|check|push|group|label|picture|trackbar)$")
    math(EXPR control_index "${control_index} + 1")
  endif()
endforeach()

set(controls "")
set(dialog_styles "DS_SETFONT | WS_POPUP | WS_CAPTION")
set(groups_seen "")
set(control_index 0)
set(starts_group FALSE)
foreach(n RANGE ${last_statement})
  set(f "${statement_${n}}")
  list(GET f 0 kind)
  if(kind STREQUAL "dialog")
    list(GET f 1 dialog_width)
    list(GET f 2 dialog_height)
    list(GET f 3 caption)
    continue()
  elseif(kind STREQUAL "style")
    list(REMOVE_AT f 0)
    foreach(word IN LISTS f)
      if(word STREQUAL "modal")
        string(APPEND dialog_styles " | DS_MODALFRAME")
      elseif(word STREQUAL "centered")
        string(APPEND dialog_styles " | DS_CENTER")
      elseif(word STREQUAL "system-modal")
        string(APPEND dialog_styles " | DS_SYSMODAL")
      elseif(word STREQUAL "system-menu")
        string(APPEND dialog_styles " | WS_SYSMENU")
      else()
        message(FATAL_ERROR "2003.dlg: unknown style ${word}")
      endif()
    endforeach()
    continue()
  elseif(kind STREQUAL "font")
    list(GET f 1 font_points)
    list(GET f 2 font_face)
    string(REGEX REPLACE "^\"(.*)\"$" "\\1" bare_face "${font_face}")
    string(REPLACE " " "_" face_key "${bare_face}")
    if(DEFINED face_${face_key})
      set(font_face "\"${face_${face_key}}\"")
    endif()
    continue()
  endif()

  list(GET f 1 id)
  list(GET f 2 x)
  list(GET f 3 y)
  list(GET f 4 w)
  list(GET f 5 h)
  list(GET f 6 text)
  if(id STREQUAL "-")
    set(id -1)
  endif()
  set(group_name "")
  set(ticks_top FALSE)
  foreach(field IN LISTS f)
    if(field MATCHES "^group=(.+)$")
      set(group_name "${CMAKE_MATCH_1}")
    elseif(field STREQUAL "ticks=top")
      set(ticks_top TRUE)
    endif()
  endforeach()

  if(kind STREQUAL "radio")
    set(class "Button")
    set(style "BS_AUTORADIOBUTTON")
  elseif(kind STREQUAL "check")
    set(class "Button")
    set(style "BS_AUTOCHECKBOX | WS_TABSTOP")
  elseif(kind STREQUAL "push")
    set(class "Button")
    set(style "BS_PUSHBUTTON | WS_TABSTOP")
  elseif(kind STREQUAL "group")
    set(class "Button")
    set(style "BS_GROUPBOX")
  elseif(kind STREQUAL "label")
    set(class "Static")
    set(style "SS_LEFT")
  elseif(kind STREQUAL "picture")
    set(class "Static")
    set(style "SS_BITMAP")
    string(REGEX REPLACE "^\"(.*)\"$" "\\1" text "${text}")  # the bitmap's number
  elseif(kind STREQUAL "trackbar")
    set(class "msctls_trackbar32")
    set(style "TBS_HORZ | WS_TABSTOP")
    if(ticks_top)
      string(APPEND style " | TBS_AUTOTICKS | TBS_TOP")
    endif()
  else()
    message(FATAL_ERROR "2003.dlg: unknown control ${kind}")
  endif()

  # Radio buttons of one group: the first starts it, the control after the
  # last ends it, and none in between starts another, so checking one
  # unchecks the others wherever the group's buttons stand.
  if(group_name AND NOT group_name IN_LIST groups_seen)
    list(APPEND groups_seen "${group_name}")
    set(starts_group TRUE)
    string(APPEND style " | WS_TABSTOP")
  endif()
  if(starts_group OR control_index EQUAL 0)
    string(APPEND style " | WS_GROUP")
  endif()
  set(starts_group FALSE)
  if(group_name AND control_index EQUAL last_radio_${group_name})
    set(starts_group TRUE)
  endif()

  string(APPEND controls "    CONTROL ${text}, ${id}, \"${class}\", ${style} | WS_CHILD | WS_VISIBLE, ${x}, ${y}, ${w}, ${h}\n")
  math(EXPR control_index "${control_index} + 1")
endforeach()

string(REPLACE "." "," version_commas "${VERSION}")
set(rc "// Generated by platform/win32/make_rc.cmake from resources/; do not edit.
#pragma code_page(65001)
#include <windows.h>
#include <commctrl.h>

1 ICON \"${RESOURCES}/korvella.ico\"
1 24 \"${MANIFEST}\"  // the manifest, by its type's number

")
file(GLOB bitmaps "${RESOURCES}/*.bmp")
list(SORT bitmaps)
foreach(bitmap IN LISTS bitmaps)
  get_filename_component(number "${bitmap}" NAME_WE)
  string(APPEND rc "${number} BITMAP \"${bitmap}\"\n")
endforeach()

string(APPEND rc "
// The name Screen Saver Settings lists.
STRINGTABLE
BEGIN
    1 \"Korvella\"
END

2003 DIALOGEX 0, 0, ${dialog_width}, ${dialog_height}
STYLE ${dialog_styles}
CAPTION ${caption}
FONT ${font_points}, ${font_face}, 400, 0, 128
BEGIN
${controls}END

1 VERSIONINFO
FILEVERSION ${version_commas},0,0
PRODUCTVERSION ${version_commas},0,0
FILEOS VOS_NT_WINDOWS32
FILETYPE VFT_APP
BEGIN
    BLOCK \"StringFileInfo\"
    BEGIN
        BLOCK \"040904B0\"
        BEGIN
            VALUE \"CompanyName\", \"The Korvella developers\"
            VALUE \"FileDescription\", \"Korvella\"
            VALUE \"FileVersion\", \"${VERSION}\"
            VALUE \"InternalName\", \"korvella\"
            VALUE \"LegalCopyright\", \"Copyright (C) The Korvella developers\"
            VALUE \"OriginalFilename\", \"korvella.scr\"
            VALUE \"ProductName\", \"Korvella\"
            VALUE \"ProductVersion\", \"${VERSION}\"
        END
    END
    BLOCK \"VarFileInfo\"
    BEGIN
        VALUE \"Translation\", 0x409, 1200
    END
END
")
file(WRITE "${OUTPUT}.tmp" "${rc}")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
