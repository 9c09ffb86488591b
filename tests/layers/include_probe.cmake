# Compiles a file holding one #include with the include folders of a library's
# own files and checks the outcome: EXPECT "seen" (it compiles) or "walled"
# (it fails because the header is not found, and for no other reason).
#   cmake -DCXX=... -DINCLUDES=a|b|... -DHEADER=board/board.h -DEXPECT=walled
#         -DSOURCE_DIR=... -DWORK_DIR=... -P include_probe.cmake
foreach(var CXX INCLUDES HEADER EXPECT SOURCE_DIR WORK_DIR)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "include_probe: ${var} is not set")
  endif()
endforeach()
# A header that is not there would be walled off by any build.
if(NOT EXISTS ${SOURCE_DIR}/${HEADER})
  message(FATAL_ERROR "include_probe: ${HEADER} is not in the source tree")
endif()

string(REPLACE "|" ";" folders "${INCLUDES}")
set(flags)
foreach(folder ${folders})
  list(APPEND flags -I${folder})
endforeach()
file(MAKE_DIRECTORY ${WORK_DIR})
file(WRITE ${WORK_DIR}/probe.cpp "#include \"${HEADER}\"\n")
execute_process(COMMAND ${CXX} -std=c++20 -fsyntax-only ${flags} ${WORK_DIR}/probe.cpp
                WORKING_DIRECTORY ${WORK_DIR}
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)

if(EXPECT STREQUAL "seen")
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "\"${HEADER}\" should compile with these include folders:\n${INCLUDES}\n${err}")
  endif()
elseif(EXPECT STREQUAL "walled")
  # g++: "board/board.h: No such file or directory"; clang: "'board/board.h' file not found".
  string(REPLACE "." "\\." header_re "${HEADER}")
  if(status EQUAL 0)
    message(FATAL_ERROR "\"${HEADER}\" compiled, but these include folders should not reach it:\n${INCLUDES}")
  elseif(NOT err MATCHES "${header_re}: No such file or directory" AND NOT err MATCHES "'${header_re}' file not found")
    message(FATAL_ERROR "\"${HEADER}\" failed for another reason than not being found:\n${err}")
  endif()
else()
  message(FATAL_ERROR "include_probe: EXPECT is \"${EXPECT}\", not seen or walled")
endif()
