#!/usr/bin/env python3
"""Checks the #include lines of Engine/ and Game/ against the module layers.

The layer table (which module may include which) is the one in docs/architecture.md,
between the "layers:begin" and "layers:end" markers; it is read from there so that the
document and the check cannot drift apart. The check fails when

  - a file includes a header of a module its own module may not use;
  - the table itself has a cycle (then the include graph could have one);
  - an engine header that is not internal includes a privately linked library (SDL, its
    mixer, ttf and image libraries, vorbis), or includes an internal header;
  - game code includes a privately linked library or an internal engine header.

An internal header is one that includes a privately linked library: only engine sources
(and other internal headers) may include it. Tests and benchmarks link SDL themselves and
are not checked.

  tools/check-layers.py [repo]          check, print the faults, exit 1 on any
  tools/check-layers.py --graph [repo]  also print the module graph found
  tools/check-layers.py --self-test     checks that each kind of fault is caught
"""

import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
# Libraries fakeout_engine links privately: game code cannot reach them.
PRIVATE_LIBRARY = re.compile(r"^(SDL[^/]*\.h|SDL2/.*|vorbis/.*|ogg/.*)$")
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp")



def read_table(doc_path):
    """{module: set of modules it may use} from the markdown table in the document."""
    with open(doc_path, encoding="utf-8") as f:
        text = f.read()
    m = re.search(r"<!-- layers:begin -->(.*?)<!-- layers:end -->", text, re.S)
    if not m:
        raise SystemExit(f"{doc_path}: no layer table between <!-- layers:begin --> and <!-- layers:end -->")
    table = {}
    for line in m.group(1).splitlines():
        cells = [c.strip() for c in line.strip().strip("|").split("|")]
        if len(cells) < 2 or not cells[0] or set(cells[0]) <= set("-: "):
            continue
        name = cells[0].strip("`")
        if name == "Module":
            continue
        uses = cells[1]
        if uses in ("", "-", "—", "nothing"):
            table[name] = set()
        else:
            table[name] = {u.strip().strip("`") for u in uses.split(",") if u.strip()}
    for name, uses in table.items():
        for u in uses:
            if u != "*" and u not in table:
                raise SystemExit(f"{doc_path}: layer table: {name} uses {u}, which is not in the table")
    return table


def table_cycle(table):
    """A cycle in the table's may-use graph, as a list of modules, or None."""
    state = {}

    def visit(node, path):
        state[node] = "open"
        for nxt in sorted(table.get(node, ())):
            if nxt == "*":
                continue
            if state.get(nxt) == "open":
                return path[path.index(nxt):] + [nxt] if nxt in path else [node, nxt]
            if nxt not in state:
                found = visit(nxt, path + [nxt])
                if found:
                    return found
        state[node] = "done"
        return None

    for node in sorted(table):
        if node not in state:
            found = visit(node, [node])
            if found:
                return found
    return None


def module_of(rel):
    """The module a repository-relative path belongs to, or None when it is not checked."""
    parts = rel.split("/")
    if parts[0] == "Game":
        return "Game"
    if parts[0] != "Engine":
        return None
    if len(parts) == 2:
        # Files directly in Engine/: the options header is a leaf; the rest is the assembly.
        return "Options" if parts[1] == "EngineOptions.h" else "Engine"
    return parts[1]


def source_files(repo):
    for top in ("Engine", "Game"):
        for root, _dirs, files in os.walk(os.path.join(repo, top)):
            for name in sorted(files):
                if name.endswith(SOURCE_SUFFIXES):
                    path = os.path.join(root, name)
                    yield os.path.relpath(path, repo).replace(os.sep, "/")


def includes(repo, rel):
    """(line number, kind, target as written, repository-relative target or None)."""
    out = []
    here = os.path.dirname(rel)
    with open(os.path.join(repo, rel), encoding="utf-8", errors="replace") as f:
        for number, line in enumerate(f, 1):
            m = INCLUDE.match(line)
            if not m:
                continue
            kind, target = m.group(1), m.group(2)
            resolved = None
            if kind == '"':
                # Quoted includes: beside the file, then from the repository root, then (for
                # game code) from Game/Scripts.
                for base in (here, "", "Game/Scripts"):
                    candidate = os.path.normpath(os.path.join(base, target)).replace(os.sep, "/")
                    if os.path.isfile(os.path.join(repo, candidate)):
                        resolved = candidate
                        break
            out.append((number, kind, target, resolved))
    return out


