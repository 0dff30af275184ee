# Helpers every game's CMakeLists uses: the game's own folder in the build tree, data generators
# that run at build time, and replay tests.

# Each game is built into games/<game>/ with every data file it reads, so that the folder can be
# copied anywhere and the game started from it.
function(game_dir game out_var)
  set(${out_var} ${CMAKE_BINARY_DIR}/games/${game} PARENT_SCOPE)
endfunction()

# Puts an executable into its game's folder.
function(game_executable game target)
  game_dir(${game} dir)
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${dir}
                                             LIBRARY_OUTPUT_DIRECTORY ${dir})
endfunction()

# game_generate(<name> GAME <game> TOOL <generator target> [ARGS ...] [DEPENDS files...])
# Runs the generator at build time as `<tool> <game folder> ARGS...` whenever the generator or
# one of DEPENDS changes; the generator writes its files under the game folder it is given.
# Adds the target <name>, built by default.
function(game_generate name)
  cmake_parse_arguments(G "" "GAME;TOOL" "ARGS;DEPENDS" ${ARGN})
  game_dir(${G_GAME} dir)
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${name}.stamp)
  add_custom_command(
    OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
    COMMAND $<TARGET_FILE:${G_TOOL}> ${dir} ${G_ARGS}
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${G_TOOL} ${G_DEPENDS}
    WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
    COMMENT "Making ${G_GAME} data: ${name}"
    VERBATIM)
  add_custom_target(${name} ALL DEPENDS ${stamp})
endfunction()

# add_replay_test(<name> GAME <game> TARGET <game executable target> SCRIPT <file>
#                 CHECKS <gtest target> [FILTER <gtest filter>] [EXIT_CODE <n>] [ENV VAR=value ...])
# Runs the real program under the replay harness (needs DISPLAY: scripts/test starts Xvfb), then
# the gtest cases matching FILTER read what it wrote from REPLAY_CHECK_DIR. The run must end with
# EXIT_CODE (0 unless given).
function(add_replay_test name)
  cmake_parse_arguments(R "" "GAME;TARGET;SCRIPT;CHECKS;FILTER;EXIT_CODE" "ENV" ${ARGN})
  game_dir(${R_GAME} dir)
  set(out ${CMAKE_BINARY_DIR}/replay-out/${R_GAME}/${name})
  if(NOT R_FILTER)
    set(R_FILTER "*")
  endif()
  if(NOT R_EXIT_CODE)
    set(R_EXIT_CODE 0)
  endif()
  add_test(NAME ${R_GAME}.replay.${name}.run
           COMMAND sh -c "\"$0\" \"$@\"; code=$?; [ $code -eq ${R_EXIT_CODE} ] || { echo \"exit status $code, expected ${R_EXIT_CODE}\"; exit 1; }"
                   ${CMAKE_SOURCE_DIR}/replay/run-replay $<TARGET_FILE:${R_TARGET}> ${R_SCRIPT} ${out})
  set_tests_properties(${R_GAME}.replay.${name}.run PROPERTIES
                       FIXTURES_SETUP replay_${R_GAME}_${name}
                       ENVIRONMENT "${R_ENV}"
                       TIMEOUT 120
                       RESOURCE_LOCK display)
  add_test(NAME ${R_GAME}.replay.${name}.check
           COMMAND $<TARGET_FILE:${R_CHECKS}> --gtest_filter=${R_FILTER})
  set_tests_properties(${R_GAME}.replay.${name}.check PROPERTIES
                       FIXTURES_REQUIRED replay_${R_GAME}_${name}
                       ENVIRONMENT "REPLAY_CHECK_DIR=${out}")
endfunction()

# add_fuzz_target(<name> <source> <libraries...>): a libFuzzer program under ASan and UBSan,
# built with -DFUZZ=ON and listed in fuzz-targets.txt for fuzz/run. The inputs kept under
# fuzz/regressions/<name>/ (each one found a fault once) run as a plain test in every build: through
# the fuzz program itself with -DFUZZ=ON, elsewhere through the same source linked with a small
# driver, so CI replays them without fuzzing.
function(add_fuzz_target name source)
  set(inputs ${CMAKE_SOURCE_DIR}/fuzz/regressions/${name})
  if(FUZZ)
    add_executable(${name} ${source})
    target_link_libraries(${name} PRIVATE ${ARGN})
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    set_property(GLOBAL APPEND PROPERTY FUZZ_TARGETS ${name})
    set(runner ${name})
  else()
    if(NOT EXISTS ${inputs})
      return()
    endif()
    add_executable(${name}_regressions ${source} ${CMAKE_SOURCE_DIR}/fuzz/regressions_main.cpp)
    target_link_libraries(${name}_regressions PRIVATE ${ARGN})
    set(runner ${name}_regressions)
  endif()
  if(EXISTS ${inputs})
    # The fuzz run's own limits: one allocation over 64 MiB is a fault, not a large input.
    add_test(NAME fuzz.regressions.${name} COMMAND ${runner} -runs=0 -malloc_limit_mb=64 ${inputs})
    set_tests_properties(fuzz.regressions.${name} PROPERTIES ENVIRONMENT
      "ASAN_OPTIONS=detect_leaks=1:max_allocation_size_mb=64;LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/scripts/lsan.supp:print_suppressions=0")
  endif()
