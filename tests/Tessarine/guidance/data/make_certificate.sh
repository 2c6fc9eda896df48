#!/bin/sh
# Makes the self-signed certificate of the local feedback site the tests send to. The key is a
# test fixture that protects nothing; it serves 127.0.0.1 only.
set -e
cd "$(dirname "$0")"
openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 36500 \
    -subj "/CN=127.0.0.1" -addext "subjectAltName=IP:127.0.0.1" \
    -keyout local-site.key -out local-site.crt
