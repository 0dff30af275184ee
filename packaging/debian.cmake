# The Debian packages, one per game, made by CPack's DEB generator from the install components
# above (`cpack -G DEB` in a build configured with -DCMAKE_INSTALL_PREFIX=/usr and
# -DCMAKE_INSTALL_BINDIR=games; scripts/package does both). dpkg-shlibdeps works out what each
# program and library needs; what the games open by name at run time is added by hand.
set(PACKAGE_MAINTAINER "Arcade games packaging <packaging@arcadetrio.invalid>"
    CACHE STRING "Maintainer field of the Debian packages")

set(GAMES_TITLE_frostmite Frostmite)
set(GAMES_TITLE_gobblegate Gobblegate)
set(GAMES_TITLE_helixtrek Helixtrek)
# What the programs open by name, which dpkg-shlibdeps cannot see: SDL opens libGL.so.1 for the
# OpenGL window of each game, and Frostmite and Helixtrek find Liberation Sans through fontconfig.
set(GAMES_DEPENDS_frostmite "libgl1, fonts-liberation")
set(GAMES_DEPENDS_gobblegate "libgl1")
set(GAMES_DEPENDS_helixtrek "libgl1, fonts-liberation")

# Each package's share/doc/<game>/: the copyright notice and the changelog Debian tools read
# (gzipped, without a timestamp so that two builds make the same file).
execute_process(COMMAND date -u -R -d "${PROJECT_RELEASE_DATE}"
                OUTPUT_VARIABLE changelog_date OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
foreach(game IN LISTS INSTALLED_GAMES)
  set(docs ${CMAKE_CURRENT_BINARY_DIR}/doc/${game})
  set(TITLE ${GAMES_TITLE_${game}})
  string(SUBSTRING ${PROJECT_RELEASE_DATE} 0 4 YEAR)
  configure_file(copyright.in ${docs}/copyright @ONLY)
  file(WRITE ${docs}/changelog
       "${game} (${PROJECT_VERSION}) unstable; urgency=medium\n\n"
       "  * Release ${PROJECT_VERSION}.\n\n"
       " -- ${PACKAGE_MAINTAINER}  ${changelog_date}\n")
  execute_process(COMMAND gzip -9 -n -f -k ${docs}/changelog COMMAND_ERROR_IS_FATAL ANY)
  install(FILES ${docs}/copyright ${docs}/changelog.gz
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${game} COMPONENT ${game})
endforeach()

set(CPACK_PACKAGE_NAME arcade-games)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${PACKAGE_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_GENERATOR DEB)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL ${INSTALLED_GAMES})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_STRIP_FILES ON)
# Folders 0755 and files as the build made them, owned by root, as Debian wants.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
# dpkg-shlibdeps looks for the private engine library beside the program that needs it.
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)
foreach(game IN LISTS INSTALLED_GAMES)
  string(TOUPPER ${game} GAME)
  set(CPACK_DEBIAN_${GAME}_PACKAGE_NAME ${game})
  set(CPACK_DEBIAN_${GAME}_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_${GAME}_PACKAGE_SECTION games)
  if(GAMES_DEPENDS_${game})
    set(CPACK_DEBIAN_${GAME}_PACKAGE_DEPENDS "${GAMES_DEPENDS_${game}}")
  endif()
  # The synopsis is the desktop entry's generic name (the comment is longer than Debian's 80
  # columns); the AppStream description follows it.
  file(STRINGS ${CMAKE_CURRENT_SOURCE_DIR}/${game}.desktop.in comment REGEX "^GenericName=")
  string(REPLACE "GenericName=" "" comment "${comment}")
  file(READ ${CMAKE_CURRENT_SOURCE_DIR}/metainfo/${game}.metainfo.xml.in xml)
  # A semicolon would split CMake's lists below: carried as a placeholder until the end.
  string(REPLACE ";" "{semicolon}" xml "${xml}")
  string(REGEX MATCHALL "<p>[^<]*</p>" paragraphs "${xml}")
  # Paragraphs apart by an empty line, lines wrapped under 80 columns as Debian tools show them.
  set(description "${comment}\n")
  foreach(p IN LISTS paragraphs)
    string(REGEX REPLACE "</?p>" "" p "${p}")
    string(STRIP "${p}" p)
    string(REGEX REPLACE "[ \n]+" ";" words "${p}")
    set(line "")
    foreach(word IN LISTS words)
      string(REPLACE "{semicolon}" ";" probe "${line} ${word}")
      string(LENGTH "${probe}" length)
      if(line AND length GREATER 78)
        string(APPEND description "${line}\n")
        set(line "${word}")
      elseif(line)
        string(APPEND line " ${word}")
      else()
        set(line "${word}")
      endif()
    endforeach()
    string(APPEND description "${line}\n\n")
  endforeach()
  string(STRIP "${description}" description)
  string(REPLACE "{semicolon}" ";" description "${description}")
  set(CPACK_COMPONENT_${GAME}_DESCRIPTION "${description}")
  set(CPACK_COMPONENT_${GAME}_DISPLAY_NAME ${GAMES_TITLE_${game}})
endforeach()
include(CPack)
