#!/usr/bin/env bash
# Soak: the real program under Xvfb with openbox and all eleven rows running
# for a number of minutes (default 10); see bench/soak.py.
# Usage: bench/soak.sh [MINUTES] [PROGRAM]
exec /usr/bin/python3 "$(dirname "${BASH_SOURCE[0]}")/soak.py" "$@"
