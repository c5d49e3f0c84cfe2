#!/usr/bin/env python3
"""Draws docs/images/layers.svg, the picture of the layers in docs/layout.md.

Run from the repository root: python3 tools/docs/layers_picture.py
Each row may use the rows below it, never those above.
"""

ROWS = [
    ("programs", ["app"], "#d9d2e9"),
    ("builders", ["sim", "level"], "#d9d2e9"),
    ("screens, shell", ["shell", "progression", "ui"], "#cfe2f3"),
    ("the race", ["race", "camera", "audio", "opponents", "combat"], "#cfe2f3"),
    ("the car", ["vehicle"], "#d9ead3"),
    ("the track", ["track"], "#d9ead3"),
    ("shared", ["core", "trackshape"], "#fff2cc"),
    ("platform", ["engine", "physics", "render", "audio", "input", "ui", "store", "os", "image"], "#eeeeee"),
]
WIDTH, ROW, GAP, LEFT = 980, 52, 26, 150


def main():
    height = len(ROWS) * (ROW + GAP) + 20
    out = [
        f'<svg xmlns="http://www.w3.org/2000/svg" width="{WIDTH}" height="{height}" '
        'font-family="DejaVu Sans, sans-serif" font-size="15">',
        '<defs><marker id="a" markerWidth="10" markerHeight="10" refX="9" refY="5" orient="auto">'
        '<path d="M0,0 L10,5 L0,10 z" fill="#555"/></marker></defs>',
        f'<rect width="{WIDTH}" height="{height}" fill="white"/>',
    ]
    for i, (label, boxes, colour) in enumerate(ROWS):
        y = 10 + i * (ROW + GAP)
        out.append(f'<text x="10" y="{y + ROW / 2 + 5:.0f}" fill="#444">{label}</text>')
        x0, x1 = LEFT, WIDTH - 10
        bw = (x1 - x0 - (len(boxes) - 1) * 8) / len(boxes)
        platform = label == "platform"
        for j, box in enumerate(boxes):
            x = x0 + j * (bw + 8)
            text = box if platform else "src/" + box
            size = ' font-size="13"' if platform else ""
            out.append(f'<rect x="{x:.0f}" y="{y}" width="{bw:.0f}" height="{ROW}" rx="6" '
                       f'fill="{colour}" stroke="#777"/>')
            out.append(f'<text x="{x + bw / 2:.0f}" y="{y + ROW / 2 + 5:.0f}" text-anchor="middle"{size}>'
                       f'{text}</text>')
        if platform:
            out.append(f'<text x="{x0}" y="{y - 6}" font-size="12" fill="#444">src/platform/</text>')
        if i + 1 < len(ROWS):
            cx = (x0 + x1) / 2
            out.append(f'<line x1="{cx:.0f}" y1="{y + ROW + 2}" x2="{cx:.0f}" y2="{y + ROW + GAP - 3}" '
                       'stroke="#555" stroke-width="2" marker-end="url(#a)"/>')
    out.append("</svg>")
    with open("docs/images/layers.svg", "w", encoding="utf-8") as f:
        f.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
