# Cross build for arm64 (a phone's processor) on a Debian machine with the
# multiarch arm64 libraries: scripts/install-deps.sh --arm64 installs them and
# scripts/test-arm64.sh builds with this file. Programs built for arm64 run
# here under qemu-user, in CTest and wherever the build runs one of them.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

# Debian keeps the arm64 libraries beside the native ones (/usr/lib/aarch64-linux-gnu)
# and the cross C library under /usr/aarch64-linux-gnu: search both, and
# find programs (python, pkg-config) on the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/aarch64-linux-gnu /)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Debian's cross wrapper reads only the arm64 .pc files.
set(PKG_CONFIG_EXECUTABLE aarch64-linux-gnu-pkg-config CACHE FILEPATH "pkg-config for arm64")

# The arm64 C library (libc6:arm64) is installed at the root, so qemu finds
# the loader and every library where a phone's Linux would have them.
find_program(QW_QEMU_AARCH64 qemu-aarch64 REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${QW_QEMU_AARCH64})
