#!/usr/bin/env python3
"""Holds the class hooks: the shared character, statistics and combat code asks a character,
controller, model, statistics or skill tree through its hooks instead of casting it to a
concrete hero or enemy class.

A concrete class is every class that derives, directly or not, from one of ROOTS (found in the
headers of src/, tests left out). Anywhere in src/ (tests left out) a dynamic_cast to a concrete
class may stand only in that class's own files (the header that declares it and the .cpp of the
same name) or where OWN_ACCESSORS lets a class reach its own member.

Prints each offending cast and exits 1; exits 0 when the tree holds.
Usage: check_class_casts.py [ROOT]   (ROOT defaults to the folder above this script)
"""
import os
import re
import sys

from check_includes import run

ROOTS = ('CustomCharacter', 'CustomController', 'CharacterModel', 'CharacterStats', 'PlayerSkills')
SOURCE_ENDINGS = ('.h', '.cpp')

CLASS = re.compile(r'^\s*(?:class|struct)\s+(\w+)\s*(?:final\s*)?:\s*([^{;]+)\{', re.M)
BASE = re.compile(r'(?:public|protected|private)?\s*(?:virtual\s+)?([\w:]+)')
CAST = re.compile(r'dynamic_cast\s*<\s*(?:const\s+)?(?:class\s+)?(?:game::)?(\w+)\s*(?:const\s*)?\*\s*>')

# A class's own accessor of its own member, in its own file: the file, and the classes it may
# cast to there.
OWN_ACCESSORS = {
    'characters/PlayerCharacter.cpp': {'PlayerStats', 'PlayerController', 'PlayerModel'},
    'combat/WardenCharacter.h': {'WardenSkills'},
    'combat/RangerCharacter.h': {'RangerSkills'},
    'combat/MageCharacter.h': {'MageSkills'},
    'combat/MageCharacter.cpp': {'MageController'},
    'combat/WardenController.cpp': {'WardenCharacter'},
    'combat/ClassControllers.cpp': {'MageCharacter', 'RangerCharacter'},
    # The werewolf form's buff lives with the Ranger and reaches his own wolf model.
    'combat/RangerCharacter.cpp': {'WerewolfModel'},
    'enemies/EnemyCharacter.cpp': {'EnemyStats'},
    # The dragon's character stops its own controller's flames.
    'enemies/MonsterCharacters.cpp': {'DragonController'},
}


def sources(folder):
    for d, dirs, files in os.walk(folder):
        dirs.sort()
        if os.path.basename(d) == 'tests':
            dirs[:] = []
            continue
        for f in sorted(files):
            if f.endswith(SOURCE_ENDINGS):
                yield os.path.join(d, f)


def strip_comments(text):
    text = re.sub(r'/\*.*?\*/', lambda m: '\n' * m.group(0).count('\n'), text, flags=re.S)
    return re.sub(r'//[^\n]*', '', text)


def concrete_classes(src):
    """Every class deriving from one of ROOTS, with the file (relative to src/) declaring it."""
    bases, declared = {}, {}
    for path in sources(src):
        if not path.endswith('.h'):
            continue
        with open(path, encoding='utf-8', errors='replace') as f:
            text = strip_comments(f.read())
        for m in CLASS.finditer(text):
            names = [BASE.match(b.strip()).group(1).split('::')[-1] for b in m.group(2).split(',') if b.strip()]
            bases.setdefault(m.group(1), set()).update(names)
            declared.setdefault(m.group(1), os.path.relpath(path, src))
    found = {}
    changed = True
    while changed:
        changed = False
        for name, parents in bases.items():
            if name not in found and parents & (set(ROOTS) | set(found)):
                found[name] = declared[name]
                changed = True
    return found


def check(root):
    src = os.path.join(root, 'src')
    concrete = concrete_classes(src)
    problems = []
    for path in sources(src):
        rel = os.path.relpath(path, src)
        with open(path, encoding='utf-8', errors='replace') as f:
            text = strip_comments(f.read())
        for m in CAST.finditer(text):
            name = m.group(1)
            if name not in concrete:
                continue
            own = concrete[name]
            if rel in (own, os.path.splitext(own)[0] + '.cpp') or name in OWN_ACCESSORS.get(rel, ()):
                continue
            number = text.count('\n', 0, m.start()) + 1
            problems.append(f'src/{rel}:{number}: dynamic_cast to {name} (declared in src/{own}); '
                                'ask the character, controller or skill tree through a hook')
    return problems


def main(argv):
    return run(check, 'class cast check', argv)


if __name__ == '__main__':
    sys.exit(main(sys.argv))
