# Another user (nobody) plants links in a shared sticky directory where root
# edits: the auto-save does not follow them, a file swapped for a link is
# written through only when root says so, and a planted "name#" is never
# offered for recovery. The secret keeps its text and its mode throughout.
source "$(dirname "$0")/../lib.sh"
set -e
if [[ $(id -u) != 0 ]] || ! command -v setpriv >/dev/null; then
  echo "SKIP: needs root and setpriv to act as a second user"
  exit 0
fi
other() { setpriv --reuid=65534 --regid=65534 --clear-groups "$@"; }
chmod 755 "$E2E_DIR"
shared=$E2E_DIR/shared mine=$E2E_DIR/mine/
mkdir -m 1777 "$shared"
printf 'secret\n' > "$E2E_DIR/secret"
chmod 600 "$E2E_DIR/secret"
secret_ok() {
  [[ $(cat "$E2E_DIR/secret") == secret && $(stat -c %a "$E2E_DIR/secret") == 600 ]] || {
    echo "the secret changed: $(stat -c %a "$E2E_DIR/secret") $(cat "$E2E_DIR/secret")"; exit 1; }
}
start() { e2e_start env JOUSERPATH="$mine" "$JO_BUILD/jo" "$@"; }

# 1. Auto-save at quick-exit with a planted f.txt#.
printf 'old\n' > "$shared/f.txt"
other ln -s "$E2E_DIR/secret" "$shared/f.txt#"
start shared/f.txt
e2e_wait "f.txt"
e2e_type "new "
e2e_keys Escape 2 Escape z
e2e_wait "__EXITED__ 0"
secret_ok
[[ -L $shared/f.txt# ]] || { echo "the planted link was replaced"; exit 1; }
saved="$mine$(echo "$shared/f.txt" | tr / !)#"
[[ $(cat "$saved") == "new old" ]] || { echo "no auto-save in the user's directory"; ls -la "$mine"; exit 1; }
e2e_tmux kill-server

# 2. The planted f.txt# is newer than f.txt: not offered for recovery.
touch -d '2001-01-01' "$shared/f.txt"
rm -f "$saved"
start shared/f.txt
e2e_wait "Read 1 line"
if e2e_capture | grep -q "Recover"; then echo "a planted link was offered for recovery"; exit 1; fi
e2e_keys C-x C-c
e2e_wait "__EXITED__ 0"
e2e_tmux kill-server

# 3. nobody's own file, which root edits, swapped for a link to the secret.
printf 'theirs\n' > "$shared/g.txt"
chown 65534:65534 "$shared/g.txt"
start shared/g.txt
e2e_wait "theirs"
e2e_type "x"
other sh -c "rm '$shared/g.txt' && ln -s '$E2E_DIR/secret' '$shared/g.txt'"
e2e_keys C-x C-s
e2e_wait "g.txt is now a symbolic link to $E2E_DIR/secret; write through it"
e2e_type n
e2e_wait "[Aborted]"
secret_ok
# Leaving asks again (save-some-buffers); "n" keeps the editor running.
e2e_keys C-x C-c
e2e_wait "Save file"
e2e_type y
e2e_wait "write through it"
e2e_type n
e2e_wait "[Aborted]"
secret_ok
e2e_keys Escape 0 Escape z
e2e_wait "__EXITED__ 0"
secret_ok
e2e_tmux kill-server

# 4. A hang-up auto-saves past a planted h.txt# too.
printf 'old\n' > "$shared/h.txt"
other ln -s "$E2E_DIR/secret" "$shared/h.txt#"
start shared/h.txt
e2e_wait "h.txt"
e2e_type "hup "
e2e_wait "hup old"
jo=$(pgrep -f -n "jo shared/h.txt" -P "$(e2e_tmux display -p -t e2e '#{pane_pid}')" || true)
[[ -n $jo ]] || { echo "no editor process"; exit 1; }
kill -HUP "$jo"
for ((i = 0; i < 100; i++)); do kill -0 "$jo" 2>/dev/null || break; sleep 0.05; done
secret_ok
[[ -L $shared/h.txt# ]] || { echo "the planted link was replaced"; exit 1; }
[[ $(cat "$mine$(echo "$shared/h.txt" | tr / !)#") == "hup old" ]] || { echo "no auto-save after the hang-up"; exit 1; }
