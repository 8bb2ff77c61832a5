// The unit that carries a precompiled header for the targets of its kind.
