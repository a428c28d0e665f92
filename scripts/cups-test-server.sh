#!/usr/bin/env bash
# Sourced by the test script: starts a private CUPS server on a socket of
# its own with one raw printer whose device is a plain file, makes it the
# default destination and exports CUPS_SERVER and HERON_CUPS_PRINTER_FILE
# for the printer tests. Without cupsd the tests skip; nothing fails here.
heron_cups_start() {
  command -v cupsd >/dev/null 2>&1 || { echo "cupsd not installed: the CUPS printer tests will skip"; return 0; }
  local dir
  dir="$(mktemp -d /tmp/heron-cups.XXXXXX)" || return 0
  chmod 755 "$dir"
  mkdir -p "$dir/spool/tmp" "$dir/cache" "$dir/log" "$dir/state" "$dir/ppd"
  chmod 1777 "$dir/spool/tmp"
  : >"$dir/printed.txt"
  chmod 666 "$dir/printed.txt"
  cat >"$dir/cupsd.conf" <<CONF
Listen $dir/cups.sock
LogLevel warn
MaxJobs 20
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
    Allow all
  </Limit>
</Policy>
CONF
  cat >"$dir/cups-files.conf" <<CONF
FileDevice Yes
ServerRoot $dir
RequestRoot $dir/spool
TempDir $dir/spool/tmp
CacheDir $dir/cache
StateDir $dir/state
ErrorLog $dir/log/error_log
AccessLog $dir/log/access_log
PageLog $dir/log/page_log
CONF
  if ! cupsd -c "$dir/cupsd.conf" -s "$dir/cups-files.conf"; then
    echo "cupsd did not start: the CUPS printer tests will skip"; return 0
  fi
  export CUPS_SERVER="$dir/cups.sock"
  local tries=0
  until lpstat -r >/dev/null 2>&1 || [ "$tries" -ge 50 ]; do sleep 0.1; tries=$((tries + 1)); done
  # A queue whose one filter copies the plain text as it stands: the file
  # then holds exactly what the program sent.
  cat >"$dir/textcopy" <<'FILTER'
#!/bin/sh
if [ -n "$6" ]; then exec cat "$6"; else exec cat; fi
FILTER
  chmod 755 "$dir/textcopy"
  cat >"$dir/heron-text.ppd" <<PPD
*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "HERONTXT.PPD"
*Manufacturer: "Heron"
*Product: "(Heron text file)"
*ModelName: "Heron text file"
*ShortNickName: "Heron text file"
*NickName: "Heron text file"
*PSVersion: "(3010.000) 0"
*LanguageLevel: "3"
*ColorDevice: False
*DefaultColorSpace: Gray
*FileSystem: False
*Throughput: "1"
*cupsFilter: "text/plain 0 $dir/textcopy"
*OpenUI *PageSize: PickOne
*DefaultPageSize: A4
*PageSize A4: ""
*CloseUI: *PageSize
*DefaultImageableArea: A4
*ImageableArea A4: "0 0 595 842"
*DefaultPaperDimension: A4
*PaperDimension A4: "595 842"
PPD
  if lpadmin -p heron-test -E -v "file://$dir/printed.txt" -P "$dir/heron-text.ppd" 2>"$dir/log/lpadmin" &&
     lpadmin -d heron-test; then
    export HERON_CUPS_PRINTER_FILE="$dir/printed.txt"
    HERON_CUPS_DIR="$dir"
    echo "CUPS test server at $CUPS_SERVER, printer heron-test into $HERON_CUPS_PRINTER_FILE"
  else
    echo "the CUPS test printer could not be added: the CUPS printer tests will skip"; cat "$dir/log/lpadmin"
  fi
}
heron_cups_stop() {
  [ -n "${HERON_CUPS_DIR:-}" ] || return 0
  local pid
  pid="$(cat "$HERON_CUPS_DIR/state/cupsd.pid" 2>/dev/null || true)"
  [ -z "$pid" ] || kill "$pid" 2>/dev/null || true
  sleep 0.2
  rm -rf "$HERON_CUPS_DIR"
}
