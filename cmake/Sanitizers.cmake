# Sanitizer builds. DRAWGUARD_SANITIZE takes the -fsanitize list, for example
# "address,undefined" or "thread"; empty builds without any. The flags go on
# every target of the tree (our libraries, the tests, the tools) so that
# instrumented and plain code never mix inside one of our own binaries.
set(DRAWGUARD_SANITIZE "" CACHE STRING
  "Sanitizers to build with (address,undefined or thread); empty for none")

# The build type for sanitizer runs: light optimisation keeps both the
# compile and the instrumented tests quick; line tables give stack traces.
# (project() leaves an empty entry for an unknown build type; fill that in.)
if(NOT CMAKE_CXX_FLAGS_SANITIZE)
  set(CMAKE_CXX_FLAGS_SANITIZE "-O1 -g1" CACHE STRING "Flags of the Sanitize build type" FORCE)
endif()

if(DRAWGUARD_SANITIZE)
  if(DRAWGUARD_SANITIZE MATCHES "thread" AND DRAWGUARD_SANITIZE MATCHES "address")
    message(FATAL_ERROR "DRAWGUARD_SANITIZE: thread cannot be combined with address")
  endif()
  set(_drawguard_sanitize_flags -fsanitize=${DRAWGUARD_SANITIZE} -fno-omit-frame-pointer)
  if(DRAWGUARD_SANITIZE MATCHES "undefined")
    # Undefined behaviour aborts the process, so that a finding fails its test
    # instead of scrolling past as a warning. The null and alignment checks
    # are left out: they guard every member access and cost most of the
    # compile time, while AddressSanitizer already stops at a null access and
    # x86 does not fault on alignment.
    list(APPEND _drawguard_sanitize_flags -fno-sanitize-recover=undefined -fno-sanitize=null,alignment)
  endif()
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang" AND DRAWGUARD_SANITIZE MATCHES "undefined")
    # Clang 14 cannot emit the function-type check next to coverage counters
    # in coroutine code ("cannot represent a difference across sections").
    list(APPEND _drawguard_sanitize_flags -fno-sanitize=function)
  endif()
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # The instrumentation makes GCC's flow analysis guess at uninitialised
    # variables inside std::variant and friends; the plain build keeps that
    # warning, here it would only stop the build.
    list(APPEND _drawguard_sanitize_flags -Wno-maybe-uninitialized)
  endif()
  add_compile_options(${_drawguard_sanitize_flags})
  add_link_options(${_drawguard_sanitize_flags})
endif()
