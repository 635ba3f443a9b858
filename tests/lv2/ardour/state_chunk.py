"""Prints, one per line, the plug-in's bank state (urn:dualfilter:bank, base64) found in each
LV2 state file Ardour saved under a session folder, as file name and hex digest; with --check
FILE, exits 1 unless every one holds exactly FILE's bytes (and there is at least one).
usage: state_chunk.py SESSION_DIR [--check CHUNK_FILE]"""
import base64
import hashlib
import pathlib
import re
import sys

# lilv writes the property with its full URI and the bytes as an xsd:base64Binary literal.
PROPERTY = re.compile(r'<urn:dualfilter:bank>\s*"+([A-Za-z0-9+/=\s]*?)"+\s*\^\^\s*(?:xsd:|<http://www.w3.org/2001/XMLSchema#)base64Binary')


def states(session):
    for path in sorted(pathlib.Path(session).rglob("*.ttl")):
        for match in PROPERTY.finditer(path.read_text(errors="replace")):
            yield path, base64.b64decode("".join(match.group(1).split()))


def main():
    session = sys.argv[1]
    expected = pathlib.Path(sys.argv[3]).read_bytes() if len(sys.argv) > 3 and sys.argv[2] == "--check" else None
    found = 0
    good = True
    for path, chunk in states(session):
        found += 1
        print(path.relative_to(session), hashlib.sha256(chunk).hexdigest()[:16], len(chunk))
        if expected is not None and chunk != expected:
            good = False
    if expected is not None and (found == 0 or not good):
        sys.exit(1)


main()
