# The short form of a CTest run's output (./dev test without --full): each failed test with its
# output, the totals, and the skipped tests as one count; the passed tests are left out.
function result_line(line) {
  gsub(/ \.\.+ */, " ", line)  # CTest pads every name to the longest one
  sub(/^ +/, "", line)
  return line
}
/^ *[0-9]+\/[0-9]+ Test +#[0-9]+: / {
  failing = $0 ~ /\*\*\*(Failed|Exception|Timeout)|\*\*\*Not Run|Not Run/
  if (failing) { print result_line($0); shown = 0 }
  next
}
/^ +Start +[0-9]+: / { failing = 0; next }
/^[0-9]+% tests passed, / { failing = 0; totals = $0; next }
/^Total Test time/ { gsub(/ +/, " "); time = $0; next }
/^The following tests did not run:/ { block = "skipped"; next }
/^The following tests FAILED:/ { block = "failed"; failed_list = $0; next }
block != "" && /^\t/ {
  if (block == "skipped") skipped++
  else failed_list = failed_list "\n" $0
  next
}
{ block = "" }
failing && shown < 60 { print; shown++ }
END {
  if (totals != "") print totals
  if (time != "") print time
  if (skipped) print skipped " skipped: each checks what this machine or build lacks (./dev test --full names them)"
  if (failed_list != "") print failed_list
}
