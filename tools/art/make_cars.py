#!/usr/bin/env python3
"""Writes the car bodies and the wheel (assets/meshes/cars/*.obj) and the paint textures
(assets/textures/paint/*.png). Deterministic: the same script writes the same bytes.

    python3 tools/art/make_cars.py            # writes them into assets/
    python3 tools/art/make_cars.py --check    # fails when the committed files are not what it makes

Every car is built in the car's own frame (metres, x right, y up, z forward), around the same four
wheels (x = +-0.8, y = -0.7, z = +-1.3, radius 0.35, 0.25 wide), and split in three meshes:
  carN_paint.obj    the painted body: its vertex colours are white where the paint shows and dark
                    in the wheel arches and underneath; v of the texture runs up the car, so the
                    paint texture's vertical gradient reads as a sheen
  carN_details.obj  glass, bumpers, grille, spoilers, mounts: fixed vertex colours, lit
  carN_lights.obj   head and tail lights: fixed vertex colours, drawn unlit
Faces are flat (one normal a face); the look is low-poly on purpose.
"""

import math
import os
import struct
import sys
import zlib

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))

WHEEL_Z = 1.3
WHEEL_Y = -0.7
ARCH_R = 0.47
V_LOW, V_HIGH = -0.9, 0.65  # heights mapped to v = 0.02 .. 0.98 of the paint texture

GLASS = (0.07, 0.09, 0.13)
GLASS_EDGE = (0.2, 0.25, 0.33)
TRIM = (0.11, 0.11, 0.12)
CHROME = (0.72, 0.73, 0.76)
GRILLE = (0.04, 0.04, 0.045)
WELL = (0.07, 0.07, 0.075)
UNDER = (0.16, 0.16, 0.17)
HEAD = (1.0, 0.97, 0.86)
TAIL = (0.95, 0.08, 0.06)
AMBER = (1.0, 0.62, 0.12)
PAINT = (1.0, 1.0, 1.0)


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def add(a, b):
    return (a[0] + b[0], a[1] + b[1], a[2] + b[2])


def mul(a, s):
    return (a[0] * s, a[1] * s, a[2] * s)


def dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def norm(a):
    length = math.sqrt(dot(a, a))
    return mul(a, 1.0 / length) if length > 1e-12 else (0.0, 0.0, 0.0)


def centroid(points):
    return mul(
        (sum(p[0] for p in points), sum(p[1] for p in points), sum(p[2] for p in points)), 1.0 / len(points)
    )


