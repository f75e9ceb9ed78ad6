# shaderfmt on a script with an error: non-zero exit, the error and its
# 1-based line on stderr, nothing on stdout.
file(MAKE_DIRECTORY ${WORK})
file(WRITE ${WORK}/bad.shader "textures/a\n{\n\t{\n\t\tmap a.tga // base\n\t}\n\tsort 3\n}\n")
execute_process(COMMAND ${SHADERFMT} ${WORK}/bad.shader RESULT_VARIABLE r OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(r EQUAL 0)
  message(FATAL_ERROR "shaderfmt accepted a bad script")
endif()
if(NOT out STREQUAL "")
  message(FATAL_ERROR "shaderfmt printed text for a bad script: ${out}")
endif()
if(NOT err MATCHES "Parsing error at Line 6 : Invalid Char : Expected }")
  message(FATAL_ERROR "unexpected error text: ${err}")
endif()