endfunction()

# add_command_line_tests(<game> TARGET <game executable target> TITLE <window title>)
# <game>.cli.table runs the real program with each option, each mistake and without a display, and
# wants the exit status and the stream each answer goes to; <game>.cli.window opens the game with
# --window and --fullscreen on DISPLAY and reads its window's size back from the X server.
function(add_command_line_tests game)
  cmake_parse_arguments(C "" "TARGET;TITLE" "" ${ARGN})
  set(script ${CMAKE_SOURCE_DIR}/desktop/tests/game_command_line)
  add_test(NAME ${game}.cli.table
           COMMAND ${script} table ${game} $<TARGET_FILE:${C_TARGET}> ${PROJECT_VERSION})
  add_test(NAME ${game}.cli.window
           COMMAND ${script} window ${game} $<TARGET_FILE:${C_TARGET}> ${C_TITLE})
  set_tests_properties(${game}.cli.table PROPERTIES TIMEOUT 120)
  set_tests_properties(${game}.cli.window PROPERTIES TIMEOUT 120 SKIP_RETURN_CODE 77
                       RESOURCE_LOCK display
                       ENVIRONMENT "SDL_AUDIODRIVER=dummy;ALSOFT_DRIVERS=null")
endfunction()

# game_catalogue_mo(<po file> <locale folder> <domain> <target>): compiles the English catalogue
# into <locale folder>/en/LC_MESSAGES/<domain>.mo at build time (msgfmt --check: a malformed
# entry fails the build). Adds <target>, built by default.
find_program(MSGFMT msgfmt REQUIRED)
function(game_catalogue_mo po folder domain target)
  set(mo ${folder}/en/LC_MESSAGES/${domain}.mo)
  add_custom_command(
    OUTPUT ${mo}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}/en/LC_MESSAGES
    COMMAND ${MSGFMT} --check -o ${mo} ${po}
    DEPENDS ${po}
    COMMENT "Compiling the English catalogue ${domain}"
    VERBATIM)
  add_custom_target(${target} ALL DEPENDS ${mo})
endfunction()

# game_catalogue(<game> PO <en.po> SOURCES <files...>): the game's English catalogue, compiled
# into its folder (locale/en/LC_MESSAGES/<game>.mo, read by desktop::UseLanguage), and the test
# <game>.catalogue.complete: every text the sources mark with Tr()/TrNoop() has its English and
# the catalogue keeps nothing else.
function(game_catalogue game)
  cmake_parse_arguments(T "" "PO" "SOURCES" ${ARGN})
  game_dir(${game} dir)
  game_catalogue_mo(${T_PO} ${dir}/locale ${game} ${game}_catalogue)
  add_test(NAME ${game}.catalogue.complete
           COMMAND ${CMAKE_SOURCE_DIR}/desktop/check-catalogue ${T_PO} ${T_SOURCES})
endfunction()

# add_big_icon_test(<game> TARGET <game executable target>): <game>.replay.big_icons starts the
# program from copies of its folder with a 4,096- and an 8,192-pixel icon.bmp; each must start,
# draw and quit by itself.
function(add_big_icon_test game)
  cmake_parse_arguments(I "" "TARGET" "" ${ARGN})
  game_dir(${game} dir)
  add_test(NAME ${game}.replay.big_icons
           COMMAND ${CMAKE_SOURCE_DIR}/desktop/tests/big_icon ${dir} $<TARGET_FILE_NAME:${I_TARGET}>
                   ${CMAKE_SOURCE_DIR}/replay/run-replay
                   ${CMAKE_SOURCE_DIR}/desktop/tests/capture_and_quit.txt)
  set_tests_properties(${game}.replay.big_icons PROPERTIES TIMEOUT 300 RESOURCE_LOCK display)
endfunction()
