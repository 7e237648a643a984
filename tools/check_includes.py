#!/usr/bin/env python3
"""Checks which folders include which.

A folder under src/ is one library and includes only itself and the folders above it in LAYERS;
the screens of one level are siblings and do not include each other. server/ uses engine/ and data/
alone, and of src/ only app/ includes server/. tools/ may include anything. tests/X may include what
src/X (or server/, tools/) may, plus tests/support/. Third-party headers appear only in .cpp files of
src/engine, src/platform, server and tools (GLM and fmt anywhere). Quoted includes are project paths:
relative to src/, or starting with server/ (or support/ in tests).

Prints each fault as `file:line: message` and exits 1 if there is any.
"""

import re
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent

# Top to bottom; a folder may include the folders of earlier levels. One level may hold siblings.
LAYERS = [
    ["engine"],
    ["platform"],
    ["toolbox"],
    ["data"],
    ["online"],
    ["analytics"],
    ["audio"],
    ["simulation"],
    ["visuals"],
    ["frontend"],
    ["race"],
    ["shop", "garage", "career", "social"],
    ["onboarding"],
    ["devtools"],
    ["app"],
]
LEVEL = {folder: level for level, folders in enumerate(LAYERS) for folder in folders}
SERVER_USES = {"engine", "toolbox", "data"}  # data stands on the toolbox's record mapping

# Folders whose .cpp files may include third-party headers.
LIBRARY_USERS = {"src/engine", "src/platform", "server", "tools"}

SOURCE_SUFFIXES = {".h", ".hpp", ".cpp", ".cc", ".inl"}
HEADER_SUFFIXES = {".h", ".hpp", ".inl"}

# Third-party headers, by first path component or by file name.
THIRD_PARTY_DIRS = {
    "SDL2", "GL", "GLES", "GLES2", "GLES3", "EGL", "KHR", "bullet", "BulletCollision", "BulletDynamics",
    "LinearMath", "AL", "freetype", "freetype2", "harfbuzz", "fontconfig", "curl", "openssl", "enet",
    "theora", "ogg", "vorbis", "spdlog", "nlohmann", "stb", "CLI", "unicode",
}
THIRD_PARTY_FILES = re.compile(
    r"^(SDL.*\.h|btBulletDynamicsCommon\.h|btBulletCollisionCommon\.h|ft2build\.h|hb\.h|hb-.*\.h|raqm\.h"
    r"|zlib\.h|zconf\.h|sqlite3\.h|httplib\.h|sndfile\.hh?|stb_.*\.h|tiny_gltf\.h)$"
)

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def Owner(path: Path):
    """Returns (area, folder) of a file: area is src, server, tools or tests; folder is its library."""
    parts = path.relative_to(ROOT).parts
    area = parts[0]
    folder = parts[1] if area in ("src", "tests") and len(parts) > 2 else None
    return area, folder


def MayInclude(area, folder, target):
    """Whether code of (area, folder) may include the project folder `target` (e.g. "engine", "server")."""
    if area == "tools":
        return target != "support"
    if target == "tools":
        return area == "tests" and folder == "tools"  # only tools, and their tests, include tools
    if area == "server":
        return target == "server" or target in SERVER_USES
    if area == "src":
        if target == "server":
            return folder == "app"
        if folder not in LEVEL or target not in LEVEL:
            return False
        return target == folder or LEVEL[target] < LEVEL[folder]
    if area == "tests":
        if target == "support":
            return True
        if folder == "support":
            return target != "support"
        if folder in ("server", "tools"):
            return MayInclude(folder, None, target)
        return MayInclude("src", folder, target)
    return False


def MayUseLibraries(area, folder, path: Path):
    """Whether this file may include third-party headers."""
    if area == "tests":
        return True  # tests may stand up real peers (an HTTP server, a database) with any library
    if path.suffix in HEADER_SUFFIXES:
        return False
    if area in ("server", "tools"):
        return True
    if area in ("src", "tests"):
        key = folder if area == "tests" and folder in ("server", "tools") else f"src/{folder}"
        return key in LIBRARY_USERS
    return False


def IsThirdParty(name):
    first = name.split("/", 1)[0]
    return ("/" in name and first in THIRD_PARTY_DIRS) or bool(THIRD_PARTY_FILES.match(name))


def KnownFolder(name):
    return name in LEVEL or name in ("server", "support", "tools")


def Reason(area, folder, target):
    """Says in a few words why (area, folder) may not include `target`."""
    if target == "server":
        return "of src/, only app/ includes server/"
    if area == "server" or (area == "tests" and folder == "server"):
        return "server/ uses only engine/ and data/"
    if target in LEVEL and folder in LEVEL and LEVEL[target] == LEVEL[folder]:
        return f"{target}/ is a sibling, and siblings do not include each other"
    return f"{target}/ does not stand above {folder}/"


def Describe(area, folder):
    return f"{area}/{folder}" if folder else area


def CheckFile(path: Path):
    faults = []
    area, folder = Owner(path)
    where = Describe(area, folder)
    if area == "src" and folder not in LEVEL:
        faults.append((1, f"src/{folder} is not a known folder; add it to the order in tools/check_includes.py"))
        return faults
    if area == "tests" and folder is not None and folder not in LEVEL and folder not in ("support", "server", "tools"):
        faults.append((1, f"tests/{folder} mirrors no folder of src/"))
        return faults

    for number, line in enumerate(path.read_text(encoding="utf-8", errors="replace").splitlines(), 1):
        match = INCLUDE.match(line)
        if not match:
            continue
        quoted, name = match.group(1) == '"', match.group(2)
        first = name.split("/", 1)[0]
        if quoted and area == "tests" and "/" not in name and (path.parent / name).is_file():
            continue  # a test folder's own fixture header, beside the test
        if quoted or ("/" in name and KnownFolder(first)):
            if not quoted:
                faults.append((number, f'project header <{name}> should be quoted: "{name}"'))
            if "/" not in name or not KnownFolder(first):
                faults.append((number, f'"{name}" is not a project path (relative to src/, or server/...)'))
            elif first == "support" and area != "tests":
                faults.append((number, f"{where} may not include test support \"{name}\""))
            elif not MayInclude(area, folder, first):
                faults.append((number, f'{where} may not include "{name}": {Reason(area, folder, first)}'))
        elif IsThirdParty(name) and not MayUseLibraries(area, folder, path):
            kind = "a header" if path.suffix in HEADER_SUFFIXES else where
            faults.append((number, f"<{name}> is a library header; only .cpp files of engine, platform, server "
                                   f"and tools include those, not {kind}"))
    return faults


def SourceFiles():
    for top in ("src", "server", "tools", "tests"):
        base = ROOT / top
        if base.is_dir():
            for path in sorted(base.rglob("*")):
                if path.suffix in SOURCE_SUFFIXES and path.is_file():
                    yield path


def main():
    count = 0
    for path in SourceFiles():
        for number, message in CheckFile(path):
            print(f"{path.relative_to(ROOT)}:{number}: {message}")
            count += 1
    if count:
        print(f"{count} include rule fault(s)", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