class Mesh:
    """Flat polygons with one colour each, written as an OBJ file."""

    def __init__(self):
        self.faces = []  # (points, colour, normal)

    def poly(self, points, colour, outward):
        """A planar convex polygon; turned so that its front faces `outward` (a direction). `colour`
        is one colour, or one a corner."""
        colours = list(colour) if isinstance(colour[0], tuple) else [colour] * len(points)
        n = (0.0, 0.0, 0.0)
        for i in range(len(points)):  # Newell's normal, counter-clockwise seen from the front
            a, b = points[i], points[(i + 1) % len(points)]
            n = add(n, cross(sub(a, centroid(points)), sub(b, centroid(points))))
        # The game's frame is left-handed: a face is counter-clockwise seen from the front when
        # cross(c - a, b - a) points out, the opposite of the right-handed sum above.
        n = mul(n, -1.0)
        if dot(n, outward) < 0:
            points, colours = list(reversed(points)), list(reversed(colours))
            n = mul(n, -1.0)
        if dot(n, n) < 1e-14:
            return
        self.faces.append((list(points), colours, norm(n)))

    def convex(self, faces, colour):
        """A convex solid given as lists of corner points; each face turned away from the middle."""
        middle = centroid([p for f in faces for p in f])
        for f in faces:
            self.poly(f, colour, sub(centroid(f), middle))

    def hexa(self, corners, colour):
        """Eight corners: bottom ring (0..3) then top ring (4..7), in the same turning order."""
        b, t = corners[:4], corners[4:]
        faces = [b, t] + [[b[i], b[(i + 1) % 4], t[(i + 1) % 4], t[i]] for i in range(4)]
        self.convex(faces, colour)

    def box(self, centre, size, colour, pitch=0.0, yaw=0.0):
        """A box around `centre`, tilted `pitch` degrees about x (nose down positive), then `yaw`."""
        hx, hy, hz = size[0] / 2, size[1] / 2, size[2] / 2
        cp, sp = math.cos(math.radians(pitch)), math.sin(math.radians(pitch))
        cy, sy = math.cos(math.radians(yaw)), math.sin(math.radians(yaw))

        def place(x, y, z):
            y, z = y * cp - z * sp, y * sp + z * cp
            x, z = x * cy + z * sy, -x * sy + z * cy
            return (centre[0] + x, centre[1] + y, centre[2] + z)

        ring = [(-hx, -hz), (hx, -hz), (hx, hz), (-hx, hz)]
        corners = [place(x, -hy, z) for x, z in ring] + [place(x, hy, z) for x, z in ring]
        self.hexa(corners, colour)

    def prism(self, centre, radius, length, sides, colour):
        """A pipe along z: a `sides`-gon of `radius` around `centre`, `length` long."""
        ring = [(radius * math.cos(2 * math.pi * (k + 0.5) / sides), radius * math.sin(2 * math.pi * (k + 0.5) / sides))
                for k in range(sides)]
        back = [(centre[0] + x, centre[1] + y, centre[2] - length / 2) for x, y in ring]
        front = [(centre[0] + x, centre[1] + y, centre[2] + length / 2) for x, y in ring]
        faces = [back, front] + [[back[k], back[(k + 1) % sides], front[(k + 1) % sides], front[k]] for k in range(sides)]
        self.convex(faces, colour)

    def mirrored_box(self, centre, size, colour, pitch=0.0, yaw=0.0):
        self.box(centre, size, colour, pitch, yaw)
        self.box((-centre[0], centre[1], centre[2]), size, colour, pitch, -yaw)

    def write(self, path, textured):
        lines = ["# written by tools/art/make_cars.py"]
        index = 1
        body = []
        normals = []
        for points, colours, n in self.faces:
            normals.append(n)
            corners = []
            for p, colour in zip(points, colours):
                # OBJ files are right-handed: z is turned round (the loader turns it back).
                lines.append("v %.4f %.4f %.4f %.3f %.3f %.3f" % (p[0], p[1], -p[2], colour[0], colour[1], colour[2]))
                if textured:
                    v = 0.02 + 0.96 * min(1.0, max(0.0, (p[1] - V_LOW) / (V_HIGH - V_LOW)))
                    lines.append("vt 0.5 %.4f" % v)
                corners.append(index)
                index += 1
            body.append(corners)
        for n in normals:
            lines.append("vn %.4f %.4f %.4f" % (n[0], n[1], -n[2]))
        for i, corners in enumerate(body):
            if textured:
                lines.append("f " + " ".join("%d/%d/%d" % (c, c, i + 1) for c in corners))
            else:
                lines.append("f " + " ".join("%d//%d" % (c, i + 1) for c in corners))
        with open(path, "w", newline="\n") as f:
            f.write("\n".join(lines) + "\n")


# ---------------------------------------------------------------- 2D helpers (side profile, z-y)


def signed_area(poly):
    return 0.5 * sum(poly[i][0] * poly[(i + 1) % len(poly)][1] - poly[(i + 1) % len(poly)][0] * poly[i][1]
                     for i in range(len(poly)))


