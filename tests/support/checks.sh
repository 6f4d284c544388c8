# Shell helpers for the tests that run the tools as a user would. Sourced;
# a test ends with: exit "$failed".
failed=0

# Notes a failure and goes on, so that one run names every fault.
fail() {
  echo "FAIL: $*" >&2
  failed=1
}

# STATUS WORDS -- COMMAND...: the command, given at most 60 s, ends with
# STATUS and says WORDS on standard error (kept in err.txt, its output in out.txt).
expect() {
  local want=$1 words=$2 status=0
  shift 3
  timeout -k 2 60 "$@" > out.txt 2> err.txt || status=$?
  [ "$status" -eq "$want" ] || fail "$* ended with $status, not $want: $(cat err.txt)"
  grep -q -- "$words" err.txt || fail "$* did not say \"$words\": $(cat err.txt)"
}
