#!/usr/bin/env python3
"""Names every component class of src/ that the game never creates.

A component class (a class deriving, directly or through others, from the engine's component
base in engine/core) exists for the player only when something makes it: a scene, a layout or
running code. A class of src/ (outside tests/) counts as placed when
- code outside tests/ creates it: `AddComponent<T>`, or a template helper that ends in
  `AddComponent<T>` (found in the tree, to any depth: `AddManager<T>`, `ChildWith<T>`, ...), named
  with the class among its template arguments (a call, or a helper's address in a table of
  content-driven creation), or
- a built scene holds it: the scene dump (--scenes FILE, one dynamic type name a line, written by
  the game's scene-placement test after building every scene of the scene table) names it.

Every class neither places must be on the allow-list (scripts/placement_allow.txt, `Name: reason`
a line, `#` comments), and every allow-listed class must be an unplaced component class, so the
list shrinks as the game places what it names. A reason beginning "base class" needs a derived
class in the tree.

Prints the counts of component classes and of placed ones, then each fault; exits 1 on a fault.
Usage: check_placement.py [ROOT] [--allow FILE] [--scenes FILE] [--list]
"""
import argparse
import os
import re
import sys

SOURCE_ENDINGS = ('.h', '.hpp', '.cpp', '.cc')
CODE_FOLDERS = ('engine', 'platform', 'src', 'apps')
COMPONENT_BASE = 'Component'  # the engine's base, declared in engine/core
CLASS = re.compile(r'\b(?:class|struct)\s+(?:\[\[[^\]]*\]\]\s*)?(\w+)\s*(?:final\s*)?:\s*([^{;()]*)\{')
TEMPLATE_HEAD = re.compile(r'\btemplate\s*<([^<>]*(?:<[^<>]*>[^<>]*)*)>')
ADD_COMPONENT = re.compile(r'\bAddComponent\s*<\s*([\w:]+)')
NAMED_WITH = re.compile(r'\b(\w+)\s*<([^<>;(){}]*(?:<[^<>;(){}]*>[^<>;(){}]*)*)>')
FUNCTION_NAME = re.compile(r'(\w+)\s*\(')


def sources(root, folder, with_tests=False):
    base = os.path.join(root, folder)
    for d, dirs, files in os.walk(base):
        dirs[:] = sorted(x for x in dirs if with_tests or x != 'tests')
        for f in sorted(files):
            if f.endswith(SOURCE_ENDINGS):
                yield os.path.join(d, f)


def strip_comments(text):
    """The text without comments and string literals (their lengths kept)."""
    out = []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith('//', i):
            j = text.find('\n', i)
            j = n if j < 0 else j
            out.append(' ' * (j - i))
            i = j
        elif text.startswith('/*', i):
            j = text.find('*/', i + 2)
            j = n if j < 0 else j + 2
            out.append(re.sub(r'[^\n]', ' ', text[i:j]))
            i = j
        elif c == '"' or (c == "'" and not (i > 0 and text[i - 1].isalnum())):
            j = i + 1
            while j < n and text[j] != c:
                j += 2 if text[j] == '\\' else 1
            j = min(j + 1, n)
            out.append(c + ' ' * (j - i - 2) + c if j - i >= 2 else text[i:j])
            i = j
        else:
            out.append(c)
            i += 1
    return ''.join(out)


def short(name):
    """`engine::ui::Selectable` -> `Selectable`; `Singleton<T>` -> `Singleton`."""
    name = re.sub(r'<.*', '', name.strip())
    return name.split('::')[-1].strip()


def top_level_split(text):
    parts, depth, cur = [], 0, []
    for c in text:
        if c == '<':
            depth += 1
        elif c == '>':
            depth -= 1
        if c == ',' and depth == 0:
            parts.append(''.join(cur))
            cur = []
        else:
            cur.append(c)
    parts.append(''.join(cur))
    return [p for p in (p.strip() for p in parts) if p]


def base_names(bases):
    names = []
    for part in top_level_split(bases):
        words = [w for w in part.split() if w not in ('public', 'protected', 'private', 'virtual')]
        if words:
            names.append(short(' '.join(words)))
    return names