def triangulate(poly):
    """Ear clipping of a simple polygon (counter-clockwise, (z, y) points); index triples."""
    idx = list(range(len(poly)))
    tris = []

    def inside(p, a, b, c):
        def s(p1, p2, p3):
            return (p1[0] - p3[0]) * (p2[1] - p3[1]) - (p2[0] - p3[0]) * (p1[1] - p3[1])

        d1, d2, d3 = s(p, a, b), s(p, b, c), s(p, c, a)
        return not ((d1 < 0 or d2 < 0 or d3 < 0) and (d1 > 0 or d2 > 0 or d3 > 0))

    guard = 0
    while len(idx) > 3 and guard < 10000:
        guard += 1
        best = None
        for k in range(len(idx)):
            i0, i1, i2 = idx[k - 1], idx[k], idx[(k + 1) % len(idx)]
            a, b, c = poly[i0], poly[i1], poly[i2]
            turn = (b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0])
            if turn <= 1e-9:
                continue
            if any(inside(poly[j], a, b, c) for j in idx if j not in (i0, i1, i2)):
                continue
            # Prefer the fattest ear: fewer slivers on the flat sides.
            score = turn / (max(1e-9, (b[0] - a[0]) ** 2 + (b[1] - a[1]) ** 2 + (c[0] - b[0]) ** 2 +
                                (c[1] - b[1]) ** 2 + (c[0] - a[0]) ** 2 + (c[1] - a[1]) ** 2))
            if best is None or score > best[0]:
                best = (score, k)
        if best is None:
            raise SystemExit("profile cannot be triangulated")
        k = best[1]
        tris.append((idx[k - 1], idx[k], idx[(k + 1) % len(idx)]))
        del idx[k]
    tris.append(tuple(idx))
    return tris


def offset_inward(poly, d):
    """Each corner moved `d` inwards along the mitre of its two edges (counter-clockwise polygon)."""
    out = []
    n = len(poly)
    for i in range(n):
        p0, p1, p2 = poly[i - 1], poly[i], poly[(i + 1) % n]

        def inner(a, b):
            ez, ey = b[0] - a[0], b[1] - a[1]
            length = math.hypot(ez, ey)
            return (-ey / length, ez / length)  # left of the edge = inside

        n1, n2 = inner(p0, p1), inner(p1, p2)
        mz, my = n1[0] + n2[0], n1[1] + n2[1]
        c = 1 + n1[0] * n2[0] + n1[1] * n2[1]
        scale = d / max(c, 0.3)
        out.append((p1[0] + mz * scale, p1[1] + my * scale))
    return out


def arch(zc, sill, radius):
    """Points of a wheel arch around the wheel at z = zc, from the rear of the sill line to the front."""
    s = (sill - WHEEL_Y) / radius
    t0 = math.asin(max(-1.0, min(1.0, s)))
    start, end = math.pi - t0, t0  # from behind the wheel over the top to the front
    pts = []
    steps = 7
    for i in range(steps + 1):
        t = start + (end - start) * i / steps
        pts.append((zc + radius * math.cos(t), WHEEL_Y + radius * math.sin(t)))
    return pts


def edge_normal(ez, ey):
    """The outward normal, in the car frame, of a profile edge running (ez, ey) counter-clockwise."""
    return (0.0, -ez, ey)


