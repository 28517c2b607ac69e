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
#
# DRAWGUARD_BULLET_SOURCE names the source folder; left empty, it is looked
# for in deps/src at every configure (so a build folder made before the
# fetch picks it up later), "system" keeps the shared library.
set(DRAWGUARD_BULLET_SOURCE "" CACHE STRING
  "Bullet source folder to compile the physics library from; empty: deps/src when there; system: the shared library")
set(_drawguard_bullet "${DRAWGUARD_BULLET_SOURCE}")
if(_drawguard_bullet STREQUAL "" AND NOT DRAWGUARD_SANITIZE)
  file(GLOB _drawguard_bullet_found LIST_DIRECTORIES true "${CMAKE_CURRENT_SOURCE_DIR}/deps/src/bullet-[0-9]*")
  if(_drawguard_bullet_found)
    list(GET _drawguard_bullet_found 0 _drawguard_bullet)
  endif()
endif()
if(_drawguard_bullet STREQUAL "system")
  set(_drawguard_bullet "")
endif()

if(_drawguard_bullet AND EXISTS "${_drawguard_bullet}/src/btBulletDynamicsCommon.h")
  set(_drawguard_bullet_src "${_drawguard_bullet}/src")
  file(GLOB_RECURSE _drawguard_bullet_sources CONFIGURE_DEPENDS
    "${_drawguard_bullet_src}/LinearMath/*.cpp"
    "${_drawguard_bullet_src}/BulletCollision/*.cpp"
    "${_drawguard_bullet_src}/BulletDynamics/*.cpp")
  add_library(bullet_static STATIC ${_drawguard_bullet_sources})
  target_include_directories(bullet_static SYSTEM PUBLIC "${_drawguard_bullet_src}")
  # Not our code: its warnings are not ours to fix. -O3 but in debug builds;
  # no errno from square roots (Bullet never reads it), so that a root is one
  # instruction without a check of its argument after it; no floating-point
  # traps to keep (Bullet sets none), so that branches on comparisons may
  # become selects. Neither changes a computed value.
  target_compile_options(bullet_static PRIVATE -w -fno-math-errno -fno-trapping-math $<$<NOT:$<CONFIG:Debug>>:-O3>)
  add_library(bullet::bullet ALIAS bullet_static)
  message(STATUS "Bullet: compiled from ${_drawguard_bullet}")
else()
  if(_drawguard_bullet)
    message(WARNING "${_drawguard_bullet} holds no Bullet source; using the system's shared library")
  endif()
  pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET GLOBAL bullet)
  add_library(bullet::bullet ALIAS PkgConfig::BULLET)
  message(STATUS "Bullet: the system's shared library")
endif()
