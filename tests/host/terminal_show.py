#!/usr/bin/python3
"""invite --terminal in a pseudo-terminal, read by a terminal emulator (pyte).

Pictures: a headless terminal run (every retrace, emulated time) and a
headless recording of the same run end on the same retrace; every cell the
emulator holds must be what that retrace's picture says: in mode 13h an upper
half block in the upper pixel's colour over the lower pixel's (a blank in the
background colour when both are one), each pixel the picture's nearest to its
centre, the picture at 4:3 as large as fits, centred; in text mode the text
screen's characters in their attributes' colours. Modes: live runs (keys read
from the terminal) ended by Escape, SIGTERM and a crash's SIGSEGV leave the
terminal as they found it.

usage: terminal_show.py INVITE"""
import fcntl
import os
import re
import select
import signal
import struct
import subprocess
import sys
import tempfile
import termios
import time

import pyte

INVITE = sys.argv[1]
LEAVE = b"\x1b[?1049l"
RESTORE = [b"\x1b[0m", b"\x1b[?7h", b"\x1b[?25h", LEAVE]
CGA_TO_ANSI = ["black", "blue", "green", "cyan", "red", "magenta", "brown", "white"]
failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAIL:", what)


def run_in_pty(args, columns, rows, env=None, actions=(), limit=90):
    """Runs args on a pseudo-terminal of columns x rows; actions are (seconds, bytes to type, a signal
    number, or a function of the terminal, the process and the output's length so far).
    Returns (status, output bytes, the terminal's attributes after the run, before it)."""
    master, slave = os.openpty()
    fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", rows, columns, 0, 0))
    before = termios.tcgetattr(slave)
    full_env = dict(os.environ, **(env or {}))
    if "COLORTERM" not in (env or {}):
        full_env.pop("COLORTERM", None)
    process = subprocess.Popen(args, stdin=slave, stdout=slave, stderr=subprocess.DEVNULL, env=full_env,
                               start_new_session=True)
    output = bytearray()
    start = time.monotonic()
    pending = sorted(actions, key=lambda a: a[0])
    while True:
        ready, _, _ = select.select([master], [], [], 0.05)
        if ready:
            output += os.read(master, 1 << 16)
        now = time.monotonic() - start
        while pending and pending[0][0] <= now:
            _, action = pending.pop(0)
            if isinstance(action, bytes):
                os.write(master, action)
            elif callable(action):
                action(master, process, len(output))
            else:
                process.send_signal(action)
        if process.poll() is not None:
            break
        if now > limit:
            process.kill()
            failures.append(f"{args} did not end within {limit} s")
            break
    while select.select([master], [], [], 0.2)[0]:
        output += os.read(master, 1 << 16)
    after = termios.tcgetattr(slave)
    os.close(master)
    os.close(slave)
    return process.wait(), bytes(output), after, before


def screen_of(output, columns, rows):
    """What the emulator holds just before the terminal was given back."""
    screen = pyte.Screen(columns, rows)
    pyte.ByteStream(screen).feed(output[: output.rfind(LEAVE)])
    return screen


def frame_rgb(png):
    return subprocess.run(["convert", png, "-depth", "8", "rgb:-"], check=True, capture_output=True).stdout