def tub(mesh, top, sill, half_width, bevel, arch_radius=ARCH_R):
    """The lower body: the side profile (`top` from the front bumper to the rear, then the sill line
    with both wheel arches) pushed out to +-half_width, its edges bevelled by `bevel`."""
    front_z, rear_z = top[0][0], top[-1][0]
    poly, kinds = [(rear_z, sill)], []
    for zc in (-WHEEL_Z, WHEEL_Z):
        pts = arch(zc, sill, arch_radius)
        kinds.append("under")  # sill up to the arch
        poly += pts
        kinds += ["well"] * (len(pts) - 1)
    kinds.append("under")
    poly.append((front_z, sill))
    kinds.append("paint")  # the front face
    poly += top
    kinds += ["paint"] * len(top)  # over the top and down the rear face
    if signed_area(poly) < 0:
        raise SystemExit("profile turns the wrong way")
    inner = offset_inward(poly, bevel)
    n = len(poly)
    w, wi = half_width, half_width - bevel
    for sign in (1, -1):  # the two flat sides
        for a, b, c in triangulate(inner):
            mesh.poly([(sign * w, inner[k][1], inner[k][0]) for k in (a, b, c)], PAINT, (sign, 0, 0))
    for i in range(n):  # round the edge: the band across and a bevel strip each side
        j = (i + 1) % n
        colour = {"under": UNDER, "well": WELL}.get(kinds[i], PAINT)
        o = edge_normal(poly[j][0] - poly[i][0], poly[j][1] - poly[i][1])
        mesh.poly([(wi, poly[i][1], poly[i][0]), (wi, poly[j][1], poly[j][0]), (-wi, poly[j][1], poly[j][0]),
                   (-wi, poly[i][1], poly[i][0])], colour, o)
        for sign in (1, -1):
            s = [(sign * wi, poly[i][1], poly[i][0]), (sign * wi, poly[j][1], poly[j][0]),
                 (sign * w, inner[j][1], inner[j][0]), (sign * w, inner[i][1], inner[i][0])]
            direction = (sign * 0.7, o[1], o[2])
            mesh.poly(s[:3], colour, direction)
            mesh.poly([s[0], s[2], s[3]], colour, direction)


def lerp(a, b, s):
    return add(a, mul(sub(b, a), s))


def panel(mesh, quad, s0, s1, t0, t1, colour, outward, lift=0.012):
    """The part (s0..s1 across, t0..t1 up) of a face quad (bottom edge quad[0]->quad[1], top edge
    quad[3]->quad[2]), lifted off the face: a window, a light."""

    def at(s, t):
        return lerp(lerp(quad[0], quad[1], s), lerp(quad[3], quad[2], s), t)

    n = norm(outward)
    pts = [add(at(s, t), mul(n, lift)) for s, t in ((s0, t0), (s1, t0), (s1, t1), (s0, t1))]
    if colour == GLASS:  # lighter towards the top, as glass reflecting the sky
        colour = [GLASS, GLASS, GLASS_EDGE, GLASS_EDGE]
    mesh.poly(pts, colour, outward)


def greenhouse(paint, details, base, roof, pillar=0.08, b_pillar=0.5):
    """The cabin: a frustum from the belt rectangle `base` (y, rear z, front z, half width) up to the
    roof rectangle `roof`, painted, with dark glass on its four sloping faces."""
    yb, zb0, zb1, wb = base
    yr, zr0, zr1, wr = roof
    brl, brr, bfr, bfl = (-wb, yb, zb0), (wb, yb, zb0), (wb, yb, zb1), (-wb, yb, zb1)
    rrl, rrr, rfr, rfl = (-wr, yr, zr0), (wr, yr, zr0), (wr, yr, zr1), (-wr, yr, zr1)
    paint.hexa([brl, brr, bfr, bfl, rrl, rrr, rfr, rfl], PAINT)
    middle = centroid([brl, brr, bfr, bfl, rrl, rrr, rfr, rfl])
    faces = {
        "front": [bfl, bfr, rfr, rfl],
        "rear": [brr, brl, rrl, rrr],
        "right": [bfr, brr, rrr, rfr],
        "left": [brl, bfl, rfl, rrl],
    }
    for name, q in faces.items():
        out = sub(centroid(q), middle)
        width = math.dist(q[0], q[1])
        m = pillar / max(width, 0.1)
        if name in ("front", "rear"):
            panel(details, q, m, 1 - m, 0.1, 0.88, GLASS, out)
        else:
            gap = 0.05 / max(width, 0.1)
            # Side windows run from the front pillar (s = 0) to the rear one; the B pillar splits them.
            panel(details, q, m, b_pillar - gap, 0.14, 0.86, GLASS, out)
            panel(details, q, b_pillar + gap, 1 - m * 1.4, 0.14, 0.86, GLASS, out)


