# Configures two small projects with tarvil_add_folder: a folder with its CMakeLists.txt is
# added, one without it stops the configure with a message naming the folder.
#   cmake -DMODULE=<cmake/AddFolder.cmake> -DWORK=<scratch folder> -P add_folder_test.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/project/layer ${WORK}/project/empty)
file(WRITE ${WORK}/project/layer/CMakeLists.txt "message(STATUS \"layer added\")\n")
foreach(folder layer empty)
  file(WRITE ${WORK}/project/CMakeLists.txt
       "cmake_minimum_required(VERSION 3.25)\nproject(probe NONE)\ninclude(${MODULE})\n"
       "tarvil_add_folder(${folder})\n")
  execute_process(COMMAND ${CMAKE_COMMAND} -S ${WORK}/project -B ${WORK}/build-${folder}
                  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(${folder}_result ${result})
  set(${folder}_output "${out}${err}")
endforeach()
file(REMOVE_RECURSE ${WORK})
if(NOT layer_result EQUAL 0 OR NOT layer_output MATCHES "layer added")
  message(FATAL_ERROR "a folder with its CMakeLists.txt was not added:\n${layer_output}")
endif()
if(empty_result EQUAL 0)
  message(FATAL_ERROR "a folder without CMakeLists.txt was skipped silently")
endif()
# CMake wraps its messages: compare with every run of white space made one blank.
string(REGEX REPLACE "[ \t\r\n]+" " " empty_flat "${empty_output}")
if(NOT empty_flat MATCHES "project/empty has no CMakeLists.txt")
  message(FATAL_ERROR "the error does not name the folder:\n${empty_output}")
endif()
