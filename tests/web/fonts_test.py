#!/usr/bin/env python3
"""The page's cut fonts against what the game shows: the build's own fonts
pass the check, and a text with an emoji they lack, a joined emoji sequence
they lack, or a character no font has fails it, each named with its place.
  fonts_test.py WEB_BUILD_DIR"""
import subprocess
import sys
import tempfile
from pathlib import Path

here = Path(__file__).resolve().parent
fonts_py = here.parents[1] / "scripts" / "web" / "fonts.py"
build = Path(sys.argv[1]) if len(sys.argv) > 1 else None
if not build or not (build / "fonts" / "NotoColorEmoji.ttf").is_file():
    print(f"SKIPPED: no cut fonts in {build}/fonts: run scripts/build-web.sh")
    sys.exit(77)
try:
    import fontTools  # noqa: F401
except ImportError:
    print("SKIPPED: fontTools is not installed (python3-fonttools)")
    sys.exit(77)


def check(*extra):
    run = subprocess.run([sys.executable, str(fonts_py), "check", str(build / "fonts"), *extra],
                         capture_output=True, text=True)
    return run.returncode, run.stderr


code, err = check()
if code != 0:
    print(f"FAILED: the page's own fonts miss what the game shows:\n{err}")
    sys.exit(1)

cases = [
    ('{"text": "Which one is the 🦩?"}', "P99.json", "🦩 (U+1F9A9)", "NotoColorEmoji.ttf"),
    ("An astronaut 👩‍🚀 waves", "texts.txt", "U+1F469 U+200D U+1F680", "NotoColorEmoji.ttf"),
    ("A private sign \ue000", "texts.txt", "U+E000", "no font"),
]
with tempfile.TemporaryDirectory() as tmp:
    for text, name, told, where in cases:
        f = Path(tmp) / name
        f.write_text(text + "\n", encoding="utf-8")
        code, err = check("--also", str(f))
        if code == 0 or told not in err or where not in err or str(f) not in err:
            print(f"FAILED: a text with {told} passed the check or was not named with its place:\n{err}")
            sys.exit(1)
print("PASSED: the page's fonts draw every character the game shows; a missing emoji, a missing sequence and a "
      "character no font draws each fail the check by name and place")
