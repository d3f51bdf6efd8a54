# Sourced by the fuzz scripts: fuzz_run NAME SECONDS COMMAND... runs a
# libFuzzer target with -print_final_stats=1 and sums a clean run up in one
# line; a crash or a hang prints libFuzzer's report (without its progress
# lines) and the run's exit code is returned.
fuzz_run() {
  local name=$1 seconds=$2 log rc inputs
  shift 2
  log=$(mktemp)
  rc=0
  "$@" -print_final_stats=1 >"$log" 2>&1 || rc=$?
  inputs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  if [[ $rc == 0 ]]; then
    echo "$name fuzzer: $seconds s, ${inputs:-?} inputs, no crash"
  else
    grep -vE '^#[0-9]+[[:space:]]' "$log" || true
    echo "$name fuzzer: FAILED (exit $rc) after ${inputs:-?} inputs"
  fi
  rm -f "$log"
  return "$rc"
}
