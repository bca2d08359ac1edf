# tarvil_embed_file(<target> <symbol> <file>)
# Compiles the bytes of <file> into <target>, unchanged, as
#   extern const unsigned char <symbol>[];   extern const std::size_t <symbol>_size;
# declared in the generated header <symbol>.h, with <symbol>_view() giving them as a
# std::string_view. Plain C++, no resource compiler.
function(tarvil_embed_file target symbol file)
  get_filename_component(abs ${file} ABSOLUTE)
  set(out_dir ${CMAKE_CURRENT_BINARY_DIR}/embedded)
  set(out_cpp ${out_dir}/${symbol}.cpp)
  set(out_h ${out_dir}/${symbol}.h)
  add_custom_command(
    OUTPUT ${out_cpp} ${out_h}
    COMMAND ${CMAKE_COMMAND} -DIN=${abs} -DSYMBOL=${symbol} -DOUT_CPP=${out_cpp} -DOUT_H=${out_h}
            -P ${CMAKE_SOURCE_DIR}/cmake/embed.cmake
    DEPENDS ${abs} ${CMAKE_SOURCE_DIR}/cmake/embed.cmake
    COMMENT "Embedding ${file}"
    VERBATIM)
  target_sources(${target} PRIVATE ${out_cpp} ${out_h})
  target_include_directories(${target} PRIVATE ${out_dir})
endfunction()
