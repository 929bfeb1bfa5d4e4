# The assembler run on a source with a mistake: it fails, names the file and
# line, and leaves no program file (neither whole nor half-written).
file(REMOVE ${OUT} ${OUT}.part)
execute_process(COMMAND ${VXXASM} -o ${OUT} -d ${OUT}.rtf ${SRC} RESULT_VARIABLE rc ERROR_VARIABLE err)
if(rc EQUAL 0)
  message(FATAL_ERROR "a bad source was assembled")
endif()
if(NOT err MATCHES "bad.vxs:2: unknown instruction \"jump\"")
  message(FATAL_ERROR "the error does not name the line: ${err}")
endif()
if(EXISTS ${OUT} OR EXISTS ${OUT}.part OR EXISTS ${OUT}.rtf)
  message(FATAL_ERROR "a program file was left behind")
endif()
