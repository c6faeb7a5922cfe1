# embed_files(<target> <name>=<file> ...): builds each file into <target> as a byte array,
# registered under <name> in the resource table (see platform/resources.h).
function(embed_files target)
  set(gen_dir ${CMAKE_CURRENT_BINARY_DIR}/embedded_${target})
  file(MAKE_DIRECTORY ${gen_dir})
  set(sources)
  foreach(pair IN LISTS ARGN)
    string(FIND "${pair}" "=" eq)
    string(SUBSTRING "${pair}" 0 ${eq} res_name)
    math(EXPR rest "${eq} + 1")
    string(SUBSTRING "${pair}" ${rest} -1 res_file)
    get_filename_component(res_file "${res_file}" ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    string(MAKE_C_IDENTIFIER "${res_name}" ident)
    set(out ${gen_dir}/${ident}.cpp)
    add_custom_command(OUTPUT ${out}
      COMMAND ${CMAKE_COMMAND} -DIN=${res_file} -DOUT=${out} -DNAME=${res_name} -DIDENT=${ident}
              -P ${PROJECT_SOURCE_DIR}/cmake/EmbedOne.cmake
      DEPENDS ${res_file} ${PROJECT_SOURCE_DIR}/cmake/EmbedOne.cmake
      VERBATIM)
    list(APPEND sources ${out})
  endforeach()
  target_sources(${target} PRIVATE ${sources})
endfunction()

# embed_folder(<target> <folder>): embed_files for every file in <folder>, each under its file
# name.
function(embed_folder target folder)
  file(GLOB files CONFIGURE_DEPENDS ${folder}/*)
  set(pairs)
  foreach(f IN LISTS files)
    get_filename_component(n ${f} NAME)
    list(APPEND pairs "${n}=${f}")
  endforeach()
  if(pairs)
    embed_files(${target} ${pairs})
  endif()
endfunction()
