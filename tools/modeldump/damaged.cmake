# Runs modeldump on a damaged model and checks that it reports a message
# and exits cleanly.
execute_process(COMMAND ${MODELDUMP} ${IN} RESULT_VARIABLE rc OUTPUT_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "modeldump did not exit cleanly (${rc}):\n${out}")
endif()
if(NOT out MATCHES "message: [^\n]*${EXPECT}")
  message(FATAL_ERROR "modeldump printed no message with '${EXPECT}':\n${out}")
endif()
