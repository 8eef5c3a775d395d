#pragma once

// The folders a test program reads: its own data beside its sources and the build's assets. They
// are defined in one generated source of each program, so that no other source's compile command
// names an absolute path and a compiler cache shares those objects between clones of the project.
const char* DungeonTestDataPath();
const char* DungeonAssetsPath();
