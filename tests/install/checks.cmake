# Checks shared by install_check.cmake and deb_check.cmake: the programs of an installed
# tree answer without a display, and the window starts from it with a position file.

function(require_tool path name)
  if(NOT path OR NOT EXISTS "${path}")
    message(FATAL_ERROR "${name} not found; scripts/install-deps.sh installs it")
  endif()
endfunction()

function(run_checked)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "failed (${result}): ${ARGN}\n${out}\n${err}")
  endif()
  set(run_output "${out}" PARENT_SCOPE)
endfunction()

# --version and --help of every program, with no display of any kind.
function(check_programs_answer prefix)
  set(noDisplay ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY
                --unset=QT_QPA_PLATFORM)
  foreach(program Trevalk trevalk-cli trevalk-solver)
    run_checked(${noDisplay} ${prefix}/${BINDIR}/${program} --version)
    if(NOT run_output STREQUAL "${program} ${VERSION}\n")
      message(FATAL_ERROR "${program} --version printed '${run_output}'")
    endif()
    run_checked(${noDisplay} ${prefix}/${BINDIR}/${program} --help)
    if(NOT run_output MATCHES "--help")
      message(FATAL_ERROR "${program} --help printed '${run_output}'")
    endif()
  endforeach()
  # The command line finds the installed book files: the opening book answers at once.
  run_checked(${CMAKE_COMMAND} -E echo "" COMMAND ${prefix}/${BINDIR}/trevalk-cli move --time 1)
  if(NOT run_output MATCHES "^- 4 850 ")
    message(FATAL_ERROR "trevalk-cli did not take the book move from the installed data: '${run_output}'")
  endif()
endfunction()

# The colour of the board cell (c, r) (c = 0 left, r = 0 top) in a picture of the window:
# yellow, red or empty.
function(cell_colour image c r out)
  execute_process(COMMAND ${CONVERT} ${image} -format "%w %h" info:
                  OUTPUT_VARIABLE size RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "cannot read ${image}")
  endif()
  separate_arguments(size UNIX_COMMAND "${size}")
  list(GET size 0 width)
  list(GET size 1 height)
  # The window's client area is 466 x 383 logical pixels below the menu bar; the board
  # cells are 49 pixels wide, 50 apart, the first one's centre at (29, 63). The colour is
  # read 12 pixels left of the centre, beside the mark of the last disc.
  math(EXPR scale "${width} / 466")
  math(EXPR x "(17 + 50 * ${c}) * ${scale}")
  math(EXPR y "${height} - (383 - 63 - 50 * ${r}) * ${scale}")
  execute_process(COMMAND ${CONVERT} ${image} -format
    "%[fx:int(255*p{${x},${y}}.r+0.5)] %[fx:int(255*p{${x},${y}}.g+0.5)] %[fx:int(255*p{${x},${y}}.b+0.5)]"
    info: OUTPUT_VARIABLE rgb)
  separate_arguments(rgb UNIX_COMMAND "${rgb}")
  list(GET rgb 0 red)
  list(GET rgb 1 green)
  list(GET rgb 2 blue)
  if(red GREATER 180 AND green GREATER 140 AND blue LESS 100)
    set(${out} yellow PARENT_SCOPE)
  elseif(red GREATER 150 AND green LESS 100 AND blue LESS 100)
    set(${out} red PARENT_SCOPE)
  elseif(red GREATER 190 AND green GREATER 190 AND blue GREATER 190)
    set(${out} empty PARENT_SCOPE)
  else()
    set(${out} "unknown (${rgb})" PARENT_SCOPE)
  endif()
endfunction()

# The window from the installed tree, offscreen, opening a position given on the command
# line; its picture shows the position. The settings go to XDG_CONFIG_HOME, nothing is
# written into the installed tree.
function(check_window_start prefix work)
  file(REMOVE_RECURSE ${work}/config ${work}/home)
  file(MAKE_DIRECTORY ${work}/home)
  # Yellow 4, red 4, yellow 5, red 3.
  file(WRITE ${work}/game.4gp "24453")
  file(GLOB_RECURSE before LIST_DIRECTORIES true ${prefix}/*)
  foreach(scale 1 2)
    set(shot ${work}/window-${scale}x.png)
    file(REMOVE ${shot})
    run_checked(${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY
      QT_QPA_PLATFORM=offscreen QT_SCALE_FACTOR=${scale} XDG_CONFIG_HOME=${work}/config
      HOME=${work}/home ${prefix}/${BINDIR}/Trevalk ${work}/game.4gp --screenshot ${shot})
    foreach(cell "3 5 yellow" "3 4 red" "4 5 yellow" "2 5 red" "0 5 empty" "3 3 empty")
      separate_arguments(cell UNIX_COMMAND "${cell}")
      list(GET cell 0 c)
      list(GET cell 1 r)
      list(GET cell 2 expected)
      cell_colour(${shot} ${c} ${r} colour)
      if(NOT colour STREQUAL expected)
        message(FATAL_ERROR "${shot}: cell ${c},${r} is ${colour}, not ${expected}")
      endif()
    endforeach()
  endforeach()
  if(NOT EXISTS ${work}/config/Trevalk/Trevalk.INI)
    message(FATAL_ERROR "the settings were not saved to XDG_CONFIG_HOME/Trevalk/Trevalk.INI")
  endif()
  file(GLOB_RECURSE after LIST_DIRECTORIES true ${prefix}/*)
  if(NOT before STREQUAL after)
    message(FATAL_ERROR "the window wrote into the installed tree")
  endif()
endfunction()
