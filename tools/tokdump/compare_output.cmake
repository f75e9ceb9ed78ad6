# Runs tokdump on one fixture and compares its output with the expected text.
if(CASE STREQUAL "entity")
  execute_process(COMMAND ${PROG} --flags 0xDC140 --symbols "{ }"
                          --keywords "QuaverEd entity name health scale model" ${FIXTURES}/entity.txt
    OUTPUT_VARIABLE out RESULT_VARIABLE rc)
else()
  execute_process(COMMAND ${PROG} --reduced --flags 0xE000 --symbols "{ } ; ," ${FIXTURES}/xsi.txt
    OUTPUT_VARIABLE out RESULT_VARIABLE rc)
endif()
file(READ ${FIXTURES}/${CASE}.expected expected)
if(NOT rc EQUAL 0 OR NOT out STREQUAL expected)
  message(FATAL_ERROR "tokdump output differs from ${CASE}.expected (exit ${rc}):\n${out}")
endif()
