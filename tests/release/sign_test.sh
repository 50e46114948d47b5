#!/usr/bin/env bash
# Signing with a throwaway certificate: scripts/sign.sh signs a copy of the
# exe with a self-signed PKCS#12 certificate made here, osslsigncode verifies
# the signature against that certificate (and refuses it against another
# one), release.sh hands the password to that step alone, and the signed exe
# starts under Wine and shows its main window, which is then closed the way
# its close button does.
# Usage: sign_test.sh EXE PROBE   (run by ctest inside the test run's Wine prefix)
set -uo pipefail
exe=$(realpath "$1") probe=$(realpath "$2")
root=$(cd "$(dirname "$0")/../.." && pwd)
source "$root/scripts/wine-env.sh"
tmp=$(mktemp -d /tmp/zw-sign.XXXXXX)
app=
cleanup() {
  [ -z "$app" ] || { kill "$app" 2>/dev/null; wait "$app" 2>/dev/null; }
  rm -rf "$tmp"
}
trap cleanup EXIT
failed=0
check() {  # check NAME COMMAND...
  local name=$1; shift
  if "$@"; then echo "PASS $name"; else echo "FAIL $name"; failed=1; fi
}
until_ok() {  # until_ok SECONDS COMMAND...: every 0.2 s, for at most SECONDS
  local end=$((SECONDS + $1)); shift
  while ! "$@"; do [ $SECONDS -ge $end ] && return 1; sleep 0.2; done
}

# A certificate for code signing, and a second one it must not pass for.
for who in signer stranger; do
  openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=Zeigwerk Test $who" \
    -addext extendedKeyUsage=codeSigning -keyout "$tmp/$who.key" -out "$tmp/$who.pem" 2>/dev/null &&
    openssl pkcs12 -export -inkey "$tmp/$who.key" -in "$tmp/$who.pem" -out "$tmp/$who.p12" \
      -passout pass:wegwerf-123 || { echo "FAIL making the certificates"; exit 1; }
done

check "sign.sh signs" env ZEIGWERK_SIGN_CERT="$tmp/signer.p12" ZEIGWERK_SIGN_PASS=wegwerf-123 \
  "$root/scripts/sign.sh" "$exe" "$tmp/Zeigwerk.exe"
check "a wrong password signs nothing" bash -c '! ZEIGWERK_SIGN_CERT="$1" ZEIGWERK_SIGN_PASS=falsch "$2" "$3" "$4" 2>/dev/null && [ ! -e "$4" ]' \
  _ "$tmp/signer.p12" "$root/scripts/sign.sh" "$exe" "$tmp/wrong.exe"
verified() {  # by the signer's certificate, with SHA-256 digests
  osslsigncode verify -CAfile "$tmp/signer.pem" -in "$tmp/Zeigwerk.exe" >"$tmp/verify.log" 2>&1 &&
    grep -q "Message digest algorithm *: SHA256" "$tmp/verify.log" &&
    grep -q "Subject: /CN=Zeigwerk Test signer" "$tmp/verify.log" ||
    { sed 's/^/    /' "$tmp/verify.log"; return 1; }
}
check "the SHA-256 signature verifies against the certificate" verified
check "the signature does not verify against another certificate" bash -c '! osslsigncode verify -CAfile "$1" -in "$2" >/dev/null 2>&1' \
  _ "$tmp/stranger.pem" "$tmp/Zeigwerk.exe"

# scripts/release.sh, with a certificate and the password in its
# environment, in a copy of the scripts whose build tools are stand-ins:
# CMake (the parent of Ninja and the compilers) and the package check note
# their environment and leave what the real build left beside EXE. The
# password must be in none of those environments, yet sign dist/Zeigwerk.exe.
built=$(dirname "$exe")
mkdir -p "$tmp/release/scripts" "$tmp/bin"
cp "$root"/scripts/{release,sign,manifests}.sh "$root/scripts/sizes.py" "$tmp/release/scripts/"
cat >"$tmp/release/scripts/install-deps.sh" <<'STANDIN'
#!/usr/bin/env bash
{ echo "== install-deps"; env; } >>"$ZW_TOOL_ENV"
STANDIN
cat >"$tmp/bin/cmake" <<'STANDIN'
#!/usr/bin/env bash
{ echo "== cmake $*"; env; } >>"$ZW_TOOL_ENV"
if [ "$1" = --build ]; then cp "$ZW_BUILT/Zeigwerk.exe" "$ZW_BUILT/Zeigwerk.map" "$2/"; exit; fi
while [ $# -gt 1 ]; do [ "$1" = -B ] && b=$2; shift; done
mkdir -p "$b" && cp -r "$ZW_BUILT/Zeigwerk.json" "$ZW_BUILT/packaging" "$b/"
STANDIN
chmod +x "$tmp/release/scripts/install-deps.sh" "$tmp/bin/cmake"
released() {
  env PATH="$tmp/bin:$PATH" ZW_TOOL_ENV="$tmp/tool-env" ZW_BUILT="$built" ZEIGWERK_SIGN_CERT="$tmp/signer.p12" \
    ZEIGWERK_SIGN_PASS=wegwerf-123 "$tmp/release/scripts/release.sh" >"$tmp/release.log" 2>&1 ||
    { sed 's/^/    /' "$tmp/release.log"; return 1; }
}
check "release.sh runs with the password in its environment" released
check "the release's exe is signed" bash -c 'osslsigncode verify -CAfile "$1" -in "$2" >/dev/null 2>&1' \
  _ "$tmp/signer.pem" "$tmp/release/dist/Zeigwerk.exe"
check "the package check, CMake's configure and its build noted their environment" \
  test "$(grep -c '^== ' "$tmp/tool-env" 2>/dev/null)" = 3
check "none of them saw the password" bash -c '! grep -e ZEIGWERK_SIGN_PASS -e wegwerf-123 "$1"' _ "$tmp/tool-env"

# The signed exe runs. Outside services lie on a port where nothing listens;
# its data folder is removed afterwards.
dead=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
appdir="${WINEPREFIX:-$HOME/.wine}/drive_c/users/$(whoami)/AppData/Roaming/Zeigwerk"
had_appdir=0; [ -d "$appdir" ] && had_appdir=1
ANTHROPIC_BASE_URL=http://127.0.0.1:$dead ZEIGWERK_RELEASE_URL=http://127.0.0.1:$dead \
  ZEIGWERK_GITHUB_API_URL=http://127.0.0.1:$dead CLAUDE_CONFIG_DIR="$tmp" \
  $WINE "$tmp/Zeigwerk.exe" >"$tmp/wine.log" 2>&1 &
app=$!
shown() { $WINE "$probe" >/dev/null 2>&1; }
check "the signed exe shows its main window" until_ok 60 shown
$WINE "$probe" close >/dev/null 2>&1
ended() { ! kill -0 "$app" 2>/dev/null; }
check "the signed exe ends when its window closes" until_ok 30 ended
[ "$had_appdir" = 1 ] || rm -rf "$appdir"
exit $failed
