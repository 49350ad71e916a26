"""The game's phases by the names the page gets from the game, read from their one table in
src/game/GamePhase.h, so that a test cannot wait for a phase the game does not have."""

import json
import os
import re

TABLE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "src", "game", "GamePhase.h")


def read_names(path=TABLE):
    """{"Intro": "intro", ...}: each TGamePhase value's name."""
    with open(path) as f:
        names = dict(re.findall(r'\{TGamePhase::(\w+), "(\w+)"\}', f.read()))
    if not names:
        raise ValueError(f"{path}: no phase names found")
    return names


NAME = read_names()

# The phase the game stands in, by its name; "" with no game.
NOW = "Module.gamePhase()"


def in_phase(*phases):
    """A condition on the page: the game stands in one of these phases (TGamePhase values)."""
    names = json.dumps([NAME[p] for p in phases])
    return f"Module.calledRun === true && {names}.includes({NOW})"
