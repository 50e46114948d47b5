#!/usr/bin/env bash
# Signs an exe with Authenticode (SHA-256) using osslsigncode: the PKCS#12
# file ZEIGWERK_SIGN_CERT with the password ZEIGWERK_SIGN_PASS, and a time
# stamp from ZEIGWERK_SIGN_TS only when that names a server. The password is
# handed over through a pipe, not on the command line.
# Usage: scripts/sign.sh IN OUT
set -euo pipefail
in=$1 out=$2
: "${ZEIGWERK_SIGN_CERT:?names the PKCS#12 file}" "${ZEIGWERK_SIGN_PASS:?is the password of the certificate}"
args=(sign -pkcs12 "$ZEIGWERK_SIGN_CERT" -readpass - -h sha256 -n Zeigwerk)
[ -z "${ZEIGWERK_SIGN_TS:-}" ] || args+=(-ts "$ZEIGWERK_SIGN_TS")
rm -f "$out"
printf "%s" "$ZEIGWERK_SIGN_PASS" | osslsigncode "${args[@]}" -in "$in" -out "$out" >/dev/null || { rm -f "$out"; exit 1; }
