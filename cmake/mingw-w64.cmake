# Cross build for 64-bit Windows with Debian's mingw-w64 compilers:
#   cmake -S . -B build/win -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake \
#         -DTRUFFLO_QT=OFF -DTRUFFLO_BENCH=OFF
# The posix thread model is the one with std::thread and std::mutex (the
# win32 model lacks them). The runtime is linked statically, so an executable
# needs only system DLLs and runs under Wine as it is.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(_trufflo_mingw x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${_trufflo_mingw}-gcc-posix)
set(CMAKE_CXX_COMPILER ${_trufflo_mingw}-g++-posix)
set(CMAKE_RC_COMPILER ${_trufflo_mingw}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${_trufflo_mingw})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# Test programs run under Wine, during the build (test discovery) and in ctest.
if(NOT DEFINED CMAKE_CROSSCOMPILING_EMULATOR)
  find_program(TRUFFLO_WINE wine)
  if(TRUFFLO_WINE)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${TRUFFLO_WINE})
  endif()
endif()
