"""Pictures of the game as the browser tests compare them: the page's canvas read back, the Linux headless game's
raw pictures, and the two rules of comparison: pixel for pixel, or with glyph edges allowed to lie a pixel apart."""
import base64

import numpy as np

# Where the game draws, each area as (x0, y0, x1, y1) with its right and bottom edges left out: set by use_layout
# from the game's own layout table before any picture is compared.
WIDTH, HEIGHT = 0, 0
BOARD = None
PREVIEWS = []
TIME_AREA = None
EDGE_SLACK = 1  # how far apart two renderers may put the same glyph edge, in pixels

READ_CANVAS = """
const canvas = document.getElementById("game");
const data = canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height).data;
let text = "";
for (let i = 0; i < data.length; i += 0x8000) text += String.fromCharCode.apply(null, data.subarray(i, i + 0x8000));
return [canvas.width, canvas.height, btoa(text)];
"""


def read_canvas(browser):
    """The canvas's own pixels, RGB, as many as it has."""
    width, height, data = browser.run(READ_CANVAS)
    rgba = np.frombuffer(base64.b64decode(data), dtype=np.uint8).reshape(height, width, 4)
    return rgba[:, :, :3].copy()


def whole_pixels(picture, scale):
    """The picture read back to one pixel per `scale` x `scale` square, and the number of squares not all of one
    colour."""
    height, width = picture.shape[0] // scale, picture.shape[1] // scale
    blocks = picture[:height * scale, :width * scale].reshape(height, scale, width, scale, 3)
    corner = blocks[:, :1, :, :1, :]
    mixed = int(np.count_nonzero(np.any(blocks != corner, axis=(1, 3, 4))))
    return blocks[:, 0, :, 0, :].copy(), mixed


def use_layout(layout):
    """Takes the places from `layout`, what rokumasu_web_reference --layout prints."""
    global WIDTH, HEIGHT, BOARD, PREVIEWS, TIME_AREA
    WIDTH, HEIGHT = layout["picture"]
    BOARD = tuple(layout["board"])
    PREVIEWS = [tuple(area) for area in layout["previews"]]
    TIME_AREA = tuple(layout["time_area"])


def read_raw(path, width=None, height=None):
    width, height = width or WIDTH, height or HEIGHT
    with open(path, "rb") as f:
        return np.frombuffer(f.read(), dtype=np.uint8).reshape(height, width, 3)


def crop(picture, area):
    x0, y0, x1, y1 = area
    return picture[y0:y1, x0:x1]


def differing(a, b):
    return int(np.count_nonzero(np.any(a != b, axis=2)))


def _edges(picture):
    """The pixels that differ from a neighbour above, below, left or right."""
    edge = np.zeros(picture.shape[:2], dtype=bool)
    rows = np.any(picture[1:] != picture[:-1], axis=2)
    edge[1:] |= rows
    edge[:-1] |= rows
    cols = np.any(picture[:, 1:] != picture[:, :-1], axis=2)
    edge[:, 1:] |= cols
    edge[:, :-1] |= cols
    return edge


def _near(mask, reach):
    near = mask.copy()
    height, width = mask.shape
    for dy in range(-reach, reach + 1):
        for dx in range(-reach, reach + 1):
            shifted = np.zeros_like(mask)
            shifted[max(dy, 0):height + min(dy, 0), max(dx, 0):width + min(dx, 0)] = \
                mask[max(-dy, 0):height + min(-dy, 0), max(-dx, 0):width + min(-dx, 0)]
            near |= shifted
    return near


def misplaced(a, b, slack=EDGE_SLACK):
    """The pixels where `a` and `b` differ other than at an edge both of them have within `slack` pixels: where one
    has a stroke, a fill or a colour the other lacks."""
    differ = np.any(a != b, axis=2)
    return int(np.count_nonzero(differ & ~(_near(_edges(a), slack) & _near(_edges(b), slack))))


def ink_centre(picture, area, background):
    """The middle of the ink in `area` (x0, y0, x1, y1), each pixel weighed by how far its colour lies from
    `background`: where a text lies, to a fraction of a pixel; None where there is no ink."""
    part = crop(picture, area).astype(np.int64)
    weight = np.abs(part - np.asarray(background, dtype=np.int64)).sum(axis=2)
    total = weight.sum()
    if total == 0:
        return None
    ys, xs = np.indices(weight.shape)
    return float((weight * xs).sum() / total) + area[0], float((weight * ys).sum() / total) + area[1]


def ink_offset(a, b, area, background):
    """How far the ink of `a` in `area` lies from that of `b`, (dx, dy) in pixels; None where either has none."""
    ca, cb = ink_centre(a, area, background), ink_centre(b, area, background)
    if ca is None or cb is None:
        return None
    return ca[0] - cb[0], ca[1] - cb[1]
