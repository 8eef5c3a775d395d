// The target that compiles the shared precompiled headers; it has no code of its own.
