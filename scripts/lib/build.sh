# Sourced by scripts/test and scripts/run: the compiler cache and the one way a build folder
# is configured, so that the program's build and the tests' release build are the same build
# and switching between the two commands rebuilds nothing.
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
export CCACHE_DIR=${CCACHE_DIR:-$HOME/.cache/ccache}
# Three builds of the whole tree outgrow ccache's default 5 GB.
export CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-20G}
# Hits across clones in other folders: paths below the source root are hashed relative to it.
export CCACHE_BASEDIR=$root CCACHE_NOHASHDIR=1
# The test programs' precompiled headers (cmake/TestHeaders.cmake): the cache takes a header as
# an input of every test file and hashes its content rather than its macros (pch_defines); a
# header built a moment ago (mtime, ctime) or the compiler's date macros do not stop a hit.
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime

# configure NAME [cmake arguments...]: configures build/NAME, quietly.
configure() {
  local name=$1; shift
  cmake -S "$root" -B "$root/build/$name" -G Ninja \
    -DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DZOLM_DEBUG_LINES=ON "$@" >/dev/null
}

# The optimised build that the program runs from and the quick tests use; its tests run one
# process per test suite, as the sanitizer build's do.
configure_release() { configure release -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZOLM_TESTS_BY_SUITE=ON; }
