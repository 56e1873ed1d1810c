#!/usr/bin/env bash
# Starts the local catalogue server on 127.0.0.1:8765 (the default settings point here).
exec python3 "$(dirname "$0")/server.py" --host 127.0.0.1 --port 8765 "$@"
