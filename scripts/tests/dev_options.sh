#!/bin/sh
# ./dev test takes its options in any order: each pair of argument lists must choose the same
# plan, and contradictory or malformed options are refused with status 2. ./dev fuzz likewise
# with its seconds and jobs, and ./dev play with -j N before the game's options.
# usage: dev_options.sh DEV
dev=$1
failed=0

plan() { DEV_PLAN=1 DEV_JOBS=3 bash "$dev" ${command:-test} "$@" 2>&1; }

same() {
  a=$(plan $1) b=$(plan $2)
  if [ "$a" != "$b" ] || [ "$a" != "$3" ]; then
    echo "FAILED: [$1] gave $a, [$2] gave $b, wanted $3"
    failed=1
  fi
}

refused() {
  out=$(plan "$@")
  status=$?
  if [ "$status" != 2 ]; then
    echo "FAILED: [$*] gave status $status ($out), wanted 2"
    failed=1
  fi
}

same "--sanitize --one-process" "--one-process --sanitize" "preset=sanitize tests=sanitize one-process=1 full=0 jobs=3 ctest=[]"
same "--tsan -R Save" "-R Save --tsan" "preset=tsan tests=tsan one-process=0 full=0 jobs=3 ctest=[-R Save]"
same "--long -j 5" "-j5 --long" "preset=default tests=long one-process=0 full=0 jobs=5 ctest=[]"
same "--sanitize --sanitize" "--sanitize" "preset=sanitize tests=sanitize one-process=0 full=0 jobs=3 ctest=[]"
same "" "" "preset=default tests=default one-process=0 full=0 jobs=3 ctest=[]"
same "--full -R Save" "-R Save --full" "preset=default tests=default one-process=0 full=1 jobs=3 ctest=[-R Save]"
refused --sanitize --tsan
refused --long --sanitize
refused --one-process --long
refused -j
refused -j 0
refused -jx
command=fuzz
same "5 -j 2" "-j2 5" "fuzz seconds=5 jobs=2"
same "" "" "fuzz seconds=30 jobs=3"
refused 0
refused x
refused -j
command=play
same "-j 6 --frames 10 --headless" "-j6 --frames 10 --headless" "play jobs=6 game=[--frames 10 --headless]"
same "--frames 10 -j 6" "--frames 10 -j 6" "play jobs=3 game=[--frames 10 -j 6]"
same "" "" "play jobs=3 game=[]"
refused -j
refused -j 0 --headless
exit $failed
