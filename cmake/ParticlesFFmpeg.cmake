# FFmpeg's libraries (Debian's libavformat-dev, libavcodec-dev, libavutil-dev,
# libswscale-dev), found through pkg-config and wrapped in one imported
# target, PkgConfig::PARTICLES_FFMPEG: the video library
# (libparticles-video.so, libs/framework/video/ffmpeg/) writes PNGs and video
# with them. The framework and the installed Particles package need none of it.
if(NOT TARGET PkgConfig::PARTICLES_FFMPEG)
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(PARTICLES_FFMPEG REQUIRED IMPORTED_TARGET GLOBAL libavformat libavcodec libavutil libswscale)
endif()
