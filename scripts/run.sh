#!/usr/bin/env bash
# Installs what is missing, builds, and starts the dealer edition (pass "osprey"
# for the network edition).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
./scripts/build.sh
program="${1:-kestrel}"
exec "build/bin/$program"
