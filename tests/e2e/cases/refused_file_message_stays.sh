# A file named on the command line that cannot be read leaves *scratch*
# showing; its message must stay, not give way to the greeting meant for a
# start without files.
source "$(dirname "$0")/../lib.sh"
set -e
mkfifo "$E2E_DIR/pipe"
e2e_start "$JO_BUILD/jo" pipe
e2e_wait "pipe is a FIFO, not a file]"
sleep 1
if e2e_capture | grep -qF "C-h for help"; then echo "the greeting replaced the refusal" >&2; e2e_capture >&2; exit 1; fi
e2e_capture | grep -qF "pipe is a FIFO, not a file]"
