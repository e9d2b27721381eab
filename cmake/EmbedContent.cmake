# A file of the compiled content shipped beside a program:
#     qlm_ship_content(TARGET LOGICAL <logical path>)
# copies it, by the same lookup, to <binary dir>/<logical path>, where the program reads it by its
# logical path; the copy is made before the target is built and again with the content.
#
# A file of the compiled content compiled into a program:
#     qlm_embed_content(TARGET NAME <identifier> LOGICAL <logical path>)
# finds the file's versioned name in the content's asset map (<build>/content/asset_map.json, made by
# the `content` target), copies it to <binary dir>/embedded/<identifier>.bin and embeds that copy as
# rt::embedded::<identifier>() (see EmbedBytes.cmake). The copy is made again whenever the content
# is compiled again.
#
# Run as a script (cmake -DMAP=... -DLOGICAL=... -DOUTPUT=... -P EmbedContent.cmake) it makes the copy;
# a logical path the map lacks stops the build.

if(CMAKE_SCRIPT_MODE_FILE)
  file(READ "${MAP}" _map)
  string(JSON _versioned ERROR_VARIABLE _missing GET "${_map}" "${LOGICAL}")
  if(_missing)
    message(FATAL_ERROR "qlm_embed_content: the asset map ${MAP} lacks ${LOGICAL}")
  endif()
  get_filename_component(_root "${MAP}" DIRECTORY)
  file(COPY_FILE "${_root}/${_versioned}" "${OUTPUT}")
  return()
endif()

set(QLM_EMBED_CONTENT_SCRIPT ${CMAKE_CURRENT_LIST_FILE})

function(qlm_embed_content target)
  cmake_parse_arguments(PARSE_ARGV 1 E "" "NAME;LOGICAL" "")
  if(NOT E_LOGICAL)
    message(FATAL_ERROR "qlm_embed_content: LOGICAL is missing")
  endif()
  set(_map ${PROJECT_BINARY_DIR}/content/asset_map.json)
  set(_copy ${CMAKE_CURRENT_BINARY_DIR}/embedded/${E_NAME}.bin)
  add_custom_command(OUTPUT ${_copy}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/embedded
    COMMAND ${CMAKE_COMMAND} -DMAP=${_map} -DLOGICAL=${E_LOGICAL} -DOUTPUT=${_copy} -P ${QLM_EMBED_CONTENT_SCRIPT}
    DEPENDS content ${_map} ${QLM_EMBED_CONTENT_SCRIPT}
    COMMENT "Taking ${E_LOGICAL} from the compiled content"
    VERBATIM)
  qlm_embed_bytes(${target} NAME ${E_NAME} FILE ${_copy})
endfunction()

function(qlm_ship_content target)
  cmake_parse_arguments(PARSE_ARGV 1 S "" "LOGICAL" "")
  if(NOT S_LOGICAL)
    message(FATAL_ERROR "qlm_ship_content: LOGICAL is missing")
  endif()
  set(_map ${PROJECT_BINARY_DIR}/content/asset_map.json)
  set(_copy ${CMAKE_CURRENT_BINARY_DIR}/${S_LOGICAL})
  get_filename_component(_folder ${_copy} DIRECTORY)
  add_custom_command(OUTPUT ${_copy}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${_folder}
    COMMAND ${CMAKE_COMMAND} -DMAP=${_map} -DLOGICAL=${S_LOGICAL} -DOUTPUT=${_copy} -P ${QLM_EMBED_CONTENT_SCRIPT}
    DEPENDS content ${_map} ${QLM_EMBED_CONTENT_SCRIPT}
    COMMENT "Shipping ${S_LOGICAL} beside ${target}"
    VERBATIM)
  string(MAKE_C_IDENTIFIER "${target}_ships_${S_LOGICAL}" _name)
  add_custom_target(${_name} DEPENDS ${_copy})
  add_dependencies(${target} ${_name})
endfunction()
