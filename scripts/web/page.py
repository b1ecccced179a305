#!/usr/bin/env python3
"""Finishes the browser page in the build folder after the program is linked.

  page.py BUILD_DIR --web WEB_DIR --assets ASSETS_DIR --fonts FONT_DIR

- quizzlewick.data: the assets and the cut fonts in one file, a small header
  (what is where, and the build's stamp) before them; the page unpacks it
  into its file system (web/pre.js).
- One stamp for the build, a hash of the program, its script, the data and
  the page's own files, written into index.html (which names every file with
  it, so no cache can hand out a file of another build), into quizzlewick.js
  (which checks it against the page's and the data's at start) and into the
  service worker.
- The pages shipped with the game (the privacy policy) beside index.html.
- Compressed copies beside each file a browser fetches (.gz, and .br where
  brotli is there), which scripts/serve-web.py sends with their
  Content-Encoding."""

import argparse
import gzip
import hashlib
import json
import re
import shutil
import subprocess
import sys
from pathlib import Path

MAGIC = b"QWDATA1\n"
PLACEHOLDER = "@QW_BUILD_ID@"
# The stamp as it stands in the linked script, written or not (web/pre.js).
STAMPED = re.compile(r"QWBUILD:[^'\"]*")
FONT_PLACES = {
    "DejaVuSans.ttf": "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "DejaVuSans-Bold.ttf": "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
    "NotoColorEmoji.ttf": "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf",
}
COPIED = ["manifest.webmanifest", "icon-192.png", "icon-512.png"]
# Pages shipped with the game, served beside it so that the game's links to
# them open in the browser (the privacy policy).
BESIDE = ["privacy.html"]
COMPRESSED = ["index.html", "quizzlewick.js", "quizzlewick.wasm", "quizzlewick.data", "sw.js", "manifest.webmanifest",
              "privacy.html"]


def payload(assets, fonts):
    files = [(f"/assets/{p.relative_to(assets).as_posix()}", p) for p in sorted(Path(assets).rglob("*")) if p.is_file()]
    files += [(place, Path(fonts) / name) for name, place in FONT_PLACES.items()]
    index, chunks, at = [], [], 0
    for place, path in files:
        body = path.read_bytes()
        index.append([place, at, len(body)])
        chunks.append(body)
        at += len(body)
    return index, b"".join(chunks)


def write_if_changed(path, data):
    if path.exists() and path.read_bytes() == data:
        return
    path.write_bytes(data)


def compress(path):
    """The compressed copies, never older than the file (the server sends a
    copy only while it is not)."""
    gz, br = Path(str(path) + ".gz"), Path(str(path) + ".br")
    fresh = lambda copy: copy.exists() and copy.stat().st_mtime >= path.stat().st_mtime
    if not fresh(gz):
        gz.write_bytes(gzip.compress(path.read_bytes(), 9, mtime=0))
    if shutil.which("brotli"):
        if not fresh(br):
            # -n: brotli would give the copy the file's time cut to the second,
            # older than the file itself, and the server would never send it.
            subprocess.run(["brotli", "-f", "-n", "-q", "11", "-o", str(br), str(path)], check=True)
    elif br.exists():
        br.unlink()  # an old copy would go out of step with the file


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("build")
    ap.add_argument("--web", required=True)
    ap.add_argument("--assets", required=True)
    ap.add_argument("--fonts", required=True)
    a = ap.parse_args()
    build, web = Path(a.build), Path(a.web)

    script = (build / "quizzlewick.js").read_text(encoding="utf-8")
    if not STAMPED.search(script):
        sys.exit("page: quizzlewick.js has no build stamp to write (web/pre.js sets qwScriptBuild)")
    script = STAMPED.sub(f"QWBUILD:{PLACEHOLDER}", script)
    index, body = payload(a.assets, a.fonts)
    page_files = {n: (web / n).read_bytes() for n in ["index.html", "sw.js"] + COPIED}

    h = hashlib.sha256()
    for part in [(build / "quizzlewick.wasm").read_bytes(), script.encode(), json.dumps(index).encode(), body,
                 *page_files.values()]:
        h.update(hashlib.sha256(part).digest())
    stamp = h.hexdigest()[:16]

    header = json.dumps({"build": stamp, "files": index}, separators=(",", ":")).encode()
    write_if_changed(build / "quizzlewick.data", MAGIC + len(header).to_bytes(4, "little") + header + body)
    write_if_changed(build / "quizzlewick.js", script.replace(f"QWBUILD:{PLACEHOLDER}", f"QWBUILD:{stamp}").encode())
    for n in ["index.html", "sw.js"]:
        write_if_changed(build / n, page_files[n].replace(PLACEHOLDER.encode(), stamp.encode()))
    for n in COPIED:
        write_if_changed(build / n, page_files[n])
    for n in BESIDE:
        write_if_changed(build / n, (Path(a.assets) / n).read_bytes())
    for n in COMPRESSED:
        compress(build / n)
    (build / "build-stamp.txt").write_text(stamp + "\n")
    total = sum((build / n).stat().st_size for n in COMPRESSED)
    total_gz = sum(Path(str(build / n) + ".gz").stat().st_size for n in COMPRESSED)
    print(f"page: build {stamp}, {total // 1024} KiB, {total_gz // 1024} KiB as gzip")


if __name__ == "__main__":
    main()
