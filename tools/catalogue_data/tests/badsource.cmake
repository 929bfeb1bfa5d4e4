# The catalogue writer run on a source with a row that does not fit its
# fields: it fails naming the file and the line, and writes no link list.
file(REMOVE_RECURSE ${OUT})
execute_process(COMMAND ${TOOL} ${SRC} ${OUT}/dbase ${OUT}/DBLINKY.TXT RESULT_VARIABLE rc ERROR_VARIABLE err)
if(rc EQUAL 0)
  message(FATAL_ERROR "a bad source was written")
endif()
if(NOT err MATCHES "OKNA.tsv:4: ")
  message(FATAL_ERROR "the error does not name the line: ${err}")
endif()
if(EXISTS ${OUT}/DBLINKY.TXT OR EXISTS ${OUT}/dbase/OKNA.DBF)
  message(FATAL_ERROR "a file was left behind")
endif()