def plinth(details, roof_y, size=(0.4, 0.4)):
    """A dark mount from a low roof up to the gun turret's base (0.51 m, at z = -0.45)."""
    if roof_y < 0.5:
        h = 0.53 - roof_y + 0.04
        details.box((0, roof_y - 0.04 + h / 2, -0.45), (size[0], h, size[1]), TRIM)


def hatchback():
    paint, details, lights = Mesh(), Mesh(), Mesh()
    top = [(2.02, -0.62), (2.08, -0.38), (1.95, -0.16), (1.0, 0.0), (-1.8, 0.02), (-2.0, -0.1), (-2.04, -0.6)]
    tub(paint, top, -0.78, 0.86, 0.07)
    greenhouse(paint, details, (-0.02, -1.92, 0.98, 0.78), (0.52, -1.72, 0.08, 0.66), b_pillar=0.45)
    details.box((0, -0.52, 2.08), (1.66, 0.2, 0.18), TRIM)
    details.box((0, -0.54, -2.06), (1.66, 0.2, 0.16), TRIM)
    details.box((0, -0.3, 2.03), (0.8, 0.13, 0.06), GRILLE, pitch=-30)
    details.mirrored_box((0.87, 0.1, 0.78), (0.1, 0.09, 0.16), TRIM)
    details.box((0, 0.53, -1.68), (1.28, 0.05, 0.26), TRIM, pitch=-6)
    lights.mirrored_box((0.56, -0.26, 2.02), (0.4, 0.11, 0.07), HEAD, pitch=-30)
    lights.mirrored_box((0.8, -0.36, 2.04), (0.1, 0.06, 0.05), AMBER, pitch=-30)
    details.box((0, -0.2, -2.035), (1.5, 0.2, 0.04), TRIM)
    lights.mirrored_box((0.6, -0.2, -2.05), (0.34, 0.16, 0.04), TAIL)
    return paint, details, lights


def muscle():
    paint, details, lights = Mesh(), Mesh(), Mesh()
    top = [(2.1, -0.6), (2.12, -0.3), (2.06, -0.12), (0.6, 0.0), (-1.6, 0.02), (-2.08, 0.0), (-2.12, -0.6)]
    tub(paint, top, -0.76, 0.93, 0.06)
    greenhouse(paint, details, (-0.01, -1.6, 0.6, 0.82), (0.42, -0.98, -0.06, 0.68), b_pillar=0.62)
    paint.box((0, 0.03, 1.2), (0.56, 0.12, 0.8), PAINT)  # hood bulge
    details.box((0, 0.05, 1.62), (0.42, 0.07, 0.04), GRILLE)
    details.box((0, -0.46, 2.13), (1.84, 0.13, 0.12), CHROME)
    details.box((0, -0.46, -2.13), (1.84, 0.13, 0.12), CHROME)
    details.box((0, -0.22, 2.1), (1.26, 0.16, 0.05), GRILLE)
    details.box((0, 0.05, -2.0), (1.78, 0.07, 0.22), TRIM, pitch=-10)
    for x in (0.45, -0.45):
        details.prism((x, -0.7, -2.12), 0.05, 0.3, 6, CHROME)  # exhaust pipes
    details.mirrored_box((0.93, 0.08, 0.52), (0.1, 0.08, 0.14), TRIM)
    plinth(details, 0.42)
    lights.mirrored_box((0.74, -0.22, 2.1), (0.17, 0.15, 0.05), HEAD)
    lights.mirrored_box((0.53, -0.22, 2.1), (0.17, 0.15, 0.05), HEAD)
    lights.mirrored_box((0.52, -0.2, -2.11), (0.66, 0.1, 0.05), TAIL)
    return paint, details, lights