class Tree:
    def __init__(self, root):
        self.root = root
        self.texts = {}  # relative path -> text without comments
        for folder in CODE_FOLDERS:
            for path in sources(root, folder):
                with open(path, encoding='utf-8', errors='replace') as f:
                    self.texts[os.path.relpath(path, root)] = strip_comments(f.read())

    def classes(self):
        """Class name -> (its base names, the file declaring it), over the code outside tests."""
        found = {}
        for rel, text in self.texts.items():
            for m in CLASS.finditer(text):
                found.setdefault(m.group(1), (set(), rel))[0].update(base_names(m.group(2)))
        return found

    def component_classes(self):
        """The component classes of src/: name -> file, and every class some other derives from."""
        classes = self.classes()
        memo = {}

        def is_component(name, seen=()):
            if name == COMPONENT_BASE:
                return True
            if name in memo:
                return memo[name]
            if name not in classes or name in seen:
                return False
            memo[name] = any(is_component(b, seen + (name,)) for b in classes[name][0])
            return memo[name]

        components = {n: rel for n, (_, rel) in classes.items()
                      if n != COMPONENT_BASE and rel.startswith('src/') and is_component(n)}
        derived_from = {b for bases, _ in classes.values() for b in bases}
        return components, derived_from

    def creating_helpers(self):
        """Template helpers whose body adds a component of one of their template parameters:
        helper name -> the positions of those parameters. Found to any depth."""
        helpers = {}
        changed = True
        while changed:
            changed = False
            for text in self.texts.values():
                for head in TEMPLATE_HEAD.finditer(text):
                    params = [p.split()[-1].rstrip('.') for p in top_level_split(head.group(1))
                              if p.split() and p.split()[0] in ('class', 'typename')
                              or (p.split() and p.split()[0].endswith('...'))]
                    params = [re.sub(r'\W', '', p.split('=')[0]) for p in params]
                    if not params:
                        continue
                    sig = FUNCTION_NAME.search(text, head.end())
                    if not sig:
                        continue
                    name = sig.group(1)
                    body = self._body(text, sig.end())
                    if body is None:
                        continue
                    made = set()
                    for m in ADD_COMPONENT.finditer(body):
                        if short(m.group(1)) in params:
                            made.add(params.index(short(m.group(1))))
                    for m in NAMED_WITH.finditer(body):
                        if m.group(1) in helpers:
                            args = [short(a) for a in top_level_split(m.group(2))]
                            for pos in helpers[m.group(1)]:
                                if pos < len(args) and args[pos] in params:
                                    made.add(params.index(args[pos]))
                    if made and not made <= helpers.get(name, set()):
                        helpers[name] = helpers.get(name, set()) | made
                        changed = True
        return helpers

    @staticmethod
    def _body(text, start):
        """The braced body of a function whose signature starts before `start`, or None."""
        open_at = text.find('{', start)
        semi = text.find(';', start)
        if open_at < 0 or (0 <= semi < open_at and text[start:semi].count('(') <= text[start:semi].count(')')):
            return None
        depth = 0
        for i in range(open_at, len(text)):
            if text[i] == '{':
                depth += 1
            elif text[i] == '}':
                depth -= 1
                if depth == 0:
                    return text[open_at:i + 1]
        return None

    def created(self, helpers):
        """Names that code outside tests creates."""
        made = set()
        for text in self.texts.values():
            for m in ADD_COMPONENT.finditer(text):
                made.add(short(m.group(1)))
            for m in NAMED_WITH.finditer(text):
                if m.group(1) in helpers:
                    args = [short(a) for a in top_level_split(m.group(2))]
                    for pos in helpers[m.group(1)]:
                        if pos < len(args):
                            made.add(args[pos])
        return made


def read_allow(path):
    """Allow-listed name -> (reason, line number); the faults of the file itself."""
    entries, faults = {}, []
    if not path or not os.path.isfile(path):
        return entries, faults
    with open(path, encoding='utf-8') as f:
        for number, line in enumerate(f, 1):
            line = line.strip()
            if not line or line.startswith('#'):
                continue
            name, _, reason = line.partition(':')
            name, reason = name.strip(), reason.strip()
            if not reason:
                faults.append(f'{path}:{number}: {name} has no reason')
            if name in entries:
                faults.append(f'{path}:{number}: {name} is listed twice')
            entries[name] = (reason, number)
    return entries, faults


def read_scenes(path):
    if not path:
        return set()
    with open(path, encoding='utf-8') as f:
        return {short(line) for line in f if line.strip()}


def check(root, allow_path, scenes_path):
    """(component classes, placed ones, faults)."""
    tree = Tree(root)
    components, derived_from = tree.component_classes()
    made = tree.created(tree.creating_helpers()) | read_scenes(scenes_path)
    placed = {n for n in components if n in made}
    allow, faults = read_allow(allow_path)
    rel_allow = os.path.relpath(allow_path, root) if allow_path else 'the allow-list'
    for name in sorted(set(components) - placed):
        if name not in allow:
            faults.append(f'{components[name]}: {name} is a component class that no scene, layout or code '
                          f'outside tests creates: place it, or list it in {rel_allow} with the reason')
    for name, (reason, number) in sorted(allow.items(), key=lambda e: e[1][1]):
        if name in placed:
            faults.append(f'{rel_allow}:{number}: {name} is placed now: take it off the list')
        elif name not in components:
            faults.append(f'{rel_allow}:{number}: {name} is no component class of src/: take it off the list')
        elif reason.lower().startswith('base class') and name not in derived_from:
            faults.append(f'{rel_allow}:{number}: {name} is listed as a base class, but no class derives from it')
    return components, placed, faults


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('root', nargs='?', default=os.path.dirname(here))
    parser.add_argument('--allow', help='the allow-list (default: ROOT/scripts/placement_allow.txt)')
    parser.add_argument('--scenes', help='the scene dump: one component type name a line')
    parser.add_argument('--list', action='store_true', help='print the unplaced classes, one a line')
    args = parser.parse_args(argv)
    allow = args.allow or os.path.join(args.root, 'scripts', 'placement_allow.txt')
    components, placed, faults = check(args.root, allow, args.scenes)
    print(f'placement: {len(components)} component classes, {len(placed)} placed')
    if args.list:
        for name in sorted(set(components) - placed):
            print(f'{name} {components[name]}')
        return 0
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
