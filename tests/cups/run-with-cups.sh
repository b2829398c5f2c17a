#!/usr/bin/env bash
# Runs a command beside a CUPS print spooler of its own: a cupsd with its
# own configuration, spool and logs in a folder of the run's own, listening
# on a Unix socket there and nowhere else (CUPS_SERVER names it for the
# command), never the machine's. It has two printers, whose device is a
# file in that folder:
#   ordavia-pdf     the default: takes the job as CUPS's filters make it
#                   and writes it as PDF to $ORDAVIA_CUPS_OUTPUT
#   ordavia-broken  takes a job and then refuses its document, a format no
#                   filter makes (as a printer that fails part-way does)
# The spooler stops when the command ends, whatever its end; the command's
# status is the script's. Exits 77 (skipped) without cupsd or CUPS's
# filters.
#
# Usage: run-with-cups.sh COMMAND [ARGUMENT...]
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/../verdicts.sh"

cupsd=$(command -v cupsd || echo /usr/sbin/cupsd)
[ -x "$cupsd" ] || skip "no cupsd (Debian's cups-daemon)"
lpadmin=$(command -v lpadmin || echo /usr/sbin/lpadmin)
[ -x "$lpadmin" ] || skip "no lpadmin (Debian's cups-client)"
[ -x /usr/lib/cups/filter/pdftopdf ] || skip "no CUPS filters (Debian's cups-filters)"

# Its filters run as CUPS's own user, who must reach the folder.
run=$(mktemp -d "${TMPDIR:-/tmp}/ordavia-cups.XXXXXX")
chmod 755 "$run"
spooler=
stop() {
    if [ -n "$spooler" ]; then
        kill "$spooler" 2>/dev/null || true
        wait "$spooler" 2>/dev/null || true
    fi
    rm -rf "$run"
}
trap stop EXIT
trap 'exit 130' INT TERM

mkdir -p "$run/conf" "$run/spool" "$run/cache" "$run/state" "$run/log" "$run/out" "$run/home"
chmod 755 "$run/out"
cat >"$run/conf/cupsd.conf" <<EOF
Listen $run/cups.sock
LogLevel info
Browsing No
WebInterface No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Location /admin>
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
EOF
cat >"$run/conf/cups-files.conf" <<EOF
ServerRoot $run/conf
RequestRoot $run/spool
CacheDir $run/cache
StateDir $run/state
ErrorLog $run/log/error_log
AccessLog $run/log/access_log
PageLog $run/log/page_log
FileDevice Yes
ServerBin /usr/lib/cups
DataDir /usr/share/cups
EOF

"$cupsd" -f -c "$run/conf/cupsd.conf" -s "$run/conf/cups-files.conf" 2>"$run/log/cupsd.out" &
spooler=$!
export CUPS_SERVER=$run/cups.sock
for _ in $(seq 100); do
    [ -S "$CUPS_SERVER" ] && lpstat -r >/dev/null 2>&1 && break
    kill -0 "$spooler" 2>/dev/null || fail "cupsd stopped: $(cat "$run/log/cupsd.out" "$run/log/error_log" 2>/dev/null)"
    sleep 0.1
done
lpstat -r >/dev/null 2>&1 || fail "cupsd did not answer within 10 s: $(cat "$run/log/error_log" 2>/dev/null)"

# A driver is deprecated, which lpadmin says; the printers are the test's.
export ORDAVIA_CUPS_OUTPUT=$run/out/page.pdf
"$lpadmin" -p ordavia-pdf -E -v "file://$ORDAVIA_CUPS_OUTPUT" -P "$here/pdf-printer.ppd" 2>/dev/null ||
    fail "lpadmin could not add ordavia-pdf: $(tail -n 5 "$run/log/error_log")"
"$lpadmin" -p ordavia-broken -E -v "file://$run/out/never" -P "$here/broken-printer.ppd" 2>/dev/null ||
    fail "lpadmin could not add ordavia-broken: $(tail -n 5 "$run/log/error_log")"
"$lpadmin" -d ordavia-pdf
# The user's own printer settings (~/.cups/lpoptions) stay out of it.
export HOME=$run/home

status=0
"$@" || status=$?
if [ $status -ne 0 ] && [ $status -ne 77 ]; then
    echo "The spooler's log:" >&2
    tail -n 20 "$run/log/error_log" >&2 || true
fi
exit $status
