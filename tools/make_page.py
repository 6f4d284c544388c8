#!/usr/bin/env python3
"""Makes the web page's own files from a headless run of the native invite:
the title picture as the machine shows it at retrace 210 (title.png, 320 x
200, drawn on the page at 4:3 with sharp pixels) and as a link preview's
poster (poster.png, 1600 x 1200: five pixels across and six down for each,
which is 4:3), and index.html from its template with the party's name,
dates, place and contacts taken from the end screen the run left, so that
the page says what the carried data says.

  make_page.py INVITE TEMPLATE SITE
"""
import html
import re
import subprocess
import sys
import tempfile
from pathlib import Path

TitleRetrace = 210


def box_rows(screen):
    """The end screen's rows with their frame (the box's sides) taken off."""
    return [row.strip().strip('\u2502').strip() for row in screen.splitlines()]


def words(screen):
    rows = box_rows(screen)
    # Row 1: the name, its letters spaced out ("K Y M A T I C   2 0 2 7").
    name = ' '.join(part.replace(' ', '') for part in re.split(r' {3,}', rows[1]))
    when, place = (part.strip() for part in rows[3].split('\u00b7'))
    tagline = re.sub(r'^\W+|\W+$', '', rows[13])  # between its two squares
    contacts, notes = [], []
    for row in rows[15:21]:
        parts = [part for part in re.split(r' {2,}', row) if part]
        if not any('@' in part or '://' in part for part in parts):
            notes.extend(parts)
            continue
        while len(parts) >= 2:
            contacts.append((parts[0], parts[1]))
            parts = parts[2:]
        notes.extend(parts)
    return name, when, place, tagline, contacts, notes


def linked(text):
    """An address as a link (mailto: or the web), anything else as text."""
    if re.fullmatch(r'[\w.+-]+@[\w.-]+', text):
        return f'<a href="mailto:{html.escape(text)}">{html.escape(text)}</a>'
    if re.fullmatch(r'https?://\S+', text):
        return f'<a href="{html.escape(text)}">{html.escape(text)}</a>'
    return html.escape(text)


def main():
    if len(sys.argv) != 4:
        sys.exit('usage: make_page.py INVITE TEMPLATE SITE')
    invite, template, site = sys.argv[1], Path(sys.argv[2]), Path(sys.argv[3])
    with tempfile.TemporaryDirectory() as work:
        run = Path(work) / 'run'
        # The title whole at retrace 210; Escape at 4 s brings the end screen.
        subprocess.run([invite, '--headless', '--record', str(run), '--frames', str(TitleRetrace),
                        '--keys', '4:Escape'], check=True, stdout=subprocess.DEVNULL)
        frame = run / 'frames' / f'{TitleRetrace:08d}.png'
        site.mkdir(parents=True, exist_ok=True)
        # No metadata, so that the same run makes the same files.
        subprocess.run(['convert', str(frame), '-strip', str(site / 'title.png')], check=True)
        subprocess.run(['convert', str(frame), '-filter', 'point', '-resize', '1600x1200!', '-strip',
                        str(site / 'poster.png')], check=True)
        name, when, place, tagline, contacts, notes = words((run / 'screen.txt').read_text(encoding='utf-8'))
    contact_list = '\n'.join(f'      <dt>{html.escape(label)}</dt><dd>{linked(value)}</dd>' for label, value in contacts)
    fills = {
        'NAME': html.escape(name),
        'WHEN': html.escape(when),
        'PLACE': html.escape(place),
        'TAGLINE': html.escape(tagline),
        'CONTACTS': contact_list,
        'NOTES': ' '.join(f'<p>{html.escape(note)}</p>' for note in notes),
    }
    page = template.read_text(encoding='utf-8')
    page = re.sub(r'@([A-Z]+)@', lambda match: fills[match.group(1)], page)
    (site / 'index.html').write_text(page, encoding='utf-8')


if __name__ == '__main__':
    main()
