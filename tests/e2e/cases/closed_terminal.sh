# The terminal closes under jo (the tmux server is killed) with 5,000
# changed lines in each of three buffers: three complete "name#" files, no
# temporary file, and jo ends as for SIGHUP.
source "$(dirname "$0")/../lib.sh"
set -e
source "$(dirname "$0")/../signal_lib.sh"

next_server
for f in a b c; do seq -f "$f line %g" 5000 > "$E2E_DIR/$f.pasted"; done
start_jo a.txt b.txt c.txt
for f in a b c; do
  e2e_wait "$f.txt ("
  paste_file "$f.pasted" "$f line 5000"
  e2e_keys C-x x
done
pid=$(jo_pid)
e2e_tmux kill-server
expect_status 129 "closed terminal"
for f in a b c; do expect_same "$f.txt#" "$f.pasted" "closed terminal"; done
expect_files "closed terminal" {a,b,c}.pasted {a,b,c}.txt#
