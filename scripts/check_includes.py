#!/usr/bin/env python3
"""Holds the layering of the tree.

- engine/ includes neither platform/ nor src/; platform/ does not include src/.
- src/types/ (the leaf) includes nothing else from src/.
- The includes that headers of src/ make between subsystem folders form no cycle
  (a .cpp may include whatever it uses).

Prints each offending include, or the cycle, and exits 1; exits 0 when the tree holds.
Usage: check_includes.py [ROOT]   (ROOT defaults to the folder above this script)
"""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
SOURCE_ENDINGS = ('.h', '.hpp', '.cpp', '.cc')
GROUPED = ('ui', 'online')  # folders whose subsystems are one level deeper
SCREEN_FAMILIES = ('ui/screens',)  # subsystems whose own folders are rooms of their own


def sources(folder):
    for d, dirs, files in os.walk(folder):
        dirs.sort()
        for f in sorted(files):
            if f.endswith(SOURCE_ENDINGS):
                yield os.path.join(d, f)


def includes(path):
    with open(path, encoding='utf-8', errors='replace') as f:
        for number, line in enumerate(f, 1):
            m = INCLUDE.match(line)
            if m:
                yield number, m.group(1)


def subsystem(rel):
    """The subsystem folder of a path relative to src/ ('ui/framework', 'stats')."""
    parts = rel.split('/')
    if '/'.join(parts[:2]) in SCREEN_FAMILIES and len(parts) > 3 and parts[2] != 'tests':
        return '/'.join(parts[:3])
    if parts[0] in GROUPED and len(parts) > 2:
        return '/'.join(parts[:2])
    return parts[0]


def resolve(root, including, name):
    """The file a quoted include names, relative to root, or None when it is not ours."""
    for base in (os.path.dirname(including), root, os.path.join(root, 'src')):
        candidate = os.path.normpath(os.path.join(base, name))
        if os.path.isfile(candidate):
            return os.path.relpath(candidate, root)
    return None


def find_cycle(graph):
    """A list of nodes forming a cycle (first == last), or None."""
    state = {}
    stack = []

    def visit(node):
        state[node] = 'open'
        stack.append(node)
        for nxt in sorted(graph.get(node, ())):
            if state.get(nxt) == 'open':
                return stack[stack.index(nxt):] + [nxt]
            if nxt not in state:
                found = visit(nxt)
                if found:
                    return found
        stack.pop()
        state[node] = 'done'
        return None

    for node in sorted(graph):
        if node not in state:
            found = visit(node)
            if found:
                return found
    return None


def check(root):
    problems = []
    edges = {}  # (from, to) -> first "file:line: include" that makes it

    for layer, forbidden in (('engine', ('platform', 'src')), ('platform', ('src',))):
        for path in sources(os.path.join(root, layer)):
            rel = os.path.relpath(path, root)
            for number, name in includes(path):
                target = resolve(root, path, name)
                if target and target.split('/')[0] in forbidden:
                    problems.append(f'{rel}:{number}: {layer}/ includes "{name}" ({target})')

    src = os.path.join(root, 'src')
    for path in sources(src):
        rel = os.path.relpath(path, src)
        if '/tests/' in '/' + rel:
            continue
        own = subsystem(rel)
        for number, name in includes(path):
            target = resolve(root, path, name)
            if not target or not target.startswith('src/'):
                continue
            other = subsystem(os.path.relpath(target, 'src'))
            if other == own:
                continue
            where = f'src/{rel}:{number}: "{name}"'
            if own == 'types':
                problems.append(f'{where}: the leaf types/ includes {other}/')
            elif path.endswith(('.h', '.hpp')):
                edges.setdefault((own, other), where)

    graph = {}
    for a, b in edges:
        graph.setdefault(a, set()).add(b)
    cycle = find_cycle(graph)
    if cycle:
        problems.append('header includes between subsystems form a cycle: ' + ' -> '.join(cycle))
        for a, b in zip(cycle, cycle[1:]):
            problems.append(f'  {a} -> {b}: {edges[(a, b)]}')
    return problems


def run(check_tree, name, argv):
    """Runs a check over ROOT (argv[1], else the folder above this script); 1 on any problem."""
    root = argv[1] if len(argv) > 1 else os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    problems = check_tree(root)
    for p in problems:
        print(p)
    if problems:
        print(f'{name}: {len(problems)} problem(s)', file=sys.stderr)
        return 1
    return 0


def main(argv):
    return run(check, 'include check', argv)


if __name__ == '__main__':
    sys.exit(main(sys.argv))
