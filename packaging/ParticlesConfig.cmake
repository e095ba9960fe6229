# The Particles package: the framework (Particles::framework) and its OSC
# add-on (Particles::osc, which brings the framework). A sketch needs
#   find_package(Particles REQUIRED)
#   target_link_libraries(mysketch PRIVATE Particles::framework)
# The libraries are static; what they link against is found here, so the
# sketch names nothing else.
# MIT licensed: the LICENSE file of the source tree, /usr/share/doc/particles-dev/copyright.
set(Particles_LICENSE "MIT")

include(CMakeFindDependencyMacro)
find_dependency(Threads)
find_dependency(OpenGL COMPONENTS OpenGL GLX EGL)
find_dependency(GLUT)
find_dependency(Poco COMPONENTS Foundation)
find_dependency(PNG)
find_dependency(JPEG)
find_dependency(Freetype)

include("${CMAKE_CURRENT_LIST_DIR}/ParticlesOscpack.cmake")
if(NOT TARGET oscpack::oscpack)
  set(Particles_FOUND FALSE)
  set(Particles_NOT_FOUND_MESSAGE "oscpack was not found (Debian package liboscpack-dev)")
  return()
endif()

include("${CMAKE_CURRENT_LIST_DIR}/ParticlesTargets.cmake")
