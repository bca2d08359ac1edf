# tarvil_add_folder(<dir>)
# Adds a layer or test folder. Each folder brings its own CMakeLists.txt; one without it is a
# configure error, so that no layer and no set of tests is silently left out of the build.
macro(tarvil_add_folder dir)
  if(NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
    message(FATAL_ERROR "${CMAKE_CURRENT_SOURCE_DIR}/${dir} has no CMakeLists.txt")
  endif()
  add_subdirectory(${dir})
endmacro()
