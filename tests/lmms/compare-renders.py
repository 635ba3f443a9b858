"""Compares a host's render with the reference render, sample for sample, up
to the end of the input: the host may render past it. Both must hold the
same values there (exit 0); otherwise exit 1 with where they part. There is
no tolerance: the DLL and the Linux build compute the same bits, so any
difference is a fault. Equal means equal float values, so +0 and -0 agree:
LMMS mixes the dry signal in at level 0, which turns a -0 of the effect into +0.
usage: compare-renders.py INPUT REFERENCE HOST   (WAV files: PCM or float)
"""
import struct
import sys


def wav_samples(path):
    """The interleaved samples of a WAV file as floats, and its channel count."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:4] != b"RIFF" or data[8:12] != b"WAVE":
        raise ValueError(f"{path}: not a WAV file")
    fmt = body = None
    at = 12
    while at + 8 <= len(data):
        tag, size = struct.unpack_from("<4sI", data, at)
        chunk = data[at + 8:at + 8 + size]
        if tag == b"fmt ":
            fmt = chunk
        elif tag == b"data":
            body = chunk
        at += 8 + size + (size & 1)
    if fmt is None or body is None:
        raise ValueError(f"{path}: no fmt or data chunk")
    code, channels, _, _, _, bits = struct.unpack_from("<HHIIHH", fmt)
    if code == 0xFFFE and len(fmt) >= 26:  # WAVE_FORMAT_EXTENSIBLE: the subformat's first two bytes
        code = struct.unpack_from("<H", fmt, 24)[0]
    width = bits // 8
    count = len(body) // width
    if code == 3 and bits == 32:
        return list(struct.unpack(f"<{count}f", body[:count * 4])), channels
    if code == 1 and bits in (16, 24, 32):
        scale = float(1 << (bits - 1))
        return [int.from_bytes(body[i:i + width], "little", signed=True) / scale
                for i in range(0, count * width, width)], channels
    raise ValueError(f"{path}: WAV format {code} with {bits} bits is not read here")


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__.strip().splitlines()[-1])
    input_path, reference_path, host_path = sys.argv[1:]
    dry, channels = wav_samples(input_path)
    reference, _ = wav_samples(reference_path)
    host, host_channels = wav_samples(host_path)
    if host_channels != channels:
        print(f"{host_channels} channels where the input has {channels}")
        return 1
    length = len(dry)
    if len(reference) < length or len(host) < length:
        print(f"too short: input {length // channels} frames, reference {len(reference) // channels},"
              f" host {len(host) // channels}")
        return 1
    differing = [i for i in range(length) if reference[i] != host[i]]
    largest = max((abs(reference[i] - host[i]) for i in differing), default=0.0)
    if differing:
        first = differing[0]
        print(f"{len(differing)} of {length} samples differ, max difference {largest:.3g}, first at frame"
              f" {first // channels} channel {first % channels}: {reference[first]!r} vs {host[first]!r}")
        return 1
    print(f"{length // channels} frames equal (max difference 0)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
