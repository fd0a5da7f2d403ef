#!/usr/bin/env python3
"""Converts a camera data file in the XML form of Debian's darktable package
(/usr/share/darktable/rawspeed/cameras.xml, CC-BY-SA 3.0) into the plug-in's cameras.toml.

    cameras_from_xml.py cameras.xml [LENSFUN_DIR lenses.toml] > data/cameras.toml

With the lens data folder of liblensfun-data-v1 and the generated lenses.toml, cameras with a
built-in lens get its key as the parameter `fixed_lens_key`.

Entries of one make and model become one [[cameras]] table; their modes become [[cameras.modes]]
tables holding only what differs from the base entry. The XML's crop (the sensor part with image
data) becomes `active_area`; colour matrices (D65, scaled by 10000) become `color_matrix.D65`.
"""
import sys
import xml.etree.ElementTree as ET

COLOURS = {"RED": "R", "GREEN": "G", "BLUE": "B", "CYAN": "C", "MAGENTA": "M", "YELLOW": "Y",
           "FUJI_GREEN": "G"}

# Hint names of the data file and the names our decoders test.
HINTS = {
    "sraw_new": "sraw_new", "invert_sraw_wb": "invert_sraw_wb", "sraw_40d": "sraw_40d",
    "wb_mangle": "wb_mangle", "coolpixsplit": "coolpixsplit", "jpeg32_bitorder": "jpeg32",
    "swapped_wb": "swapped_wb", "easyshare_offset_hack": "easyshare_offset_hack",
    "double_width_unpacked": "double_width", "no_decompressed_lowbits": "nolowbits",
    "force_uncompressed": "uncompressed", "fuji_rotate": "fuji_rotation",
}
# Hints carrying a number that a decoder reads as a parameter.
PARAMS = {"wb_offset": "wb_offset", "offset": "offset"}

# The data file splits bit depths by compression; our decoders ask for the depth alone.
MODES = {"12bit-compressed": "12bit", "12bit-uncompressed": "12bit",
         "14bit-compressed": "14bit", "14bit-uncompressed": "14bit"}


def pattern(cam):
    cfa = cam.find("CFA")
    if cfa is not None:
        w, h = int(cfa.get("width")), int(cfa.get("height"))
        cells = [["?"] * w for _ in range(h)]
        for c in cfa.findall("Color"):
            cells[int(c.get("y"))][int(c.get("x"))] = COLOURS[c.text.strip()]
        return "".join("".join(r) for r in cells)
    cfa = cam.find("CFA2")
    if cfa is not None:
        rows = sorted(cfa.findall("ColorRow"), key=lambda r: int(r.get("y")))
        text = "".join(r.text.strip() for r in rows)
        if len(text) == int(cfa.get("width")) * int(cfa.get("height")):
            return text
    return None


def default_sensor(cam):
    sensors = cam.findall("Sensor")
    for s in sensors:
        if not any(s.get(k) for k in ("iso_list", "iso_min", "iso_max")):
            return s
    return sensors[0] if sensors else None


def entry(cam):
    """The keys of one XML camera element, except make, model and mode."""
    e = {}
    ident = cam.find("ID")
    e["clean_make"] = (ident.get("make") if ident is not None else None) or cam.get("make")
    e["clean_model"] = (ident.get("model") if ident is not None else None) or cam.get("model")
    hints, params = [], {}
    raw_w = raw_h = None
    for h in cam.findall("Hints/Hint"):
        name, value = h.get("name"), h.get("value", "")
        if name in HINTS and value.lower() != "false":
            hints.append(HINTS[name])
        elif name in PARAMS:
            params[PARAMS[name]] = int(value)
        elif name == "filesize":
            e["filesize"] = int(value)
        elif name == "full_width":
            raw_w = e["raw_width"] = int(value)
        elif name == "full_height":
            raw_h = e["raw_height"] = int(value)
        elif name == "real_bpp":
            e["real_bps"] = int(value)
    p = pattern(cam)
    if p:
        e["color_pattern"] = p
        distinct = "".join(dict.fromkeys(p))
        if not set(distinct) <= set("RGB"):
            e["plane_color"] = distinct
    crop = cam.find("Crop")
    if crop is not None:
        x, y, w, h = (int(crop.get(k)) for k in ("x", "y", "width", "height"))
        right = -w if w <= 0 else (raw_w - x - w if raw_w else None)
        bottom = -h if h <= 0 else (raw_h - y - h if raw_h else None)
        if right is not None and bottom is not None and right >= 0 and bottom >= 0:
            e["active_area"] = [x, y, right, bottom]
        else:
            e["remark"] = f"image data {w} x {h} at ({x}, {y})"
    areas = cam.find("BlackAreas")
    if areas is not None:
        for v in areas.findall("Vertical"):
            e["blackareav"] = [int(v.get("x")), int(v.get("width"))]
            break
        for hz in areas.findall("Horizontal"):
            e["blackareah"] = [int(hz.get("y")), int(hz.get("height"))]
            break
    s = default_sensor(cam)
    if s is not None:
        e["whitepoint"] = int(s.get("white"))
        # A definition's black level wins over the file's, so only a real one is written: with
        # masked areas the level is measured, and 0 stands for "unknown" in the source.
        if "blackareah" not in e and "blackareav" not in e and int(s.get("black")) > 0:
            e["blackpoint"] = int(s.get("black"))
    for m in cam.findall("ColorMatrices/ColorMatrix"):
        rows = sorted(m.findall("ColorMatrixRow"), key=lambda r: int(r.get("plane")))
        values = [int(v) / 10000.0 for r in rows for v in r.text.split()]
        e["color_matrix"] = {"D65": values}
        break
    if hints:
        e["hints"] = hints
    if params:
        e["params"] = params
    return e


