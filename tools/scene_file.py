"""Writes a scene file with one object per line, so that a change to a scene reads in a diff
as the few objects it changed."""
import json


def scene_text(scene):
    dump = lambda v: json.dumps(v, ensure_ascii=False, separators=(",", ":"))
    head = {k: v for k, v in scene.items() if k != "objects"}
    lines = [dump(o) for o in scene["objects"]]
    return dump(head)[:-1] + ',"objects":[\n' + ",\n".join(lines) + "\n]}\n"


def write_scene(path, scene):
    path.write_text(scene_text(scene), encoding="utf-8")
