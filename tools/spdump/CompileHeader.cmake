# Compiles a C header as C (included twice: the guard must hold) and as C++.
# suite_golden checks that spdump writes exactly this header; compiling it
# takes a compiler run, which suite_golden does not do.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(WRITE ${WORK}/use.c "#include \"${HEADER}\"\n#include \"${HEADER}\"\n")
execute_process(COMMAND ${COMPILER} -fsyntax-only -Wall -Wextra -Werror -x c ${WORK}/use.c RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${HEADER} does not compile as C")
endif()
execute_process(COMMAND ${COMPILER} -fsyntax-only -Wall -Wextra -x c++ ${HEADER} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${HEADER} does not compile as C++")
endif()
