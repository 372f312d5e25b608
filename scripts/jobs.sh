# Sourced by the build scripts: how many jobs a build (and ctest) runs at once. CMake's
# own CMAKE_BUILD_PARALLEL_LEVEL, as `cmake --build` reads it, or every core when it is
# not set; a value that is no whole number above 0 stops the script before it builds.
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
if ! [[ $jobs =~ ^[1-9][0-9]*$ ]]; then
  echo "CMAKE_BUILD_PARALLEL_LEVEL should be a whole number of jobs above 0, not: $jobs" >&2
  exit 2
fi
