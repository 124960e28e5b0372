#!/usr/bin/env bash
# Fails when a module carries its own copy of a shared library's code: every strong symbol that
# a library in the library folder defines must be only referenced, never defined, by the
# modules in the module folders. Such a copy would give its module a second instance of state
# the process must hold once (live menus, the settings store, message targets, window handles).
set -euo pipefail
libs=$1
shift
# The linker's own markers of a file's sections (lld exports them from every shared object)
# belong to each file and hold no state.
strong_defined() {
  nm -D --defined-only "$1" | awk '$2 ~ /^[TDBR]$/ && $3 !~ /^(__bss_start|_edata|_end|_init|_fini)$/ { print $3 }'
}

shared=$(mktemp)
trap 'rm -f "$shared"' EXIT
for lib in "$libs"/lib*.so; do strong_defined "$lib"; done | sort -u >"$shared"
if [ ! -s "$shared" ]; then
  echo "no shared library in $libs" >&2
  exit 1
fi

failed=0 checked=0
for folder in "$@"; do
  for module in "$folder"/*.so; do
    [ -e "$module" ] || continue
    checked=$((checked + 1))
    copies=$(strong_defined "$module" | sort -u | comm -12 - "$shared")
    if [ -n "$copies" ]; then
      failed=1
      echo "$(basename "$module") defines its own copy of $(echo "$copies" | wc -l) shared symbols, such as:"
      echo "$copies" | head -5 | c++filt | sed 's/^/  /'
    fi
  done
done
echo "$checked modules checked against $(wc -l <"$shared") symbols of the shared libraries"
exit $failed
