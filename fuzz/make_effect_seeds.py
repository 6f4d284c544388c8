#!/usr/bin/env python3
"""Seeds for the module fuzz target that play the extended effects in their
first rows: the target plays two seconds of a module (16 rows at speed 6),
and korvo2.mod's note cuts and delays come later in its song. Each seed is a
4-channel "M.K." module of one pattern and one sample.
  make_effect_seeds.py FOLDER
"""
import math
import struct
import sys
from pathlib import Path

C2 = 428  # the period of C-2


def module(rows):
    """rows: per row a list of up to 4 (period, instrument, command, parameter)."""
    out = bytearray(b'effects'.ljust(20, b'\0'))
    sample = bytes((int(100 * math.sin(i / 5)) & 0xFF) for i in range(2000))
    out += b'tone'.ljust(22, b'\0') + struct.pack('>HBBHH', len(sample) // 2, 0, 64, 0, 1)
    for _ in range(30):
        out += bytes(22) + struct.pack('>HBBHH', 0, 0, 0, 0, 1)
    out += bytes([1, 0]) + bytes(128) + b'M.K.'
    pattern = bytearray(64 * 4 * 4)
    for r, cells in enumerate(rows):
        for c, (period, instrument, command, parameter) in enumerate(cells):
            at = (r * 4 + c) * 4
            pattern[at:at + 4] = bytes([(instrument & 0xF0) | (period >> 8), period & 0xFF,
                                        (instrument & 0x0F) << 4 | command, parameter])
    return bytes(out + pattern + sample)


def main():
    folder = Path(sys.argv[1])
    # Fine volume up and down, note cut, note delay, retrigger, fine slides,
    # pattern loop and delay, each with a note on its row.
    extended = [[(C2, 1, 0xE, 0xB4), (C2, 1, 0xE, 0xC2), (C2, 1, 0xE, 0xD2), (C2, 1, 0xE, 0x93)],
                [(0, 0, 0xE, 0xA2), (C2, 1, 0xE, 0xC0), (C2, 1, 0xE, 0xD0), (C2, 1, 0xE, 0x91)],
                [(C2, 1, 0xE, 0x12), (C2, 1, 0xE, 0x22), (C2, 1, 0xE, 0xD5), (C2, 1, 0xE, 0xC5)],
                [(0, 0, 0xE, 0x60), (C2, 1, 0xE, 0xDF), (0, 0, 0xE, 0xB1), (C2, 1, 0xE, 0x90)],
                [(0, 0, 0xE, 0x62), (0, 0, 0xE, 0xE2), (C2, 1, 0xE, 0xC1), (0, 0, 0xE, 0xA1)],
                [(C2, 1, 0xF, 0x02), (0, 0, 0xE, 0xD1), (0, 0, 0xE, 0xC3), (C2, 1, 0xE, 0x9F)]]
    (folder / 'extended-effects.mod').write_bytes(module(extended))
    # The same at speed 1 and 3: more rows, ticks past the argument.
    fast = [[(C2, 1, 0xF, 0x01)] + extended[0][1:]] + extended[1:] + extended
    (folder / 'extended-effects-fast.mod').write_bytes(module(fast))
    slow = [[(C2, 1, 0xF, 0x03)] + extended[0][1:]] + extended[1:]
    (folder / 'extended-effects-speed3.mod').write_bytes(module(slow))


if __name__ == '__main__':
    main()
