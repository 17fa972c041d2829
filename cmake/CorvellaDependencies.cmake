# Every outside library the tree links, found once so that modules name the same targets.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(ZLIB REQUIRED)
find_package(Freetype REQUIRED)
find_package(JPEG REQUIRED)
find_package(CURL REQUIRED)
# libcurl's headers without the library: the program opens libcurl at its first transfer
# (platform/wininet/CurlLibrary.h).
add_library(corvella_curl_headers INTERFACE)
target_include_directories(corvella_curl_headers INTERFACE
  $<TARGET_PROPERTY:CURL::libcurl,INTERFACE_INCLUDE_DIRECTORIES>)
find_package(OpenGL REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(SDL2 REQUIRED CONFIG)
pkg_check_modules(SDL2_IMAGE REQUIRED IMPORTED_TARGET SDL2_image)
pkg_check_modules(SDL2_MIXER REQUIRED IMPORTED_TARGET SDL2_mixer)
pkg_check_modules(GTK3 REQUIRED IMPORTED_TARGET gtk+-3.0)
pkg_check_modules(TOMCRYPT REQUIRED IMPORTED_TARGET libtomcrypt)
if(CORVELLA_TESTS)
  # Mesa's software driver, which the tests draw with under Xvfb.
  find_file(CORVELLA_GL_DRIVER swrast_dri.so PATHS /usr/lib/${CMAKE_LIBRARY_ARCHITECTURE}/dri /usr/lib/dri
            NO_DEFAULT_PATH)
  if(NOT CORVELLA_GL_DRIVER)
    set(CORVELLA_GL_DRIVER swrast_dri.so)
  endif()
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()
if(CORVELLA_BENCH)
  find_package(benchmark REQUIRED)
endif()
