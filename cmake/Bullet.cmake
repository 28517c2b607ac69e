# The physics library. Compiled here, from Debian's source package that
# scripts/fetch-bullet unpacks into deps/src, when that folder is there: a
# static library built at -O3 lets the compiler inline across Bullet's own
# files and calls without the shared library's indirection, about a tenth of
# an attempt's time. The code is the same as the system's libbullet, and no
# flag here changes floating-point results (no fast-math, no fused
# multiply-add on the baseline x86-64), so both give the same simulation.
# Sanitizer builds keep the system's shared library: instrumenting Bullet
# would only slow them.
#
# Gives the target bullet::bullet either way.
set(_drawguard_bullet_default "")
if(NOT DRAWGUARD_SANITIZE)
  file(GLOB _drawguard_bullet_found LIST_DIRECTORIES true "${CMAKE_CURRENT_SOURCE_DIR}/deps/src/bullet-[0-9]*")
  if(_drawguard_bullet_found)
    list(GET _drawguard_bullet_found 0 _drawguard_bullet_default)
  endif()
endif()
set(DRAWGUARD_BULLET_SOURCE "${_drawguard_bullet_default}" CACHE PATH
  "Bullet source folder to compile the physics library from; empty for the system's shared library")

if(DRAWGUARD_BULLET_SOURCE AND EXISTS "${DRAWGUARD_BULLET_SOURCE}/src/btBulletDynamicsCommon.h")
  set(_src "${DRAWGUARD_BULLET_SOURCE}/src")
  file(GLOB_RECURSE _drawguard_bullet_sources CONFIGURE_DEPENDS
    "${_src}/LinearMath/*.cpp" "${_src}/BulletCollision/*.cpp" "${_src}/BulletDynamics/*.cpp")
  add_library(bullet_static STATIC ${_drawguard_bullet_sources})
  target_include_directories(bullet_static SYSTEM PUBLIC "${_src}")
  # Not our code: its warnings are not ours to fix. -O3 but in debug builds;
  # no errno from square roots (Bullet never reads it), so that a root is one
  # instruction without a check of its argument after it.
  target_compile_options(bullet_static PRIVATE -w -fno-math-errno $<$<NOT:$<CONFIG:Debug>>:-O3>)
  add_library(bullet::bullet ALIAS bullet_static)
  message(STATUS "Bullet: compiled from ${DRAWGUARD_BULLET_SOURCE}")
else()
  if(DRAWGUARD_BULLET_SOURCE)
    message(WARNING "DRAWGUARD_BULLET_SOURCE (${DRAWGUARD_BULLET_SOURCE}) holds no Bullet source; "
                    "using the system's shared library")
  endif()
  pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET GLOBAL bullet)
  add_library(bullet::bullet ALIAS PkgConfig::BULLET)
  message(STATUS "Bullet: the system's shared library")
endif()
