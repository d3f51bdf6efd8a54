# In a real terminal: finding a FIFO says what it is at once (it used to
# block for good), and a file that cannot be read, once changed, is not
# saved over without a question.
source "$(dirname "$0")/../lib.sh"
set -e
mkfifo "$E2E_DIR/pipe"
e2e_start "$JO_BUILD/jo"
e2e_wait "*scratch*"
e2e_keys C-x C-f
e2e_type "pipe"
e2e_keys Enter
e2e_wait "pipe is a FIFO, not a file]" 5
e2e_keys C-x C-c
e2e_wait "__EXITED__ 0" 5

# A write-only file, read by an ordinary user (root reads it all the same).
e2e_tmux kill-server 2>/dev/null || true
printf 'old text\n' > "$E2E_DIR/secret"
chmod 0200 "$E2E_DIR/secret"
as_user=()
if [[ $(id -u) == 0 ]]; then
  command -v setpriv >/dev/null || exit 0
  chmod 0777 "$E2E_DIR"
  chown 65534:65534 "$E2E_DIR/secret"
  as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi
e2e_start "${as_user[@]}" "$JO_BUILD/jo" secret
e2e_wait "secret: Permission denied]"
e2e_keys Escape - 1 C-x m
e2e_type "view"
e2e_keys Enter
e2e_type "new"
e2e_keys C-x C-s
e2e_wait "was not read in full, overwrite"
e2e_type n
e2e_wait "[Aborted]"
e2e_keys C-x C-c
e2e_wait "Save file"
e2e_type n
e2e_wait "leave anyway"
e2e_type y
e2e_wait "__EXITED__ 0" 5
chmod 0600 "$E2E_DIR/secret"
[[ $(cat "$E2E_DIR/secret") == "old text" ]]
