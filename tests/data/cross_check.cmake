# Plays a few database positions through trevalk-make-database --emit-moves into the
# reference solver and compares the solver's sign (for yellow, the side to move after
# eight pieces) with the result the data set gives.
#
# cmake -DMAKE_DATABASE=... -DSOLVER=... -DUCI_DATA=... -DCOUNT=n -DSEED=s -DWORK_DIR=...
#       -P cross_check.cmake
set(linesFile ${WORK_DIR}/cross_check_lines.txt)
execute_process(
  COMMAND ${MAKE_DATABASE} --emit-moves ${COUNT} ${SEED} ${UCI_DATA}
  OUTPUT_FILE ${linesFile}
  RESULT_VARIABLE emitResult)
if(NOT emitResult EQUAL 0)
  message(FATAL_ERROR "trevalk-make-database --emit-moves failed: ${emitResult}")
endif()
execute_process(
  COMMAND ${SOLVER}
  INPUT_FILE ${linesFile}
  OUTPUT_VARIABLE solverOutput
  RESULT_VARIABLE solverResult)
if(NOT solverResult EQUAL 0)
  message(FATAL_ERROR "trevalk-solver failed: ${solverResult}")
endif()

file(STRINGS ${linesFile} expectedLines)
string(REGEX REPLACE "\n$" "" solverOutput "${solverOutput}")
string(REPLACE "\n" ";" solverLines "${solverOutput}")
list(LENGTH expectedLines expectedCount)
list(LENGTH solverLines solverCount)
if(NOT expectedCount EQUAL COUNT OR NOT solverCount EQUAL COUNT)
  message(FATAL_ERROR "expected ${COUNT} lines, got ${expectedCount} positions and ${solverCount} scores")
endif()

set(disagreements 0)
math(EXPR last "${COUNT} - 1")
foreach(i RANGE ${last})
  list(GET expectedLines ${i} expected)
  list(GET solverLines ${i} solved)
  string(REGEX MATCH "^([1-7]+) (win|loss|draw)$" _ "${expected}")
  set(moves ${CMAKE_MATCH_1})
  set(result ${CMAKE_MATCH_2})
  if(NOT solved MATCHES "^${moves} (-?[0-9]+)")
    message(SEND_ERROR "${expected}: solver printed '${solved}'")
    math(EXPR disagreements "${disagreements} + 1")
    continue()
  endif()
  set(score ${CMAKE_MATCH_1})
  if(score GREATER 0)
    set(solvedResult win)
  elseif(score LESS 0)
    set(solvedResult loss)
  else()
    set(solvedResult draw)
  endif()
  if(NOT solvedResult STREQUAL result)
    message(SEND_ERROR "${moves}: data set ${result}, solver ${score}")
    math(EXPR disagreements "${disagreements} + 1")
  endif()
endforeach()
message(STATUS "${COUNT} positions, ${disagreements} disagreements")
