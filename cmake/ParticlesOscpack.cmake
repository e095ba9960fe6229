# oscpack ships neither a CMake package nor a pkg-config file: this finds its
# library and headers and wraps them in one imported target, oscpack::oscpack.
# Shared by this tree's build and the installed Particles package; the caller
# decides what a missing oscpack means (TARGET oscpack::oscpack is then unset).
if(NOT TARGET oscpack::oscpack)
  find_library(OSCPACK_LIBRARY oscpack)
  find_path(OSCPACK_INCLUDE_DIR osc/OscReceivedElements.h PATH_SUFFIXES oscpack)
  if(OSCPACK_LIBRARY AND OSCPACK_INCLUDE_DIR)
    add_library(oscpack::oscpack UNKNOWN IMPORTED)
    set_target_properties(oscpack::oscpack PROPERTIES
      IMPORTED_LOCATION "${OSCPACK_LIBRARY}"
      INTERFACE_INCLUDE_DIRECTORIES "${OSCPACK_INCLUDE_DIR}")
  endif()
endif()