def aliases(cam):
    out = []
    for a in cam.findall("Aliases/Alias"):
        name = a.text.strip()
        out.append([name, a.get("id") or name])
    return out


def value(v):
    if isinstance(v, bool):
        return "true" if v else "false"
    if isinstance(v, int):
        return str(v)
    if isinstance(v, float):
        return repr(v)
    if isinstance(v, str):
        return '"' + v.replace("\\", "\\\\").replace('"', '\\"') + '"'
    if isinstance(v, list):
        return "[" + ", ".join(value(x) for x in v) + "]"
    if isinstance(v, dict):
        return "{ " + ", ".join(f"{k} = {value(x)}" for k, x in v.items()) + " }"
    raise TypeError(v)


ORDER = ["make", "model", "mode", "clean_make", "clean_model", "remark", "color_pattern", "plane_color",
         "filesize", "raw_width", "raw_height", "real_bps", "whitepoint", "blackpoint", "blackareah",
         "blackareav", "active_area", "hints", "params", "color_matrix", "model_aliases"]


def write_table(out, header, keys):
    out.append(header)
    for k in sorted(keys, key=ORDER.index):
        out.append(f"{k} = {value(keys[k])}")


def fixed_lenses(folder, lenses_toml):
    """(make, model) in lower case -> key of the camera's built-in lens in lenses.toml."""
    import glob
    import os
    import tomllib
    with open(lenses_toml, "rb") as f:
        keys = {l["key"] for l in tomllib.load(f)["lenses"] if l["mount"] == "fixed"}
    out = {}
    for path in sorted(glob.glob(os.path.join(folder, "*.xml"))):
        for cam in ET.parse(path).getroot().findall("camera"):
            make = next((m.text for m in cam.findall("maker") if m.get("lang") is None), None)
            model = next((m.text for m in cam.findall("model") if m.get("lang") is None), None)
            mount = cam.findtext("mount")
            if make and model and mount and mount.lower() + "_lens" in keys:
                out[(make.strip().lower(), model.strip().lower())] = mount.lower() + "_lens"
    return out


def main():
    root = ET.parse(sys.argv[1]).getroot()
    fixed = fixed_lenses(sys.argv[2], sys.argv[3]) if len(sys.argv) > 3 else {}
    groups = {}
    for cam in root.findall("Camera"):
        if cam.get("supported") == "no":
            continue
        key = (cam.get("make"), cam.get("model"))
        groups.setdefault(key, []).append(cam)

    out = ["# Camera definitions of the RAW plug-in, generated by tools/databases/cameras_from_xml.py",
           "# from the camera data file of Debian's darktable package (cameras.xml).",
           "# Licence: Creative Commons Attribution-ShareAlike 3.0 Unported; see data/LICENSES.md.", ""]
    stats = {"cameras": 0, "modes": 0, "separate": 0}
    for (make, model), cams in groups.items():
        names = []
        for c in cams:
            for a in aliases(c):
                if a not in names and a[0] != model:
                    names.append(a)
        base_cam = next((c for c in cams if not c.get("mode")), cams[0])
        base = entry(base_cam)
        head = {"make": make, "model": model, **base}
        lens = fixed.get((make.lower(), model.lower()))
        if lens:
            head["params"] = {**head.get("params", {}), "fixed_lens_key": lens}
            stats["fixed_lens"] = stats.get("fixed_lens", 0) + 1
        if names:
            head["model_aliases"] = names
        modes, separate, seen = [], [], {""}
        # The base entry stands under the empty mode; an element with a mode also gets its mode.
        for c in cams:
            if c is base_cam and not c.get("mode"):
                continue
            mode = MODES.get(c.get("mode", ""), c.get("mode", ""))
            if mode in seen:
                continue
            seen.add(mode)
            e = entry(c)
            diff = {k: v for k, v in e.items() if base.get(k) != v}
            lost = [k for k in base if k not in e]
            for k in list(lost):
                if k == "hints":
                    diff["hints"] = []
                    lost.remove(k)
                elif k == "active_area":
                    diff["active_area"] = [0, 0, 0, 0]
                    lost.remove(k)
                elif k in ("color_matrix", "clean_make", "clean_model", "remark", "plane_color"):
                    lost.remove(k)
            if lost:
                separate.append({"make": make, "model": model, "mode": mode, **e,
                                 **({"model_aliases": names} if names else {})})
            else:
                modes.append({"mode": mode, **diff})
        write_table(out, "[[cameras]]", head)
        stats["cameras"] += 1
        for m in modes:
            write_table(out, "[[cameras.modes]]", m)
            stats["modes"] += 1
        out.append("")
        for s in separate:
            write_table(out, "[[cameras]]", s)
            out.append("")
            stats["separate"] += 1
    sys.stdout.write("\n".join(out))
    print(stats, file=sys.stderr)


if __name__ == "__main__":
    main()