def pickup():
    paint, details, lights = Mesh(), Mesh(), Mesh()
    top = [(2.05, -0.5), (2.1, -0.22), (2.0, -0.02), (1.0, 0.06), (-2.02, 0.06), (-2.07, -0.05), (-2.07, -0.55)]
    tub(paint, top, -0.64, 0.92, 0.05)
    greenhouse(paint, details, (0.04, -0.62, 0.96, 0.82), (0.52, -0.6, 0.36, 0.74), b_pillar=0.5)
    for x in (0.83, -0.83):  # the bed's sides and the tailgate
        paint.box((x, 0.2, -1.33), (0.1, 0.3, 1.42), PAINT)
    paint.box((0, 0.2, -2.0), (1.76, 0.3, 0.1), PAINT)
    details.box((0, 0.07, -1.3), (1.56, 0.03, 1.32), GRILLE)  # the bed floor
    details.box((0, -0.42, 2.14), (1.84, 0.22, 0.2), TRIM)
    details.box((0, -0.44, -2.1), (1.84, 0.2, 0.14), TRIM)
    details.box((0, -0.12, 2.07), (1.0, 0.18, 0.06), GRILLE, pitch=-20)
    details.mirrored_box((0.4, -0.05, 2.2), (0.07, 0.5, 0.07), TRIM)  # bull bar
    details.box((0, 0.18, 2.2), (0.9, 0.07, 0.07), TRIM)
    details.mirrored_box((0.93, 0.16, 0.8), (0.1, 0.12, 0.16), TRIM)
    lights.mirrored_box((0.66, -0.12, 2.06), (0.3, 0.15, 0.07), HEAD, pitch=-20)
    details.box((0, 0.56, 0.25), (1.0, 0.08, 0.1), TRIM)  # roof light bar, lamps facing forward
    for x in (-0.36, -0.12, 0.12, 0.36):
        lights.box((x, 0.56, 0.305), (0.17, 0.05, 0.02), HEAD)
    lights.mirrored_box((0.78, -0.15, -2.08), (0.16, 0.26, 0.06), TAIL)
    return paint, details, lights


def wedge():
    paint, details, lights = Mesh(), Mesh(), Mesh()
    top = [(2.12, -0.66), (2.16, -0.46), (1.2, -0.1), (0.6, -0.04), (-1.6, 0.0), (-2.08, 0.02), (-2.12, -0.55)]
    tub(paint, top, -0.82, 0.95, 0.05, arch_radius=0.44)
    greenhouse(paint, details, (-0.1, -1.5, 0.56, 0.8), (0.3, -0.92, -0.16, 0.58), pillar=0.06, b_pillar=0.56)
    details.box((0, -0.76, 2.04), (1.84, 0.04, 0.28), TRIM)  # splitter
    details.mirrored_box((0.55, 0.16, -1.86), (0.07, 0.32, 0.14), TRIM)
    details.box((0, 0.33, -1.9), (1.84, 0.05, 0.36), TRIM, pitch=8)
    details.mirrored_box((0.95, -0.3, -0.62), (0.04, 0.22, 0.56), GRILLE)
    details.box((0, -0.35, -2.13), (1.5, 0.16, 0.04), GRILLE)
    plinth(details, 0.3, (0.34, 0.44))
    details.box((0, -0.58, 2.14), (1.2, 0.08, 0.06), GRILLE)  # intake under the nose
    # Slim lamps lying on the bonnet, as steep as it is (rising 0.36 m over 0.96 m).
    lights.mirrored_box((0.58, -0.29, 1.74), (0.44, 0.03, 0.2), HEAD, pitch=20.6)
    lights.box((0, -0.12, -2.12), (1.66, 0.06, 0.05), TAIL)
    return paint, details, lights


TYRE = (0.09, 0.09, 0.1)
SIDEWALL = (0.15, 0.15, 0.16)
RIM = (0.7, 0.71, 0.74)
RIM_DARK = (0.26, 0.27, 0.29)


