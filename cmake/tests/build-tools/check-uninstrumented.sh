#!/usr/bin/env bash
# check-uninstrumented.sh INSTRUMENTED PROGRAM...: fails unless INSTRUMENTED, a program of the
# sanitizer build, carries the sanitizers' runtime and none of the PROGRAMs (the build tools) does.
# A tool built with the sanitizers, or linking a library copy that was, has their symbols.
set -euo pipefail
sanitizer_symbols='__(asan|ubsan|tsan|sanitizer_cov)_'
# Whether `program` has a sanitizer symbol (grep reads all of nm's output, so nm never stops on a
# closed pipe).
has_sanitizer_symbols() { nm "$1" | grep -E "$sanitizer_symbols" >/dev/null; }
instrumented=$1; shift
if ! has_sanitizer_symbols "$instrumented"; then
  echo "$instrumented has no sanitizer symbols: this check cannot tell a tool apart" >&2
  exit 1
fi
status=0
for program in "$@"; do
  if has_sanitizer_symbols "$program"; then
    echo "$program is built with the sanitizers; a build tool runs uninstrumented" >&2
    status=1
  fi
done
exit $status
