# Prints, for each test that failed in a ctest log (Testing/Temporary/LastTest.log), what tells
# why: GoogleTest's failure messages, or the last lines of its output when it has none (a crash,
# a time-out). Read by scripts/test at the end of a run, where a shortened log still shows it.
# Usage: awk -v failed="NAME1|NAME2" -f failure-report.awk LastTest.log
BEGIN {
  split(failed, names, "|")
  for (i in names) wanted[names[i]] = 1
  tail_lines = 20
}
/^[0-9]+\/[0-9]+ Testing: / {
  name = $0; sub(/^[0-9]+\/[0-9]+ Testing: /, "", name)
  in_test = (name in wanted); in_output = 0; in_failure = 0; kept = 0; shown = 0
  next
}
!in_test { next }
/^Output:$/ { in_output = 1; getline; next } # and the rule of dashes under it
in_output && /^<end of output>$/ {
  if (!shown) {
    start = kept > tail_lines ? kept - tail_lines : 0
    print "--- " name ": the last lines of its output"
    for (i = start; i < kept; ++i) print recent[i % tail_lines]
  }
  in_output = 0; in_test = 0
  next
}
!in_output { next }
{ recent[kept % tail_lines] = $0; ++kept }
/: Failure$/ {
  if (!shown) print "--- " name
  shown = 1; in_failure = 1
}
in_failure && /^\[  FAILED  \]/ { print; in_failure = 0; next }
in_failure { print }
