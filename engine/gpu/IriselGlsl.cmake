# irisel_glsl_library(<target> NAMESPACE <ns> REGISTER <fn> HEADER <include path>
#   PIECES <name> <file> ... MODULES <name> "<piece>,<piece>,..." ...)
# Embeds GLSL pieces as std::string_view constants and compiles each fixed module (the pieces
# concatenated in order) with glslc, so that shader errors fail the build and no photo pays for
# compiling. The SPIR-V is registered in the process's cache under the BLAKE3 of the module text.
find_program(GLSLC glslc REQUIRED)

function(irisel_glsl_library target)
  cmake_parse_arguments(G "" "NAMESPACE;REGISTER;HEADER" "PIECES;MODULES" ${ARGN})
  set(gen ${CMAKE_CURRENT_BINARY_DIR}/${target}_gen)
  set(piece_args)
  set(piece_files)
  list(LENGTH G_PIECES n)
  math(EXPR last "${n} - 1")
  foreach(i RANGE 0 ${last} 2)
    math(EXPR j "${i} + 1")
    list(GET G_PIECES ${i} name)
    list(GET G_PIECES ${j} file)
    get_filename_component(file ${file} ABSOLUTE)
    set(piece_${name} ${file})
    list(APPEND piece_args piece ${name} ${file})
    list(APPEND piece_files ${file})
  endforeach()

  set(module_args)
  set(spv_files)
  list(LENGTH G_MODULES n)
  math(EXPR last "${n} - 1")
  foreach(i RANGE 0 ${last} 2)
    math(EXPR j "${i} + 1")
    list(GET G_MODULES ${i} name)
    list(GET G_MODULES ${j} pieces)
    string(REPLACE "," ";" pieces "${pieces}")
    set(files)
    foreach(p IN LISTS pieces)
      if(NOT DEFINED piece_${p})
        message(FATAL_ERROR "GLSL module ${name}: unknown piece ${p}")
      endif()
      list(APPEND files ${piece_${p}})
    endforeach()
    set(text ${gen}/modules/${name}.comp)
    set(spv ${gen}/modules/${name}.spv)
    add_custom_command(OUTPUT ${text}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${gen}/modules
      COMMAND irisel_glsl_embed assemble ${text} ${files}
      DEPENDS irisel_glsl_embed ${files}
      COMMENT "Assembling GLSL module ${name}" VERBATIM)
    add_custom_command(OUTPUT ${spv}
      COMMAND ${GLSLC} --target-env=vulkan1.3 -O -fshader-stage=compute -o ${spv} ${text}
      DEPENDS ${text}
      COMMENT "Compiling GLSL module ${name}" VERBATIM)
    list(APPEND module_args module ${text} ${spv})
    list(APPEND spv_files ${spv})
  endforeach()

  set(out_cpp ${gen}/${target}.cpp)
  set(out_hpp ${gen}/include/${G_HEADER})
  add_custom_command(OUTPUT ${out_cpp} ${out_hpp}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${gen}/include
    COMMAND irisel_glsl_embed generate ${out_cpp} ${out_hpp} ${G_NAMESPACE} ${G_REGISTER} ${piece_args} ${module_args}
    DEPENDS irisel_glsl_embed ${piece_files} ${spv_files}
    COMMENT "Embedding GLSL of ${target}" VERBATIM)
  add_library(${target} STATIC ${out_cpp})
  target_include_directories(${target} PUBLIC ${gen}/include)
  target_link_libraries(${target} PUBLIC irisel_gpu)
endfunction()
