#!/usr/bin/env python3
"""Reads or replaces the plug-in state an Ardour session file holds.

usage: session_chunk.py SESSION.ardour get CHUNK_FILE
       session_chunk.py SESSION.ardour put CHUNK_FILE PROGRAM

A session with chunk-saving VST 2 plug-ins keeps each one's effGetChunk bytes,
base64, in <chunk program="N"> with the program it was on; the session must
hold exactly one. `get` writes the bytes and prints the program; `put` puts
other bytes and another program in their place, the rest of the file as it was.
"""
import base64
import re
import sys

CHUNK = re.compile(r'(<chunk program=")(\d+)(">)([^<]*)(</chunk>)')


def main(args):
    if len(args) not in (3, 4) or args[1] not in ("get", "put") or (args[1] == "put") != (len(args) == 4):
        sys.exit(__doc__.strip().splitlines()[2] + "\n" + __doc__.strip().splitlines()[3])
    session, command, chunk_file = args[0], args[1], args[2]
    with open(session, encoding="utf-8") as f:
        text = f.read()
    found = CHUNK.findall(text)
    if len(found) != 1:
        sys.exit("%s: %d plug-in chunks, not one" % (session, len(found)))
    if command == "get":
        with open(chunk_file, "wb") as f:
            f.write(base64.b64decode(found[0][3], validate=True))
        print(found[0][1])
        return
    with open(chunk_file, "rb") as f:
        encoded = base64.b64encode(f.read()).decode("ascii")
    program = str(int(args[3]))
    text = CHUNK.sub(lambda m: m.group(1) + program + m.group(3) + encoded + m.group(5), text)
    with open(session, "w", encoding="utf-8") as f:
        f.write(text)


if __name__ == "__main__":
    main(sys.argv[1:])
