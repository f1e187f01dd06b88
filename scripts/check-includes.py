#!/usr/bin/env python3
"""Fails when a file under src/ includes a folder its layer may not reach.

Layers, lowest first: platform <- model <- store <- the other core folders <- ui/
<- window folders <- mainwindow/, settings/ <- app/. A folder that holds both core and
window files lists its core files in `scenovo_core_module(...)` in its CMakeLists.txt;
core files never include a window file or a QtWidgets header.
"""
import os
import re
import sys

# The allowed arrows, in one place.
CORE_RANK = {"platform": 0, "model": 1, "store": 2}  # any other core folder ranks 3
WINDOW_FOLDERS = {"live", "rider", "equipment", "signalflow", "ndi", "festivals", "planning", "artist"}
SHELL_VIEWS = {"mainwindow", "settings"}  # may show the windows of WINDOW_FOLDERS
TOP = "app"  # the shell: may include everything, nothing includes it

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.M)


def core_files(src, folder):
    """Files a folder's CMakeLists.txt puts in its core module (all of them for pure core folders)."""
    path = os.path.join(src, folder, "CMakeLists.txt")
    text = open(path, encoding="utf-8").read() if os.path.exists(path) else ""
    names = set()
    for block in re.findall(r"scenovo_core_module\((.*?)\)", text, re.S):
        names.update(re.findall(r"[\w.-]+\.(?:cpp|h)", block))
    return names


def main(src, widgets_dir):
    if not os.path.isdir(widgets_dir):
        print(f"no QtWidgets header folder at '{widgets_dir}'")
        return 2
    widget_headers = set(os.listdir(widgets_dir))
    folders = sorted(d for d in os.listdir(src) if os.path.isdir(os.path.join(src, d)))
    core = {f: core_files(src, f) for f in folders}

    def is_core(folder, name):
        return name in core.get(folder, set())

    def rank(folder):
        return CORE_RANK.get(folder, 3)

    faults = []
    for folder in folders:
        for name in sorted(os.listdir(os.path.join(src, folder))):
            if not name.endswith((".cpp", ".h")):
                continue
            path = os.path.join(src, folder, name)
            text = open(path, encoding="utf-8").read()
            mine_core = is_core(folder, name)
            for kind, target in INCLUDE.findall(text):
                if kind == "<":
                    base = target.split("/")[-1]
                    if mine_core and (target.startswith("QtWidgets/") or base in widget_headers):
                        faults.append(f"{path}: core file includes the widget header <{target}>")
                    continue
                parts = target.split("/")
                if len(parts) < 2:
                    continue
                tfolder, tname = parts[0], parts[-1]
                if tfolder == folder and not (mine_core and not is_core(tfolder, tname)):
                    continue
                target_core = is_core(tfolder, tname)
                if mine_core:
                    ok = target_core and rank(tfolder) <= rank(folder)
                elif folder == TOP:
                    ok = True
                elif tfolder == TOP:
                    ok = False
                elif target_core:
                    ok = True
                elif tfolder == "ui":
                    ok = True
                elif folder in SHELL_VIEWS:
                    ok = tfolder in WINDOW_FOLDERS
                else:
                    ok = False
                if not ok:
                    faults.append(f'{path}: includes "{target}", above or beside its own layer')
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} include(s) point the wrong way")
        return 1
    print("includes point down only")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1 else "src", sys.argv[2] if len(sys.argv) > 2 else ""))