def place(columns, rows):
    """Where the 4:3 picture stands, in cells: as invite documents it."""
    pixel_rows = min(2 * rows, columns * 3 // 4) & ~1
    width = min((pixel_rows * 4 + 1) // 3, columns)
    pixel_rows, width = max(pixel_rows, 2), max(width, 1)
    return (columns - width) // 2, (rows - pixel_rows // 2) // 2, width, pixel_rows // 2


def compare_graphics(screen, rgb, columns, rows, what):
    left, top, width, height = place(columns, rows)
    wrong = []
    for y in range(rows):
        for x in range(columns):
            cell = screen.buffer[y][x]
            inside = left <= x < left + width and top <= y < top + height
            if inside:
                column = (2 * (x - left) + 1) * 320 // (2 * width)
                upper_row = (4 * (y - top) + 1) * 200 // (4 * height)
                lower_row = (4 * (y - top) + 3) * 200 // (4 * height)
                upper = rgb[3 * (upper_row * 320 + column):][:3].hex()
                lower = rgb[3 * (lower_row * 320 + column):][:3].hex()
            else:
                upper = lower = "000000"
            if cell.data == "\u2580":
                shown = (cell.fg, cell.bg)
            elif cell.data == " ":
                shown = (cell.bg, cell.bg)
            else:
                shown = ("char " + repr(cell.data), cell.bg)
            if shown != (upper, lower):
                wrong.append((x, y, shown, (upper, lower)))
    check(not wrong, f"{what}: {len(wrong)} cells differ from the picture, first {wrong[:3]}")


def compare_text(screen, cells, lines, columns, rows, what):
    left, top = max(0, (columns - 80) // 2), max(0, (rows - 25) // 2)
    wrong = []
    for row in range(25):
        for column in range(80):
            cell = screen.buffer[top + row][left + column]
            attribute = cells[2 * (row * 80 + column) + 1]
            expected_char = lines[row][column] if column < len(lines[row]) else " "
            expected = (expected_char, CGA_TO_ANSI[attribute & 7], attribute & 8 != 0, CGA_TO_ANSI[attribute >> 4 & 7])
            shown = (cell.data, cell.fg, cell.bold, cell.bg)
            if shown != expected:
                wrong.append((column, row, shown, expected))
    check(not wrong, f"{what}: {len(wrong)} cells differ from the text screen, first {wrong[:3]}")


def pictures(work):
    cases = [  # what, seconds, keys, size
        ("the title", 5, "", (160, 50)),
        ("the title on 97 x 31", 5, "", (97, 31)),
        ("the main part after a page turn", 11.5, "9:Right", (160, 50)),
    ]
    for what, seconds, keys, (columns, rows) in cases:
        record = os.path.join(work, what.replace(" ", "_"))
        last = int(seconds * 70.086)
        subprocess.run([INVITE, "--headless", "--record", record, "--seconds", str(seconds), "--keys", keys,
                        "--frames", f"{last - 3}-{last + 3}"], check=False, capture_output=True)
        frames = sorted(os.listdir(os.path.join(record, "frames")))
        status, output, _, _ = run_in_pty([INVITE, "--headless", "--terminal", "--seconds", str(seconds),
                                           "--keys", keys], columns, rows, env={"COLORTERM": "truecolor"})
        check(status == 3, f"{what}: the run ends at its time limit (status {status})")
        compare_graphics(screen_of(output, columns, rows), frame_rgb(os.path.join(record, "frames", frames[-1])),
                         columns, rows, f"{what} (retrace {frames[-1]})")

    # The end screen: the program's last text screen, then the shell's prompt under it.
    keys = "9:Right 11:Escape"
    record = os.path.join(work, "end")
    subprocess.run([INVITE, "--headless", "--record", record, "--seconds", "20", "--keys", keys,
                    "--frames", "1"], check=True, capture_output=True)
    cells = open(os.path.join(record, "text.bin"), "rb").read()
    lines = open(os.path.join(record, "screen.txt"), encoding="utf-8").read().split("\n")
    status, output, _, _ = run_in_pty([INVITE, "--headless", "--terminal", "--seconds", "20", "--keys", keys],
                                      160, 50, env={"COLORTERM": "truecolor"})
    check(status == 0, f"the end screen: the program ends (status {status})")
    compare_text(screen_of(output, 160, 50), cells, lines, 160, 50, "the end screen")
    printed = output[output.rfind(LEAVE) + len(LEAVE):].decode("utf-8", "replace")
    check("K Y M A T I C" in printed, "the end screen is printed after the terminal is given back")

    # 256 colours where truecolour is not announced: no 24-bit colours, each near the pixel's.
    status, output, _, _ = run_in_pty([INVITE, "--headless", "--terminal", "--seconds", "5"], 160, 50, env={})
    check(b"\x1b[38;2;" not in output and b"\x1b[48;5;" in output, "256 colours without COLORTERM")


def modes():
    cases = [  # what, actions, expected status
        ("Escape", [(10, b"\x1b")], 0),
        ("Escape as the kitty protocol reports it", [(10, b"\x1b[27u")], 0),
        ("SIGTERM", [(3, signal.SIGTERM)], 130),
        ("a crash's SIGSEGV", [(3, signal.SIGSEGV)], -signal.SIGSEGV),
    ]
    for what, actions, expected in cases:
        status, output, after, before = run_in_pty([INVITE, "--terminal", "--mute"], 160, 50,
                                                   env={"COLORTERM": "truecolor"}, actions=actions, limit=40)
        check(status == expected, f"{what}: status {status}, not {expected}")
        tail = output[output.rfind(b"\x1b[?1049h"):]
        check(b"\x1b[>11u" in tail and b"\x1b[<u" in tail, f"{what}: the kitty protocol's keys asked for and given back")
        for sequence in RESTORE:
            check(sequence in tail, f"{what}: {sequence!r} sent on the way out")
        check(after[3] == before[3], f"{what}: echo and line editing back (lflag {after[3]:#x}, was {before[3]:#x})")


def resize():
    """A live run on 120 x 40 cells made 90 x 30 (SIGWINCH): everything drawn again, within the new size."""
    resized_at = []

    def shrink(master, process, length):
        fcntl.ioctl(master, termios.TIOCSWINSZ, struct.pack("HHHH", 30, 90, 0, 0))
        process.send_signal(signal.SIGWINCH)
        resized_at.append(length)

    _, output, _, _ = run_in_pty([INVITE, "--terminal", "--mute"], 120, 40, env={"COLORTERM": "truecolor"},
                                 actions=[(4, shrink), (6, signal.SIGTERM)], limit=30)
    after = output[resized_at[0]:output.rfind(LEAVE)]
    check(b"\x1b[2J" in after, "a resized terminal is cleared and drawn again")
    redrawn = after[after.rfind(b"\x1b[2J"):]  # a picture posted before the resize may still come first
    places = [tuple(map(int, m)) for m in re.findall(rb"\x1b\[(\d+);(\d+)H", redrawn)]
    check(places and max(r for r, _ in places) <= 30 and max(c for _, c in places) <= 90,
          f"after the resize every cell drawn is within 90 x 30 (furthest {max(places) if places else None})")
    left, top, width, height = place(90, 30)
    screen = pyte.Screen(90, 30)
    pyte.ByteStream(screen).feed(redrawn)
    blocks = [(x, y) for y in range(30) for x in range(90) if screen.buffer[y][x].data == "\u2580"]
    check(blocks and all(left <= x < left + width and top <= y < top + height for x, y in blocks),
          "after the resize the picture stands where 90 x 30 puts it")


with tempfile.TemporaryDirectory() as work:
    pictures(work)
modes()
resize()
print("terminal_show:", "failed" if failures else "passed")
sys.exit(1 if failures else 0)
