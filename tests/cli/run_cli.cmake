# Runs trevalk-cli with ARGS on INPUT (lines separated by "|") and compares its standard
# output with EXPECTED (lines separated by "|"; with PREFIX only the start of the output,
# for figures such as milliseconds that vary; an empty EXPECTED checks no output) and its
# exit code with EXIT.
string(REPLACE "|" "\n" input "${INPUT}")
file(WRITE ${WORK_DIR}/input.txt "${input}\n")
separate_arguments(args UNIX_COMMAND "${ARGS}")
execute_process(COMMAND ${CLI} ${args}
  INPUT_FILE ${WORK_DIR}/input.txt
  OUTPUT_VARIABLE output ERROR_VARIABLE errors RESULT_VARIABLE code)
string(REPLACE "|" "\n" expected "${EXPECTED}")
if(NOT code EQUAL EXIT)
  message(FATAL_ERROR "exit code ${code}, expected ${EXIT}\n${errors}")
endif()
if(PREFIX)
  string(FIND "${output}" "${expected}" at)
  if(NOT at EQUAL 0)
    message(FATAL_ERROR "output:\n${output}\ndoes not start with:\n${expected}\n${errors}")
  endif()
elseif(NOT "${EXPECTED}" STREQUAL "" AND NOT output STREQUAL "${expected}\n")
  message(FATAL_ERROR "output:\n${output}\nexpected:\n${expected}\n\nstandard error:\n${errors}")
endif()
