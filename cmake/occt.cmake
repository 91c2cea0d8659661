# OpenCASCADE's libraries and headers, for the programs that read our STEP
# files back (the checkers the tests run, the benchmark). The libraries are
# linked directly: the package's imported targets name TBB files that the
# runtime packages do not carry.
#   ribbelo_find_occt(<paths var> <include dir var> <header> <lib>...)
# sets <paths var> to the libraries' paths and <include dir var> to the
# folder of <header>; <paths var> is empty when a library is missing, and
# <include dir var> ends in -NOTFOUND when the header is.
function(ribbelo_find_occt paths_var include_var header)
  set(paths)
  foreach(lib ${ARGN})
    find_library(OCCT_${lib}_LIBRARY ${lib})
    if(NOT OCCT_${lib}_LIBRARY)
      set(${paths_var} "" PARENT_SCOPE)
      return()
    endif()
    list(APPEND paths ${OCCT_${lib}_LIBRARY})
  endforeach()
  find_path(${include_var} ${header} PATH_SUFFIXES opencascade)
  set(${paths_var} ${paths} PARENT_SCOPE)
endfunction()