def check(repo, show_graph=False):
    doc = os.path.join(repo, "docs", "architecture.md")
    table = read_table(doc)
    faults = []
    cycle = table_cycle(table)
    if cycle:
        faults.append("docs/architecture.md: the layer table has a cycle: " + " -> ".join(cycle))

    files = list(source_files(repo))
    parsed = {rel: includes(repo, rel) for rel in files}
    internal = {
        rel
        for rel, incs in parsed.items()
        if rel.startswith("Engine/") and rel.endswith((".h", ".hpp"))
        and any(kind == "<" and PRIVATE_LIBRARY.match(t) for _n, kind, t, _r in incs)
    }

    graph = {}
    for rel in files:
        mod = module_of(rel)
        if mod is None:
            continue
        if mod not in table:
            faults.append(f"{rel}: module {mod} is not in the layer table of docs/architecture.md")
            continue
        allowed = table[mod]
        public_header = rel.startswith("Engine/") and rel.endswith((".h", ".hpp")) and rel not in internal
        for number, kind, target, resolved in parsed[rel]:
            where = f"{rel}:{number}"
            if kind == "<" and PRIVATE_LIBRARY.match(target):
                if mod == "Game":
                    faults.append(f"{where}: game code includes <{target}>; the engine links it privately")
                continue
            if not resolved:
                continue
            dep = module_of(resolved)
            if dep is None:
                continue
            if resolved in internal:
                if mod == "Game":
                    faults.append(f"{where}: game code includes the internal engine header {resolved}")
                elif public_header:
                    faults.append(f"{where}: public header includes the internal header {resolved}")
            if dep == mod:
                continue
            graph.setdefault(mod, set()).add(dep)
            if "*" in allowed or dep in allowed:
                continue
            faults.append(f"{where}: {mod} may not include {resolved} ({dep}); {mod} may use: "
                          + (", ".join(sorted(allowed)) or "nothing"))


    if show_graph:
        for mod in sorted(graph):
            print(f"{mod} -> {', '.join(sorted(graph[mod]))}")
        print("internal headers: " + ", ".join(sorted(internal)))

    for f in faults:
        print(f, file=sys.stderr)
    if faults:
        print(f"check-layers: {len(faults)} fault(s)", file=sys.stderr)
        return 1
    print(f"check-layers: {len(files)} files, {sum(len(v) for v in graph.values())} module edges, "
          f"{len(internal)} internal headers: layers hold")
    return 0


SELF_TEST_TABLE = """<!-- layers:begin -->
| Module | May use |
|---|---|
| Core | — |
| Draw | Core |
| UI | Core, Draw |
| Render | Core, Draw, UI |
| Engine | * |
| Game | * |
<!-- layers:end -->
"""

# (what it shows, files of a small tree, the text a fault line must hold; None: no fault).
SELF_TEST_CASES = [
    ("a clean tree passes", {}, None),
    ("an edge against the table", {"Engine/UI/Canvas.cpp": '#include "Engine/Render/Renderers.h"\n'},
     "UI may not include Engine/Render/Renderers.h"),
    ("a sibling header of the same module", {"Engine/UI/Canvas.cpp": '#include "UI.h"\n'}, None),
    ("a public header including SDL", {"Engine/Draw/Sprite.h": "#include <SDL.h>\n",
                                       "Engine/UI/UI.h": '#include "Engine/Draw/Sprite.h"\n'},
     "public header includes the internal header Engine/Draw/Sprite.h"),
    ("game code including SDL", {"Game/Main.cpp": "#include <SDL.h>\n"}, "game code includes <SDL.h>"),
    ("game code including an internal header",
     {"Game/Scripts/A/A.cpp": '#include "Engine/Render/Painter.h"\n'},
     "game code includes the internal engine header Engine/Render/Painter.h"),
    ("a cycle in the table", {"docs/architecture.md": SELF_TEST_TABLE.replace("| Core | — |", "| Core | UI |")},
     "the layer table has a cycle"),
    ("a module missing from the table", {"Engine/Audio/Audio.cpp": '#include "Engine/Core/Log.h"\n'},
     "module Audio is not in the layer table"),
]


def self_test():
    import contextlib
    import io
    import tempfile

    base = {
        "docs/architecture.md": SELF_TEST_TABLE,
        "Engine/Core/Log.h": "#pragma once\n",
        "Engine/Draw/Sprite.h": '#include "Engine/Core/Log.h"\n',
        "Engine/UI/UI.h": '#include "Engine/Draw/Sprite.h"\n',
        "Engine/UI/Canvas.cpp": '#include "Engine/UI/UI.h"\n',
        "Engine/Render/Renderers.h": '#include "Engine/UI/UI.h"\n',
        "Engine/Render/Painter.h": "#include <SDL.h>\n",
        "Engine/Render/Painter.cpp": '#include "Painter.h"\n',
        "Engine/Engine.cpp": '#include "Engine/Render/Renderers.h"\n',
        "Game/Main.cpp": '#include "Engine/Render/Renderers.h"\n',
    }
    failed = 0
    for what, files, expected in SELF_TEST_CASES:
        with tempfile.TemporaryDirectory() as repo:
            for rel, text in {**base, **files}.items():
                os.makedirs(os.path.dirname(os.path.join(repo, rel)), exist_ok=True)
                with open(os.path.join(repo, rel), "w", encoding="utf-8") as f:
                    f.write(text)
            out, err = io.StringIO(), io.StringIO()
            with contextlib.redirect_stdout(out), contextlib.redirect_stderr(err):
                status = check(repo)
            ok = status == 0 if expected is None else (status == 1 and expected in err.getvalue())
            if not ok:
                failed += 1
                print(f"self-test FAILED: {what}: status {status}\n{err.getvalue()}", file=sys.stderr)
    print(f"check-layers self-test: {len(SELF_TEST_CASES) - failed} of {len(SELF_TEST_CASES)} cases hold")
    return 1 if failed else 0


def main(argv):
    if "--self-test" in argv:
        return self_test()
    args = [a for a in argv[1:] if a != "--graph"]
    repo = args[0] if args else os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    return check(repo, show_graph="--graph" in argv)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
