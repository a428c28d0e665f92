# Fails when a file of a layer includes a header of a layer above it.
# Run as: cmake -DSOURCE_ROOT=<tree> -P CheckLayers.cmake
# Each layer names the folders it may include from, lowest first: platform,
# base, model, files, radio, shell, editions; ui stands on platform and
# under the shell. A test folder (tests/<layer>) may include what its layer
# may, and the tests' own headers.

set(layers platform ui base model files radio shell editions)
set(may_platform platform)
set(may_ui ui platform)
set(may_base base platform)
set(may_model model base platform)
set(may_files files model base platform)
set(may_radio radio files model base platform)
set(may_shell shell ui radio files model base platform)
set(may_editions editions shell ui radio files model base platform)
# Folders an include line is checked against; any other first folder is
# not the program's (a system or library header).
set(checked_folders ${layers} tests)

if(NOT SOURCE_ROOT)
  message(FATAL_ERROR "CheckLayers.cmake needs -DSOURCE_ROOT=<source tree>")
endif()

set(violations "")
set(files_checked 0)
foreach(layer ${layers})
  foreach(folder ${layer} tests/${layer})
    set(allowed ${may_${layer}})
    if(folder MATCHES "^tests/")
      list(APPEND allowed tests)
    endif()
    file(GLOB_RECURSE sources ${SOURCE_ROOT}/${folder}/*.h ${SOURCE_ROOT}/${folder}/*.cpp)
    foreach(source ${sources})
      math(EXPR files_checked "${files_checked} + 1")
      file(STRINGS ${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"/]+/[^\"]*\"")
      foreach(line ${includes})
        string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*$" "\\1" header "${line}")
        string(REGEX REPLACE "/.*$" "" top "${header}")
        list(FIND checked_folders ${top} known)
        list(FIND allowed ${top} permitted)
        if(known GREATER -1 AND permitted EQUAL -1)
          file(RELATIVE_PATH shown ${SOURCE_ROOT} ${source})
          string(APPEND violations "\n  ${shown}: ${folder} may not include \"${header}\"")
        endif()
      endforeach()
    endforeach()
  endforeach()
endforeach()

if(violations)
  message(FATAL_ERROR "a layer includes a header of a layer above it:${violations}")
endif()
message(STATUS "layers hold: ${files_checked} files checked")
