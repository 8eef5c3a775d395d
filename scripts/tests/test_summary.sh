#!/bin/sh
# ./dev test's short output: from a CTest log with a pass, a failure and a skip it keeps the
# failure with its output, the totals and the skip as a count, and drops the passed test's line.
# usage: test_summary.sh AWK_SCRIPT
out=$(awk -f "$1" <<'LOG'
Test project /x/build/default
    Start  86: Saves.WriteTheFile
    Start 165: Random.RepeatsTheStream
1/3 Test #165: Random.RepeatsTheStream ..........................   Passed    0.02 sec
    Start 7: Crypto.VectorBlocks
2/3 Test  #86: Saves.WriteTheFile ...............................***Failed    0.04 sec
Running main() from gmock_main.cc
saves.cpp:12: Failure
Expected equality of these values:
3/3 Test  #7: Crypto.VectorBlocks ..............................***Skipped   0.01 sec

67% tests passed, 1 tests failed out of 3

Total Test time (real) =   1.51 sec

The following tests did not run:
	  7 - Crypto.VectorBlocks (Skipped)

The following tests FAILED:
	 86 - Saves.WriteTheFile (Failed)
Errors while running CTest
LOG
)
expected='2/3 Test  #86: Saves.WriteTheFile ***Failed    0.04 sec
Running main() from gmock_main.cc
saves.cpp:12: Failure
Expected equality of these values:
67% tests passed, 1 tests failed out of 3
Total Test time (real) = 1.51 sec
1 skipped: each checks what this machine or build lacks (./dev test --full names them)
The following tests FAILED:
	 86 - Saves.WriteTheFile (Failed)'
if [ "$out" != "$expected" ]; then
  printf 'FAILED: the summary was\n%s\nwanted\n%s\n' "$out" "$expected"
  exit 1
fi
