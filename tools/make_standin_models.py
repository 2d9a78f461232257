#!/usr/bin/env python3
"""Writes the stand-in models the test scenes name under assets/models (truck, car, tree: the
driving scene's truck fits its collider and wheel places) and the
glTF loader's test fixture. Colours near white take the material's colour in the game; dark
parts (glass, tyres, frame) stay dark under any colour. Run it again after changing a shape;
its output is committed."""
import pathlib
import sys

from glb_writer import Model

ROOT = pathlib.Path(__file__).resolve().parent.parent
WHITE = (1, 1, 1, 1)
GLASS = (0.04, 0.05, 0.07, 1)
DARK = (0.12, 0.12, 0.12, 1)
LIGHT = (1, 0.95, 0.7, 1)


def truck():
    """A cab-over truck with a box body, 2 m wide and 5 m long, its origin at the collider's
    centre; the wheels are objects of their own in the scenes."""
    m = Model()
    m.box(DARK, (0, -0.35, 0), (1.7, 0.3, 5.0))             # frame
    m.box(WHITE, (0, 0.55, 1.75), (2.0, 1.7, 1.5))          # cab
    m.box(GLASS, (0, 0.95, 2.51), (1.8, 0.6, 0.04))         # windscreen
    for x in (-1.01, 1.01):
        m.box(GLASS, (x, 0.95, 1.95), (0.04, 0.5, 0.7))     # side windows
    m.box(DARK, (0, -0.2, 2.55), (2.0, 0.3, 0.1))           # bumper
    for x in (-0.75, 0.75):
        m.box(LIGHT, (x, 0.05, 2.52), (0.3, 0.18, 0.04))    # headlights
    m.box((0.85, 0.85, 0.85, 1), (0, 0.8, -0.85), (2.1, 2.1, 3.3))  # cargo box
    return m


def car():
    m = Model()
    m.box(WHITE, (0, 0.0, 0), (1.8, 0.6, 4.2))
    m.box(WHITE, (0, 0.55, -0.2), (1.6, 0.55, 2.2))
    m.box(GLASS, (0, 0.55, 0.91), (1.5, 0.45, 0.04))
    for z in (-1.4, 1.4):
        for x in (-0.85, 0.85):
            m.cylinder(DARK, (x, -0.3, z), 0.33, 0.25, axis=0)
    return m


def tree():
    m = Model()
    m.cylinder((0.45, 0.3, 0.18, 1), (0, 1.0, 0), 0.18, 2.0, segments=8)
    m.cylinder((0.22, 0.5, 0.2, 1), (0, 3.2, 0), 1.5, 3.0, segments=10, top_radius=0)
    m.cylinder((0.25, 0.56, 0.22, 1), (0, 4.4, 0), 1.1, 2.2, segments=10, top_radius=0)
    return m


def fixture():
    """Two boxes, red at x = -1 and blue at x = +1 (in the game's coordinates)."""
    m = Model()
    m.box((1, 0, 0, 1), (-1, 0, 0), (1, 1, 1))
    m.box((0, 0, 1, 1), (1, 0, 0), (1, 1, 1))
    return m


def main():
    out = ROOT / "assets" / "models"
    out.mkdir(parents=True, exist_ok=True)
    for name, make in (("truck", truck), ("car", car), ("tree", tree)):
        (out / f"{name}.glb").write_bytes(make().glb())
    data = ROOT / "tests" / "engine" / "render" / "data"
    data.mkdir(parents=True, exist_ok=True)
    (data / "two_boxes.glb").write_bytes(fixture().glb())
    (data / "two_boxes_wound_inward.glb").write_bytes(fixture().glb(wound_against_normals=True))


if __name__ == "__main__":
    sys.exit(main())
