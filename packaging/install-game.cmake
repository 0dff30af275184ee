# Run by `cmake --install` for each game, after its folder and icons are copied: puts the
# launcher on the PATH and writes the desktop entry. Both need the prefix chosen at install time
# (`--prefix`), which the configure step cannot know.
#
# Set by the caller: GAME, APP_ID (the desktop entry's name), GAME_DIR (the game's folder under
# the prefix), BIN_DIR, APPS_DIR, DESKTOP_TEMPLATE and STRIP (the strip program).

set(root "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")

# The launcher: a relative symbolic link, so a staged (DESTDIR) or moved install still works. The
# game finds its data beside the program it resolves to, whatever the working directory.
file(RELATIVE_PATH target "/prefix/${BIN_DIR}" "/prefix/${GAME_DIR}/${GAME}")
set(link "${root}/${BIN_DIR}/${GAME}")
message(STATUS "Installing: ${link} -> ${target}")
file(MAKE_DIRECTORY "${root}/${BIN_DIR}")
file(REMOVE "${link}")
file(CREATE_LINK "${target}" "${link}" SYMBOLIC)
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${link}")

# The desktop entry starts the launcher by its full path, so the menu works even where the
# prefix's bin folder is not on the session's PATH. A path with characters the entry format
# reserves is quoted, and escaped inside the quotes.
set(exec "${CMAKE_INSTALL_PREFIX}/${BIN_DIR}/${GAME}")
if(exec MATCHES "[] \t\n\"'\\\\><~|&;$*?#()`[]")
  foreach(c "\\" "\"" "`" "$")
    string(REPLACE "${c}" "\\${c}" exec "${exec}")
  endforeach()
  set(exec "\"${exec}\"")
  # The value is itself a string in which a backslash is escaped once more.
  string(REPLACE "\\" "\\\\" exec "${exec}")
endif()
string(REPLACE "%" "%%" exec "${exec}")  # a lone % starts a field code
set(EXEC "${exec}")
set(entry "${root}/${APPS_DIR}/${APP_ID}.desktop")
# Earlier installs named the entry after the game; left there, the menu would show the game twice.
if(NOT "${APP_ID}" STREQUAL "${GAME}" AND EXISTS "${root}/${APPS_DIR}/${GAME}.desktop")
  message(STATUS "Removing the entry of an earlier install: ${root}/${APPS_DIR}/${GAME}.desktop")
  file(REMOVE "${root}/${APPS_DIR}/${GAME}.desktop")
endif()
message(STATUS "Installing: ${entry}")
file(READ "${DESKTOP_TEMPLATE}" text)
string(CONFIGURE "${text}" text @ONLY)
file(WRITE "${entry}" "${text}")
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${entry}")

# The programs and Gobblegate's engine library as Debian ships them: a library is not executable,
# and a package build (CPack strips, cmake --install --strip too) drops the symbols, as dh_strip
# does. What the program does and shows stays the same.
file(GLOB_RECURSE files "${root}/${GAME_DIR}/*")
foreach(file IN LISTS files)
  if(IS_SYMLINK "${file}")
    continue()
  endif()
  file(READ "${file}" magic LIMIT 4 HEX)
  if(NOT magic STREQUAL "7f454c46")
    continue()
  endif()
  if(file MATCHES "\\.so$")
    file(CHMOD "${file}" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
    set(strip_options --remove-section=.comment --remove-section=.note --strip-unneeded)
  else()
    set(strip_options --remove-section=.comment --remove-section=.note)
  endif()
  if(CMAKE_INSTALL_DO_STRIP AND STRIP)
    message(STATUS "Stripping: ${file}")
    execute_process(COMMAND "${STRIP}" ${strip_options} "${file}" COMMAND_ERROR_IS_FATAL ANY)
  endif()
endforeach()
