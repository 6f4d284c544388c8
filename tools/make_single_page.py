#!/usr/bin/env python3
"""Makes invite.html: the whole web page in one file that plays opened from
a disk or an e-mail attachment. The styles, the page's script, the sound
worklet (handed to the browser as a blob), the program (its WebAssembly as
base64, handed to the loader as Module.wasmBinary) and the title picture
(a data: URL) all go inside it.

  make_single_page.py SITE OUTPUT
"""
import base64
import json
import sys
from pathlib import Path


def script(text):
    """Text inside <script>: a "</script" in it would end the element early."""
    return text.replace('</script', '<\\/script').replace('<!--', '<\\!--')


def main():
    if len(sys.argv) != 3:
        sys.exit('usage: make_single_page.py SITE OUTPUT')
    site, output = Path(sys.argv[1]), Path(sys.argv[2])
    page = (site / 'index.html').read_text(encoding='utf-8')
    read = lambda name: (site / name).read_text(encoding='utf-8')
    wasm = base64.b64encode((site / 'invite.wasm').read_bytes()).decode('ascii')
    title = base64.b64encode((site / 'title.png').read_bytes()).decode('ascii')
    carried = (f'window.InlineWasm = "{wasm}";\n'
               f'window.InlineWorklet = {json.dumps(read("sound-worklet.js"))};\n')
    swaps = [
        ('<link rel="stylesheet" href="invite.css">', f'<style>\n{read("invite.css")}</style>'),
        ('src="title.png"', f'src="data:image/png;base64,{title}"'),
        ('<script src="page.js"></script>', f'<script>\n{script(carried)}</script>\n  <script>\n{script(read("page.js"))}</script>'),
        ('<script src="invite.js"></script>', f'<script>\n{script(read("invite.js"))}</script>'),
    ]
    for old, new in swaps:
        if old not in page:
            sys.exit(f'make_single_page.py: index.html has no {old}')
        page = page.replace(old, new)
    output.write_text(page, encoding='utf-8')


if __name__ == '__main__':
    main()
