# Runs skldump on one example and compares its output with the expected text.
execute_process(COMMAND ${PROG} -m "S:\\base\\" ${POSES} ${SKL}
  OUTPUT_VARIABLE out RESULT_VARIABLE rc)
string(REPLACE "${SKL}" "SKL" out "${out}")
file(READ ${EXPECTED} expected)
if(NOT out STREQUAL expected)
  message(FATAL_ERROR "skldump output differs from ${EXPECTED} (exit ${rc}):\n${out}")
endif()
