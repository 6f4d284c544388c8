#!/usr/bin/python3
"""invite --terminal live in a pseudo-terminal of 160 x 50 cells read as fast
as a terminal would, and read at no more than 1 MB/s (a slow link), in half
blocks, and as sixels and kitty images read as fast as they come: output
bytes a second in the main part, the process's CPU, pictures drawn and
skipped, and whether the show kept time (its wall time against its emulated
seconds, the pacer's resyncs).

usage: terminal_bench.py INVITE [SECONDS]"""
import os
import re
import resource
import select
import struct
import subprocess
import sys
import termios
import fcntl
import time

INVITE = sys.argv[1]
SECONDS = float(sys.argv[2]) if len(sys.argv) > 2 else 30
MAIN_PART = 10  # seconds: the title has gone by then
KEYS = " ".join(f"{t}:Right" for t in range(12, int(SECONDS), 4))


def run(limit_bytes_per_second, colours, graphics=None):
    master, slave = os.openpty()
    fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", 50, 160, 0, 0))
    env = dict(os.environ)
    env.pop("COLORTERM", None)
    if colours:
        env["COLORTERM"] = colours
    stats = open("/tmp/terminal_bench.stats", "w+")
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    start = time.monotonic()
    asked = ["--terminal-graphics", graphics] if graphics else []
    process = subprocess.Popen([INVITE, "--terminal", "--mute", "--stats", "--seconds", str(SECONDS), "--keys", KEYS] + asked,
                               stdin=slave, stdout=slave, stderr=stats, env=env, start_new_session=True)
    os.close(slave)
    read_total = main_bytes = 0
    while True:
        ready = select.select([master], [], [], 0.05)[0]
        if ready:
            try:
                chunk = os.read(master, 1 << 16 if not limit_bytes_per_second else 16384)
            except OSError:
                break
            if not chunk:
                break
            read_total += len(chunk)
            now = time.monotonic() - start
            if now >= MAIN_PART:
                main_bytes += len(chunk)
            if limit_bytes_per_second:  # a link of that speed: the next read waits for its share
                while read_total > limit_bytes_per_second * (time.monotonic() - start):
                    time.sleep(0.002)
        elif process.poll() is not None:
            break
    wall = time.monotonic() - start
    process.wait()
    used = resource.getrusage(resource.RUSAGE_CHILDREN)
    cpu = used.ru_utime - before.ru_utime + used.ru_stime - before.ru_stime
    stats.seek(0)
    said = stats.read()
    drawn = re.search(r"(\d+) pictures drawn in the terminal, (\d+) skipped", said)
    resyncs = re.search(r"(\d+) resyncs", said)
    main_seconds = max(SECONDS - MAIN_PART, 1)
    print(f"{'unlimited' if not limit_bytes_per_second else f'{limit_bytes_per_second / 1e6:g} MB/s'} reader, "
          f"{graphics or colours or '256 colours'}: main part {main_bytes / main_seconds / 1e6:.2f} MB/s, "
          f"CPU {100 * cpu / wall:.1f} % of a core, pictures drawn {drawn.group(1) if drawn else '?'}, "
          f"skipped {drawn.group(2) if drawn else '?'} ({float(drawn.group(1)) / wall if drawn else 0:.1f} a second), "
          f"wall {wall:.2f} s for {SECONDS:g} emulated, resyncs {resyncs.group(1) if resyncs else '?'}")


print(f"load before: {open('/proc/loadavg').read().split()[0:3]}")
run(0, "truecolor")
run(0, None)
run(1_000_000, "truecolor")
# Pixels, the terminal's cells taken as 8 x 16 (a pseudo-terminal does not say): 1066 x 800.
run(0, None, "sixel")
run(0, None, "kitty")