def wheel(radius=0.35, width=0.25, sides=12):
    """A wheel along x (its spin axis): the tread, a dark sidewall ring, and a rim of four spokes
    whose middle stands out a little (about a hundred triangles: six cars carry 24 of them)."""
    mesh = Mesh()
    rim_r, half = 0.22, width / 2

    def ring(r, x):
        return [(x, r * math.cos(2 * math.pi * k / sides), r * math.sin(2 * math.pi * k / sides)) for k in range(sides)]

    for k in range(sides):
        j = (k + 1) % sides
        a = 2 * math.pi * (k + 0.5) / sides
        outer = [ring(radius, -half), ring(radius, half)]
        mesh.poly([outer[0][k], outer[0][j], outer[1][j], outer[1][k]], TYRE, (0.0, math.cos(a), math.sin(a)))
        for sign in (1, -1):
            x = sign * half
            o, i = ring(radius, x), ring(rim_r, x)
            mesh.poly([o[k], o[j], i[j], i[k]], SIDEWALL, (sign, 0, 0))
            spoke = RIM if k % 3 != 2 else RIM_DARK
            mesh.poly([i[k], i[j], (sign * (half + 0.03), 0.0, 0.0)], spoke, (sign, 0, 0))
    return mesh


MODELS = [("car1", hatchback), ("car2", muscle), ("car3", pickup), ("car4", wedge)]

# Paint: name -> base colour (0..1). The garage shows them in this order.
PAINTS = [
    ("red", (0.85, 0.12, 0.1)),
    ("blue", (0.1, 0.35, 0.85)),
    ("yellow", (0.95, 0.75, 0.1)),
    ("green", (0.15, 0.7, 0.3)),
    ("black", (0.09, 0.09, 0.1)),
    ("white", (1.0, 1.0, 1.0)),
    ("orange", (0.95, 0.5, 0.1)),
    ("purple", (0.6, 0.2, 0.75)),
]


def paint_rows(base, height=64):
    """Rows from the top down: darker low on the body, a bright band at the shoulder, a light roof."""
    rows = []
    for r in range(height):
        v = 1.0 - (r + 0.5) / height  # 0 at the bottom of the picture
        shade = 0.72 + 0.28 * min(1.0, v / 0.55)
        band = 0.16 * math.exp(-((v - 0.62) / 0.06) ** 2) + 0.08 * max(0.0, (v - 0.8) / 0.2)
        rows.append(tuple(min(1.0, c * shade + band) for c in base))
    return rows


def write_png(path, width, rows):
    raw = b"".join(b"\x00" + bytes(int(round(c * 255)) for c in row) * width for row in rows)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, len(rows), 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def write_all(root):
    """Writes every file under `root` (an asset folder); their paths below it."""
    meshes = os.path.join(root, "meshes", "cars")
    textures = os.path.join(root, "textures", "paint")
    os.makedirs(meshes, exist_ok=True)
    os.makedirs(textures, exist_ok=True)
    written = []
    for name, build in MODELS:
        for part, mesh in zip(("paint", "details", "lights"), build()):
            written.append(os.path.join("meshes", "cars", "%s_%s.obj" % (name, part)))
            mesh.write(os.path.join(root, written[-1]), textured=part == "paint")
    written.append(os.path.join("meshes", "cars", "wheel.obj"))
    wheel().write(os.path.join(root, written[-1]), textured=False)
    for name, base in PAINTS:
        written.append(os.path.join("textures", "paint", name + ".png"))
        write_png(os.path.join(root, written[-1]), 4, paint_rows(base))
    return written


def main(argv):
    assets = os.path.join(ROOT, "assets")
    if argv[1:2] != ["--check"]:
        print("wrote %d files" % len(write_all(assets)))
        return 0
    import filecmp
    import tempfile

    with tempfile.TemporaryDirectory() as out:
        stale = [p for p in write_all(out)
                 if not os.path.exists(os.path.join(assets, p)) or
                 not filecmp.cmp(os.path.join(out, p), os.path.join(assets, p), shallow=False)]
    if stale:
        print("assets differ from what tools/art/make_cars.py makes now: %s. Run it and commit them."
              % ", ".join(stale))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
