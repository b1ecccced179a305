"""Writes every generated template, each with a `comment` naming the module
and function that made it.

  python3 -m levels                 write into assets/
  python3 -m levels --out DIR       write into DIR instead
  python3 -m levels --check         write into a temporary folder and fail on
                                    any difference from assets/, and on any
                                    template under assets/ that neither a
                                    generator writes nor says it is written
                                    by hand; one line a file:
                                    "PATH: at JSON-PATH: what"
  python3 -m levels --check --assets DIR   the same against DIR (a copy)

From the repository root: PYTHONPATH=scripts python3 -m levels.
"""
import argparse
import filecmp
import json
import os
import sys
import tempfile

from . import buttons, main_scene, options, patterns, select, service_prefabs, typed
from .lib import puzzle_texts, write

MODULES = [typed, buttons, options, patterns, select, main_scene, service_prefabs]
ASSETS = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", "..", "assets"))
# What a template written by hand says in its comment.
BY_HAND = "written by hand"


def made_by(module, make):
    return "made by scripts/levels/%s.py, %s()" % (module.__name__.rsplit(".", 1)[-1], make.__name__)


def build(module, entry):
    path, make = entry[0], entry[1]
    doc = make(*(entry[2] if len(entry) > 2 else ()))
    if path.startswith("LEVELS/"):
        puzzle_texts(doc)
    # The comment follows the name, so it is the second line a reader sees.
    stamped = {"name": doc["name"], "comment": made_by(module, make)}
    stamped.update((k, v) for k, v in doc.items() if k != "name")
    return path, stamped


def generate(out):
    written = []
    for module in MODULES:
        for entry in module.templates():
            path, doc = build(module, entry)
            target = os.path.join(out, path)
            os.makedirs(os.path.dirname(target), exist_ok=True)
            write(target, doc)
            written.append(path)
    return written


def first_difference(made, found, at=""):
    """The JSON path of the first place where `found` differs from `made`,
    or None when they are equal."""
    if isinstance(made, dict) and isinstance(found, dict):
        for key in list(made) + [k for k in found if k not in made]:
            if key not in made or key not in found:
                return (at + "." if at else "") + key
            inner = first_difference(made[key], found[key], (at + "." if at else "") + key)
            if inner is not None:
                return inner
        return None
    if isinstance(made, list) and isinstance(found, list):
        for i, (a, b) in enumerate(zip(made, found)):
            inner = first_difference(a, b, "%s[%d]" % (at, i))
            if inner is not None:
                return inner
        return None if len(made) == len(found) else "%s[%d]" % (at, min(len(made), len(found)))
    return None if made == found and type(made) is type(found) else at


def where_differs(made_file, found_file):
    """ "at PATH: " for the first difference, "" when the file as a whole
    differs (unreadable, or only in its layout)."""
    try:
        with open(made_file, encoding="utf-8") as f:
            made = json.load(f)
        with open(found_file, encoding="utf-8") as f:
            found = json.load(f)
    except (OSError, ValueError):
        return ""
    at = first_difference(made, found)
    return "at %s: " % at if at else ""


def check(assets=ASSETS):
    problems = []
    with tempfile.TemporaryDirectory() as tmp:
        written = generate(tmp)
        for path in written:
            if not os.path.exists(os.path.join(assets, path)):
                problems.append("%s: generated but not in assets/" % path)
            elif not filecmp.cmp(os.path.join(tmp, path), os.path.join(assets, path), shallow=False):
                problems.append("%s: %sdiffers from what its generator writes (edit the generator, then run "
                                "python3 -m levels in scripts/)"
                                % (path, where_differs(os.path.join(tmp, path), os.path.join(assets, path))))
    for folder in ("LEVELS", "PREFABS", "scenes"):
        for name in sorted(os.listdir(os.path.join(assets, folder))):
            path = folder + "/" + name
            if not name.endswith(".json") or path in written:
                continue
            try:
                with open(os.path.join(assets, path), encoding="utf-8") as f:
                    comment = json.load(f).get("comment", "")
            except (OSError, ValueError, AttributeError) as e:
                problems.append("%s: cannot be read: %s" % (path, e))
                continue
            if not comment.startswith(BY_HAND):
                problems.append("%s: no generator writes it and its comment does not say \"%s\"" % (path, BY_HAND))
    return problems


def main():
    parser = argparse.ArgumentParser(prog="python3 -m levels", description="Writes the generated templates.")
    parser.add_argument("--out", default=ASSETS, help="the assets folder to write into")
    parser.add_argument("--check", action="store_true", help="compare with assets/ instead of writing")
    parser.add_argument("--assets", default=ASSETS, help="with --check: the assets folder to compare")
    args = parser.parse_args()
    if args.check:
        problems = check(args.assets)
        for p in problems:
            print(p, file=sys.stderr)
        return 1 if problems else 0
    generate(args.out)
    return 0


sys.exit(main())
