# Runs one GoogleTest binary as a single process, in an empty folder of its
# own, shuffled and repeated: a test that passes only after (or before) some
# other test, or that writes outside its own temporary folder, fails here.
#   cmake -DBINARY=<test binary> -DFOLDER=<folder to run in> [-DREPEAT=<times, 3>] -P run_whole.cmake
if(NOT REPEAT)
  set(REPEAT 3)
endif()
file(REMOVE_RECURSE "${FOLDER}")
file(MAKE_DIRECTORY "${FOLDER}")
execute_process(COMMAND "${BINARY}" --gtest_shuffle --gtest_repeat=${REPEAT}
                WORKING_DIRECTORY "${FOLDER}" RESULT_VARIABLE status)
file(GLOB left RELATIVE "${FOLDER}" "${FOLDER}/*")
file(REMOVE_RECURSE "${FOLDER}")
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${BINARY} run whole and shuffled: ${status}")
endif()
if(left)
  message(FATAL_ERROR "${BINARY} left files in its working folder: ${left}")
endif()
